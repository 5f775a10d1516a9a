#!/bin/sh
# How soon the main window paints and is ready with a 100 MB .cd8 named on its command line, against
# jentrix-cli list of the same file (the reference), and the close: under Xvfb with openbox.
# Usage: bench/window_ready.sh <build folder>
set -eu
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
JENTRIX_BENCH_KEEP="$work" "$build/bench/data_file_bench" >/dev/null
file="$work/bench.cd8"
now() { date +%s.%N; }

start=$(now)
"$build/src/cli/jentrix-cli" list "$file" >/dev/null
list=$(echo "$(now) $start" | awk '{printf "%.3f", $1 - $2}')

cat >"$work/session.sh" <<SESSION
#!/bin/sh
openbox >/dev/null 2>&1 &
sleep 1
now() { date +%s.%N; }
start=\$(now)
XDG_CONFIG_HOME="$work/config" "$build/src/ui/Jentrix" "$file" >/dev/null 2>&1 &
pid=\$!
shown=""
while [ -z "\$shown" ]; do
  xdotool search --onlyvisible --name "Jentrix" >/dev/null 2>&1 && shown=\$(now)
  sleep 0.01
done
while ! xdotool search --onlyvisible --name "bench.cd8" >/dev/null 2>&1; do sleep 0.01; done
ready=\$(now)
echo "\$shown \$ready \$start" | awk '{printf "%.3f %.3f\\n", \$1 - \$3, \$2 - \$3}' >"$work/times"
kill \$pid
SESSION
chmod +x "$work/session.sh"
xvfb-run -a -n $(( $$ % 400 + 100 )) -s "-screen 0 1600x1000x24" "$work/session.sh"
read -r shown ready <"$work/times"
mb=$(du -m "$file" | cut -f1)
echo "window with a ${mb} MB .cd8 on its command line:"
echo "  shown after  ${shown} s (painted at once; the file is read on a worker thread)"
echo "  ready after  ${ready} s"
echo "  jentrix-cli list of the same file: ${list} s; ready / list = $(echo "$ready $list" | awk '{printf "%.2f", $1 / $2}') (goal <= 1.5)"
