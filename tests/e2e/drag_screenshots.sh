#!/bin/sh
# Drags two Calculator rows onto the other folder's "Smith, J" group with the mouse under Xvfb
# (openbox as window manager) and takes screenshots before, during and after the drop.
# Usage: tests/e2e/drag_screenshots.sh <build folder> <output folder>
# The pointer positions are those of a 1600 by 1000 screen with two survey files open.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tests/e2e/make_survey_file" "$work/a.cd5"
"$build/tests/e2e/make_survey_file" "$work/b.cd5"

cat > "$work/session.sh" <<SESSION
#!/bin/sh
set -u
openbox >/dev/null 2>&1 &
sleep 1
XDG_CONFIG_HOME="$work/config" "$build/src/ui/Jentrix" "$work/a.cd5" "$work/b.cd5" >"$work/jentrix.log" 2>&1 &
out="$out"
SHOT_DELAY=1.2
. "$here/x_session.sh"
wait_window "Jentrix"
# Open HAV of the second folder, then of the first, and click the first folder's Smith, J.
xdotool mousemove 51 212 click 1
sleep 0.5
xdotool mousemove 51 122 click 1
sleep 0.5
xdotool mousemove 110 140 click 1
shot drag_1_before
# Press on row 1, down over row 2, left out of the grid and on to the second folder's Smith, J.
xdotool mousemove 334 108 mousedown 1
sleep 0.3
for p in "334 115" "334 122" "334 128" "300 128" "250 128" "200 128" "170 130" "150 170" "135 220" "127 249"; do
  xdotool mousemove \$p
  sleep 0.2
done
sleep 0.5
import -window root "$out/drag_2_over_target.png"
xdotool mouseup 1
shot drag_3_after_drop
SESSION
chmod +x "$work/session.sh"
xvfb-run -a -s "-screen 0 1600x1000x24" "$work/session.sh" || true
cat "$work/jentrix.log"
ls "$out"
