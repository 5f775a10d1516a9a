#!/bin/sh
# The register at scale: REGISTER_FILES survey files (default 10,000) of 100 measurements each,
# imported by jentrix-cli into SQLite and into a throwaway local PostgreSQL server (fsync on), with
# the rate and the importer's peak memory; then the query timings on each. Memory flat in the
# number of files: the peak of a tenth of the files is printed beside the peak of all. The register
# window's year on SQLite follows the query timings.
# Usage: bench/register.sh BUILD
set -eu
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
files=${REGISTER_FILES:-10000}
cli=$build/src/cli/jentrix-cli
work=$(mktemp -d)
chmod 755 "$work"
trap '"$here/../tests/register/pg_cluster.sh" stop "$work/pg" >/dev/null 2>&1; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
mkdir -p "$work/all" "$work/tenth"
"$build/tests/register/make_register_surveys" "$work/all" "$files" 100
for f in $(ls "$work/all" | head -n $((files / 10))); do ln -s "$work/all/$f" "$work/tenth/$f"; done
total=$((files * 100))

# Runs an import, printing its rate beside the goal and the importer's peak resident memory.
import() {
  /usr/bin/python3 - "$cli" "$1" "$2" "$3" "$4" <<'PY'
import resource, subprocess, sys, time
cli, folder, register, count, goal = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
start = time.monotonic()
subprocess.run([cli, "register", "import", folder, "--register", register], check=True, stdout=subprocess.DEVNULL)
took = time.monotonic() - start
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
print(f"  {count} measurements in {took:.1f} s: {count / took:,.0f} measurements/s (goal >= {goal:,}/s), "
      f"peak memory {peak:.0f} MB")
PY
}

echo "register import, SQLite ($files files):"
import "$work/tenth" "$work/tenth.sqlite" $((total / 10)) 20000
import "$work/all" "$work/register.sqlite" $total 20000
"$build/bench/register_query_timing" "$work/register.sqlite" 2025-01-01 2025-12-31 "Worker 7"
QT_QPA_PLATFORM=offscreen "$build/bench/register_window_timing" "$work/register.sqlite" 2025-01-01 2025-12-31

REGISTER_PG_FSYNC=on "$here/../tests/register/pg_cluster.sh" start "$work/pg" >/dev/null
url=$(cat "$work/pg/url")
echo "register import, PostgreSQL ($files files):"
import "$work/all" "$url" $total 10000
"$build/bench/register_query_timing" "$url" 2025-01-01 2025-12-31 "Worker 7"
