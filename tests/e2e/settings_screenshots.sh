#!/bin/sh
# Screenshots under Xvfb with openbox: the four tabs of the settings dialog (at the normal font size
# and with large fonts), the help window at its contents, the about box of every edition and a page
# of the PDF manual; and the Criteria tab of an edition that shows all its frames.
# Usage: tests/e2e/settings_screenshots.sh <build folder> <output folder>
set -eu
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tests/e2e/make_survey_file" "$work/survey.cd5"

cat > "$work/session.sh" <<SESSION
#!/bin/sh
set -u
openbox >/dev/null 2>&1 &
sleep 1
shot() { sleep 1.2; import -window root "$out/\$1.png"; }
key() { xdotool key --delay 200 "\$@"; }
waitfor() {
  for i in \$(seq 1 60); do
    win=\$(xdotool search --onlyvisible --name "\$1" 2>/dev/null | head -1 || true)
    [ -n "\$win" ] && { xdotool windowactivate --sync "\$win" >/dev/null 2>&1 || true; return 0; }
    sleep 0.25
  done
  return 1
}
settings_tabs() {  # \$1: name suffix
  key alt+v s
  waitfor "^Settings\\\$"
  shot settings_general\$1
  key ctrl+Tab; shot settings_fields\$1
  key ctrl+Tab; shot settings_display\$1
  key ctrl+Tab; shot settings_criteria\$1
  key Escape
}

XDG_CONFIG_HOME="$work/config" "$build/src/ui/Jentrix" "$work/survey.cd5" >"$work/jentrix.log" 2>&1 &
waitfor "Corvale Jentrix"
sleep 1
# A hand-arm group, so the dialog opens over a shown group and the view is rebuilt after it.
key Home Down Down Right Down
settings_tabs ""
key alt+h c
waitfor "Corvale Jentrix Help" && shot help_contents
key alt+F4
waitfor "Corvale Jentrix"
key alt+h a
waitfor "About Corvale Jentrix" && shot about_corvale_in_program
key Return
waitfor "Corvale Jentrix"
key alt+F4
sleep 1.5

QT_FONT_DPI=144 XDG_CONFIG_HOME="$work/config" "$build/src/ui/Jentrix" >>"$work/jentrix.log" 2>&1 &
waitfor "Corvale Jentrix"
sleep 1
settings_tabs "_large_fonts"
key alt+F4
sleep 1.5

for product in Hexamon Ostrik_Hexamon Brunmoor_Hexamon Tellwin_Hexamon Marrick_Hexamon Jentrix Larkspan; do
  "$build/tests/e2e/show_dialog" about "\$product" &
  waitfor "^About " && shot "about_\$product"
  key Return
  sleep 0.5
done
# The Criteria tab with every frame: an edition that shows them all with no file open.
"$build/tests/e2e/show_dialog" settings Hexamon 3 &
waitfor "^Settings\\\$" && shot settings_criteria_ravelle
key Escape
sleep 0.5
SESSION
chmod +x "$work/session.sh"
xvfb-run -a -s "-screen 0 1600x1000x24" "$work/session.sh"
pdftoppm -png -r 80 -f 6 -l 6 "$build/src/ui/manuals/JentrixUserManual.pdf" "$out/manual_page"
cat "$work/jentrix.log"
ls "$out"
