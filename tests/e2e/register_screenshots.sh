#!/bin/sh
# Screenshots of the register window under Xvfb with openbox: a register of generated surveys of
# this year (jentrix-cli register import), View > Register's worker days, tools and worker history
# at full size, then the worker days in a small window.
# Usage: tests/e2e/register_screenshots.sh <build folder> <output folder>
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/surveys"
"$build/tests/register/make_register_surveys" "$work/surveys" 120 12 0 "$(date +%Y)"
XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$build/src/cli/jentrix-cli" register import "$work/surveys"

cat > "$work/session.sh" <<SESSION
#!/bin/sh
set -u
openbox >/dev/null 2>&1 &
sleep 1
XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$build/src/ui/Jentrix" >"$work/jentrix.log" 2>&1 &
out="$out"
. "$here/x_session.sh"
wait_window "Corvale Jentrix"
key alt+v r
wait_window "Register"
xdotool windowsize --sync "\$win" 1500 900 >/dev/null 2>&1 || true
shot register_worker_days
# The tab bar below the filters; the window stands at the screen's top-left corner.
tab 130 105
shot register_tools
tab 300 105
shot register_worker_history
tab 55 105
xdotool windowsize --sync "\$win" 700 450 >/dev/null 2>&1 || true
shot register_small
SESSION
chmod +x "$work/session.sh"
xvfb-run -a -s "-screen 0 1600x1000x24" "$work/session.sh"
