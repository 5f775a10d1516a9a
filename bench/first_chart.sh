#!/bin/sh
# The first chart of a run (bench/first_chart_timing): made, drawn and painted with the charts module
# loaded then, against the same with Qt Charts bound before main, as the program linked it before the
# module. Pairs run alternately; medians, min and max.
# Usage: bench/first_chart.sh <build folder> [pairs]
set -eu
build=$(cd "$1" && pwd)
pairs=${2:-9}
bin="$build/bench/first_chart_timing"
charts=$(ldd "$build/src/ui/libJentrixCharts.so" | awk '/libQt6(Charts|OpenGL|OpenGLWidgets)\.so/ {print $3}' | tr '\n' ':')
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config"
run() { "$@" 2>"$work/log" || { cat "$work/log" >&2; exit 1; }; }
run "$bin" >/dev/null  # font and settings caches, as a user's
i=0
while [ $i -lt "$pairs" ]; do
    LD_PRELOAD="$charts" run "$bin" >>"$work/bound"
    run "$bin" >>"$work/module"
    i=$((i + 1))
done
stats() { sort -n "$1" | awk '{v[NR] = $1} END {printf "%.2f ms (min %.2f, max %.2f)", v[int((NR + 1) / 2)], v[1], v[NR]}'; }
echo "first chart drawn and painted, $pairs pairs, medians:"
echo "  Qt Charts bound before main   $(stats "$work/bound")"
echo "  charts module loaded then     $(stats "$work/module")"
paste "$work/module" "$work/bound" | awk '{print $1 - $2}' >"$work/extra"
echo "  the module's load (pairwise)  $(stats "$work/extra") (no goal: paid once, by the first chart instead of every start)"
