# Shared steps of the screenshot scripts' sessions, sourced inside xvfb-run. The sourcing session
# sets `out` (the screenshot folder); SHOT_DELAY and KEY_DELAY change the pauses.

shot() { sleep "${SHOT_DELAY:-1.5}"; import -window root "$out/$1.png"; }
key() { xdotool key --delay "${KEY_DELAY:-150}" "$@"; }
tab() { xdotool mousemove "$1" "$2" click 1; }

# Waits (up to 15 s) for a visible window whose title holds $1 and activates
# it; `win` names it.
wait_window() {
  win=""
  for i in $(seq 1 60); do
    win=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$win" ] && break
    sleep 0.25
  done
  sleep 1
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
}
