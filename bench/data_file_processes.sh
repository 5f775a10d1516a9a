#!/bin/sh
# jentrix-cli list and convert of a 100 MB .cd8 with long histories, end to end as processes, each
# run paired with its reference on the same cached file: `cat FILE > /dev/null` and a plain Python
# reader for list, `dd bs=1M conv=fsync` for convert. Medians of the pairs, with min and max.
# Usage: bench/data_file_processes.sh <build folder> [pairs]
set -eu
pairs=${2:-9}
. "$(dirname "$0")/lib/generated_files.sh"
python3 - "$build/src/cli/jentrix-cli" "$work" "$pairs" <<'PY'
import os, statistics, subprocess, sys, time
cli, work, pairs = sys.argv[1], sys.argv[2], int(sys.argv[3])
path = os.path.join(work, "bench.cd8")
reader = os.path.join(work, "reader.py")
# The plain reader: every line, each sample line split on "/" and its numbers taken by float().
with open(reader, "w") as f:
    f.write("""import sys
samples = 0
with open(sys.argv[1], encoding="cp1252", newline="") as f:
    for line in f:
        parts = line.rstrip("\\r\\n").split("/")
        if len(parts) == 24:
            values = [float(p) for p in parts[:18] if p]
            samples += 1
print(samples)
""")

def timed(args, out=None):
    start = time.monotonic()
    subprocess.run(args, stdout=out or subprocess.DEVNULL, check=True)
    return time.monotonic() - start

def cat():
    with open(os.devnull, "w") as null:
        return timed(["cat", path], null)

def drop(name):
    try:
        os.remove(os.path.join(work, name))
    except FileNotFoundError:
        pass

def dd():
    t = timed(["dd", "if=" + path, "of=" + os.path.join(work, "dd.cd8"), "bs=1M", "conv=fsync", "status=none"])
    drop("dd.cd8")
    return t

def convert():
    t = timed([cli, "convert", path, os.path.join(work, "out.cd8")])
    drop("out.cd8")
    return t

runs = {
    "list": lambda: timed([cli, "list", path]),
    "cat": cat,
    "python": lambda: timed([sys.executable, reader, path]),
    "convert": convert,
    "dd": dd,
}
cat()  # the file in the page cache
times = {k: [] for k in runs}
ratios = {"list/cat": [], "python/list": [], "dd/convert": []}
for _ in range(pairs):
    a, b = runs["cat"](), runs["list"]()
    times["cat"].append(a); times["list"].append(b); ratios["list/cat"].append(a / b)
    if len(times["python"]) < 3:  # the slow reference a few times only
        c, d = runs["python"](), runs["list"]()
        times["python"].append(c); times["list"].append(d); ratios["python/list"].append(c / d)
    e, f = runs["dd"](), runs["convert"]()
    times["dd"].append(e); times["convert"].append(f); ratios["dd/convert"].append(e / f)

def line(name, values, unit="s"):
    return f"{statistics.median(values):.3f} {unit} (min {min(values):.3f}, max {max(values):.3f})"

size = os.path.getsize(path) / 1e6
print(f"data files as processes: a {size:.1f} MB .cd8, {pairs} pairs, medians")
for k in ("list", "cat", "python", "convert", "dd"):
    print(f"  {k:8s} {line(k, times[k])}")
r = ratios
print(f"  list speed / cat     {statistics.median(r['list/cat']):.3f} (min {min(r['list/cat']):.3f}, max {max(r['list/cat']):.3f}; goal >= 0.125)")
print(f"  list speed / python  {statistics.median(r['python/list']):.1f}x (min {min(r['python/list']):.1f}, max {max(r['python/list']):.1f}; goal >= 30)")
print(f"  convert speed / dd   {statistics.median(r['dd/convert']):.3f} (min {min(r['dd/convert']):.3f}, max {max(r['dd/convert']):.3f}; goal >= 0.333)")
PY
