# Sourced by the bench scripts after `set -eu`, with the build folder as $1: `build` (its absolute
# path) and `work` (a temporary folder, removed at exit) holding data_file_bench's generated files,
# bench.cd8 (about 100 MB of long histories) among them.
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
JENTRIX_BENCH_KEEP="$work" "$build/bench/data_file_bench" >/dev/null
