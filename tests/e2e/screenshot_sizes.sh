#!/bin/sh
# Screenshots of a hand-arm group's Calculator tab with its log information under Xvfb and openbox,
# at several screen sizes, from the survey fixture file: <out>/hand_arm_<W>x<H>.png.
# Usage: tests/e2e/screenshot_sizes.sh <build folder> <output folder> [WxH ...]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
shift 2
[ $# -gt 0 ] || set -- 1600x1000 900x600 640x420
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tests/e2e/make_survey_file" "$work/survey.cd5"

for size in "$@"; do
  cat > "$work/session.sh" <<SESSION
#!/bin/sh
set -u
openbox >/dev/null 2>&1 &
sleep 1
XDG_CONFIG_HOME="$work/config-$size" "$build/src/ui/Jentrix" "$work/survey.cd5" >"$work/jentrix.log" 2>&1 &
out="$out"
. "$here/x_session.sh"
wait_window "Corvale Jentrix"
# The tree has the focus: Employees, then its HAV type node opened with Right, then its first group.
xdotool key --delay 150 Home Down Down Right Down
sleep 1.5
import -window root "$out/hand_arm_$size.png"
xdotool key alt+F4 >/dev/null 2>&1 || true
SESSION
  chmod +x "$work/session.sh"
  xvfb-run -a -s "-screen 0 ${size}x24" "$work/session.sh"
  cat "$work/jentrix.log"
done
ls "$out"
