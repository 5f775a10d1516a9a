#!/bin/sh
# The window's resident memory over many 3D octave views: the first view, then 100 and 200 more
# (moving between two snapshots), under Xvfb with openbox and Use3D on. Flat figures mean every
# graph is freed with its view.
# Usage: bench/chart3d_memory.sh <build folder>
set -eu
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tests/e2e/make_survey_file" "$work/foundry.cd5" history
mkdir -p "$work/config/Corvale Jentrix"
printf '[Preferences]\nUse3D=True\n' >"$work/config/Corvale Jentrix/Corvale Jentrix.ini"
cat >"$work/session.sh" <<SESSION
#!/bin/sh
openbox >/dev/null 2>&1 &
sleep 1
XDG_CONFIG_HOME="$work/config" "$build/src/ui/Jentrix" "$work/foundry.cd5" >/dev/null 2>&1 &
pid=\$!
out="$work"
. "$here/tests/e2e/x_session.sh"
wait_window "Corvale Jentrix"
# Folder, Employees, Hand-Arm, Locations, Octave Bands > 1.
key Home Down Down Down Down Right Down
sleep 2
rss() { sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB/\1/p' /proc/\$pid/status; }
echo "first \$(rss)" >"$work/rss"
for round in 100 200; do
  for i in \$(seq 1 50); do xdotool key Down; sleep 0.15; xdotool key Up; sleep 0.15; done
  sleep 2
  echo "\$round \$(rss)" >>"$work/rss"
done
kill \$pid
SESSION
chmod +x "$work/session.sh"
xvfb-run -a -n $(( $$ % 400 + 100 )) -s "-screen 0 1600x1000x24" "$work/session.sh"
echo "window's resident memory over 3D octave views:"
while read -r views kb; do
  [ "$views" = first ] && echo "  after the first view: $((kb / 1024)) MB" || echo "  after $views more views: $((kb / 1024)) MB"
done <"$work/rss"
