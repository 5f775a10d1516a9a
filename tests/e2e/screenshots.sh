#!/bin/sh
# Screenshots of the main window under Xvfb with openbox as window manager: the home page, a
# hand-arm group's Calculator tab, a whole-body group's VDV Calculator tab and a machine record's
# Alarms tab, from the survey fixture file; then from the foundry fixture a hand-arm record's
# History (Table) and History (Graph) tabs, its group's Trend Analysis tab, a location table and
# chart, an octave snapshot and a comparison of two snapshots; last with the "Use3D" preference
# the same snapshot, comparison and location chart in three dimensions.
# Usage: tests/e2e/screenshots.sh <build folder> <output folder>
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tests/e2e/make_survey_file" "$work/survey.cd5"
"$build/tests/e2e/make_survey_file" "$work/foundry.cd5" history

cat > "$work/session.sh" <<SESSION
#!/bin/sh
set -u
openbox >/dev/null 2>&1 &
sleep 1
XDG_CONFIG_HOME="$work/config" "$build/src/ui/Jentrix" "$work/survey.cd5" >"$work/jentrix.log" 2>&1 &
jx=\$!
out="$out"
. "$here/x_session.sh"
wait_window "Corvale Jentrix"
# Tabs are at the bottom of the tab panel; the screen is 1600 by 1000.
shot home
# The tree has the focus. Under Employees: HAV, WBV and Single, each opened with Right.
key Home Down Down Right Down
shot hand_arm_calculator
key Down Right Down
tab \${VDV_TAB_X:-300} \${TAB_Y:-820}
shot whole_body_vdv_calculator
# Back to the tree (its empty area clicks no node), then on to Single and Plant room.
xdotool mousemove 80 800 click 1
key Down Right Down
tab \${ALARMS_TAB_X:-395} \${TAB_Y:-820}
shot machine_alarms
xdotool key alt+F4 >/dev/null 2>&1 || true  # closes the window as a user would: settings are written
# The next session reads those settings: wait until they are written.
for i in \$(seq 1 40); do kill -0 \$jx 2>/dev/null || break; sleep 0.25; done
SESSION
chmod +x "$work/session.sh"
xvfb-run -a -s "-screen 0 1600x1000x24" "$work/session.sh"

cat > "$work/views.sh" <<SESSION
#!/bin/sh
set -u
openbox >/dev/null 2>&1 &
sleep 1
XDG_CONFIG_HOME="$work/config" "$build/src/ui/Jentrix" "$work/foundry.cd5" >>"$work/jentrix.log" 2>&1 &
jx=\$!
out="$out"
. "$here/x_session.sh"
wait_window "Corvale Jentrix"
# Foundry survey > Employees > Hand-Arm > Brown, K.
key Home Down Down Right Down
tab \${HISTORY_TABLE_TAB_X:-395} \${TAB_Y:-820}
shot history_table
tab \${HISTORY_GRAPH_TAB_X:-500} \${TAB_Y:-820}
shot history_graph
tab \${TREND_TAB_X:-600} \${TAB_Y:-820}
shot trend_analysis
# Back to the tree: on past the group to Locations > Press hall.
xdotool mousemove 80 800 click 1
key Down Right Down
shot location_table
# The location menu from the table; its last item is "Show as Chart".
xdotool mousemove 400 200 click 3
sleep 0.5
key Up Return
shot location_chart
# Past the other two locations (Mill line, Gate) to Octave Bands > 1.
xdotool mousemove 80 800 click 1
key Down Down Down Right Down
shot octave_snapshot
# Compare with Snapshot, the message's OK, then snapshot 2 in the tree.
xdotool mousemove 900 400 click 3
sleep 0.5
key s
sleep 0.5
key Return
xdotool mousemove 80 800 click 1
key Down
shot octave_comparison
xdotool key alt+F4 >/dev/null 2>&1 || true
for i in \$(seq 1 40); do kill -0 \$jx 2>/dev/null || break; sleep 0.25; done
SESSION
chmod +x "$work/views.sh"
xvfb-run -a -s "-screen 0 1600x1000x24" "$work/views.sh"

ini="$work/config/Corvale Jentrix/Corvale Jentrix.ini"
sed -i 's/^Use3D=.*/Use3D=True/' "$ini"
cat > "$work/views3d.sh" <<SESSION
#!/bin/sh
set -u
openbox >/dev/null 2>&1 &
sleep 1
XDG_CONFIG_HOME="$work/config" "$build/src/ui/Jentrix" "$work/foundry.cd5" >>"$work/jentrix.log" 2>&1 &
jx=\$!
out="$out"
SHOT_DELAY=2.5
. "$here/x_session.sh"
wait_window "Corvale Jentrix"
# Folder, Employees, Hand-Arm, Locations, Octave Bands > 1.
key Home Down Down Down Down Right Down
shot octave_snapshot_3d
xdotool mousemove 900 400 click 3
sleep 0.5
key s
sleep 0.5
key Return
xdotool mousemove 80 800 click 1
key Down
shot octave_comparison_3d
# Up to Locations > Press hall, then its chart from the table's menu.
key Up Up Up Right Down
sleep 1
xdotool mousemove 400 200 click 3
sleep 0.5
key Up Return
shot location_chart_3d
xdotool key alt+F4 >/dev/null 2>&1 || true
for i in \$(seq 1 40); do kill -0 \$jx 2>/dev/null || break; sleep 0.25; done
SESSION
chmod +x "$work/views3d.sh"
xvfb-run -a -s "-screen 0 1600x1000x24" "$work/views3d.sh"
cat "$work/jentrix.log"
ls "$out"
