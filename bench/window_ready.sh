#!/bin/sh
# How soon the main window is painted, under Xvfb with openbox: with no file against an empty Qt main
# window (bench/empty_window, at 1024x700 and maximized as Jentrix opens), and with a 100 MB .cd8 on
# its command line, painted and ready (the file's name in the title) against jentrix-cli list of the
# same file. Each run is paired with its reference; "painted" is when the window's pixels, read from
# the X server by bench/paint_probe as fast as the server gives them, first show its drawn face (mean
# brightness above half). Medians of the pairs, min and max.
# Usage: bench/window_ready.sh <build folder> [pairs]
set -eu
pairs=${2:-5}
. "$(dirname "$0")/lib/generated_files.sh"
file="$work/bench.cd8"

cat >"$work/session.sh" <<SESSION
#!/bin/sh
openbox >/dev/null 2>&1 &
sleep 1
now() { date +%s.%N; }
since() { echo "\$(now) \$1" | awk '{printf "%.3f", \$1 - \$2}'; }
# Seconds from launching the command to its window (title holding \$1) painted; \$2 waits for a title too.
painted() {
  title=\$1; ready=\$2; shift 2
  XDG_CONFIG_HOME="$work/config" "$build/bench/paint_probe" "\$title" "\${ready:--}" "\$@" 2>/dev/null
}
list() {
  start=\$(now)
  "$build/src/cli/jentrix-cli" list "$file" >/dev/null
  since \$start
}
# One start first, so the settings and font caches exist as they would for a user.
painted "Jentrix" "" "$build/src/ui/Jentrix" >/dev/null
for k in \$(seq 1 $pairs); do
  echo "empty \$(painted "Empty reference window" "" "$build/bench/empty_window")"
  echo "emptymax \$(painted "Empty reference window" "" "$build/bench/empty_window" --maximized)"
  echo "nofile \$(painted "Jentrix" "" "$build/src/ui/Jentrix")"
  echo "list \$(list) 0"
  echo "file \$(painted "Jentrix" "bench.cd8" "$build/src/ui/Jentrix" "$file")"
done >"$work/times"
SESSION
chmod +x "$work/session.sh"
xvfb-run -a -n $(( $$ % 400 + 100 )) -s "-screen 0 1600x1000x24" "$work/session.sh"
mb=$(du -m "$file" | cut -f1)
python3 - "$work/times" "$mb" <<'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
pairs = {}
for kind, a, b in rows:
    pairs.setdefault(kind, []).append((float(a), float(b)))
def med(values):
    return f"{statistics.median(values):.3f} s (min {min(values):.3f}, max {max(values):.3f})"
empty = [a for a, _ in pairs["empty"]]
nofile = [a for a, _ in pairs["nofile"]]
listed = [a for a, _ in pairs["list"]]
shown = [a for a, _ in pairs["file"]]
ready = [b for _, b in pairs["file"]]
emptymax = [a for a, _ in pairs["emptymax"]]
r1 = [n / e for n, e in zip(nofile, empty)]
r1max = [n / e for n, e in zip(nofile, emptymax)]
r2 = [r / l for r, l in zip(ready, listed)]
print(f"window painted, {len(empty)} pairs, medians:")
print(f"  empty Qt main window   {med(empty)}")
print(f"  empty, maximized       {med(emptymax)}")
print(f"  Jentrix, no file       {med(nofile)}; / empty window {statistics.median(r1):.2f} (min {min(r1):.2f}, max {max(r1):.2f}; goal <= 1.5)")
print(f"                         / empty window maximized as Jentrix is {statistics.median(r1max):.2f} (min {min(r1max):.2f}, max {max(r1max):.2f})")
print(f"  Jentrix, {sys.argv[2]} MB .cd8   painted {med(shown)}, ready {med(ready)}")
print(f"  jentrix-cli list       {med(listed)}; ready / list {statistics.median(r2):.2f} (min {min(r2):.2f}, max {max(r2):.2f}; goal <= 1.5)")
PY
