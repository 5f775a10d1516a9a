#!/usr/bin/env bash
# Runs every fuzz target for SECONDS seconds on its corpus (seeds from tests/fuzz/corpus, finds kept
# in BUILD/fuzz-corpus) and prints each one's executions and coverage. Fails on the first fault.
#   tests/fuzz/run_fuzzers.sh BUILD SECONDS
set -euo pipefail
build=${1:?build folder}
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
status=0
printf '%-20s %12s %10s %10s %8s\n' target executions "exec/s" coverage features
for target in fuzz_cd5 fuzz_cd3 fuzz_cd8 fuzz_meter_records fuzz_download fuzz_kinterel; do
  exe="$build/tests/fuzz/$target"
  [ -x "$exe" ] || { echo "$target: not built" >&2; status=1; continue; }
  work="$build/fuzz-corpus/$target"
  mkdir -p "$work" "$build/fuzz-artifacts"
  log="$build/fuzz-artifacts/$target.log"
  # FUZZ_SEED fixes where the mutations start, so a gate that runs briefly tries the same inputs each
  # time; unset, every run explores afresh.
  if ! "$exe" -max_total_time="$seconds" -seed="${FUZZ_SEED:-0}" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1 \
        -artifact_prefix="$build/fuzz-artifacts/$target-" "$work" "$here/corpus/$target" >"$log" 2>&1; then
    echo "$target: FAULT, see $log" >&2
    tail -n 40 "$log" >&2
    status=1
    continue
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -n1 | cut -d' ' -f2)
  printf '%-20s %12s %10s %10s %8s\n' "$target" "$runs" "$speed" "$cov" "$ft"
done
exit $status
