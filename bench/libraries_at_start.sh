#!/bin/sh
# What the windowed program loads, binds and constructs before its window system: from exec until Qt
# gives up on a platform plugin that does not exist (every shared library of the program is loaded
# and bound by then, its static constructors run), against the same for bench/empty_window, which
# links Qt Widgets only. Runs alternate; medians, min and max.
# Usage: bench/libraries_at_start.sh <build folder> [runs]
set -eu
build=$(cd "$1" && pwd)
runs=${2:-41}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ulimit -c 0
QT_QPA_PLATFORM=jentrix-bench-none XDG_CONFIG_HOME="$work/config" python3 - "$build" "$runs" <<'PY'
import statistics, subprocess, sys, time
build, runs = sys.argv[1], int(sys.argv[2])
programs = {"empty Qt main window": build + "/bench/empty_window", "Jentrix": build + "/src/ui/Jentrix"}
times = {name: [] for name in programs}
for _ in range(runs):
    for name, path in programs.items():
        start = time.perf_counter()
        subprocess.run([path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times[name].append((time.perf_counter() - start) * 1000)
def line(v):
    return f"{statistics.median(v):.2f} ms (min {min(v):.2f}, max {max(v):.2f})"
print(f"exec until the platform plugin is looked for, {runs} runs each, medians:")
for name, v in times.items():
    print(f"  {name:22s} {line(v)}")
extra = [j - e for j, e in zip(times["Jentrix"], times["empty Qt main window"])]
print(f"  Jentrix beyond it      {line(extra)} (no goal of its own: part of the window's <= 1.5x)")
PY
