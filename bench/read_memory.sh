#!/bin/sh
# Peak memory of reading a 100 MB .cd8 with long histories (jentrix-cli list), against the file's size.
# Usage: bench/read_memory.sh <build folder>
set -eu
. "$(dirname "$0")/lib/generated_files.sh"
python3 - "$build/src/cli/jentrix-cli" "$work/bench.cd8" <<'PY'
import os, resource, subprocess, sys, time
cli, path = sys.argv[1], sys.argv[2]
start = time.monotonic()
subprocess.run([cli, "list", path], stdout=subprocess.DEVNULL, check=True)
seconds = time.monotonic() - start
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss * 1024
size = os.path.getsize(path)
print(f"reading a {size / 1e6:.1f} MB .cd8: peak {peak / 1e6:.1f} MB in {seconds:.2f} s, "
      f"{peak / size:.2f} times the file's size (goal <= 1.5)")
PY
