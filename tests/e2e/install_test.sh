#!/bin/sh
# The installed tree as a user meets it: cmake --install into a temporary prefix, the installed
# jentrix-cli, the desktop entry, AppStream file and data-file types validated and resolved, and
# the installed Jentrix started under Xvfb with a data file on its command line.
# Usage: install_test.sh BUILD APP_ID VERSION_LINE DATA_FOLDER
set -eu
build=$1
app_id=$2
version_line=$3
data=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || {
    cat "$work/install.log"
    fail "cmake --install"
}
prefix=$(cd "$prefix" && pwd -P)
share=$prefix/share

# The command-line tool: version and the compiled-in string table of the edition.
[ "$("$prefix/bin/jentrix-cli" --version)" = "$version_line" ] || fail "jentrix-cli --version: $("$prefix/bin/jentrix-cli" --version)"
text=$("$prefix/bin/jentrix-cli" strings 10002)
[ "$text" != 10002 ] || fail "strings 10002: no string table"
[ "$text" = "$("$build/src/cli/jentrix-cli" strings 10002)" ] || fail "strings 10002: $text"

# The installed simulator with its installed example, downloaded by the installed tool.
sim_pid=""
trap '[ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null; rm -rf "$work"' EXIT
"$prefix/bin/jentrix-meter-sim" "$share/jentrix/meter-sim/examples/a8_meter.txt" --link "$work/meter" >/dev/null &
sim_pid=$!
for i in $(seq 1 100); do
    [ -e "$work/meter" ] && break
    sleep 0.1
done
QT_QPA_PLATFORM=offscreen "$prefix/bin/jentrix-cli" download --port "$work/meter" --out "$work/download.cd8" >/dev/null ||
    fail "download from the installed jentrix-meter-sim"
"$prefix/bin/jentrix-cli" list "$work/download.cd8" | grep -q Quadrix || fail "the downloaded file lists no folder"
kill "$sim_pid"
sim_pid=""

# The windowed program loads its modules from its library folder on first use, and the libraries
# behind them only with them: the serial port and network adapters, the flat charts, the register's
# database, the printer and the .xlsx writer.
for module in Link Charts Database Print Xlsx; do
    file=$(find "$prefix" -path "*/jentrix/libJentrix$module.so" | head -1)
    [ -n "$file" ] || fail "no libJentrix$module.so in the installed library folder"
    ! ldd "$file" | grep -q "not found" || fail "libJentrix$module.so: $(ldd "$file" | grep "not found")"
done
! ldd "$prefix/bin/Jentrix" | grep -E -q 'libQt6(SerialPort|Network|Charts|OpenGL|Sql|PrintSupport)|lib(sqlite3|xlsxwriter|minizip|crypto)\.' ||
    fail "Jentrix loads a library of its modules: $(ldd "$prefix/bin/Jentrix" | grep -E 'libQt6(SerialPort|Network|Charts|OpenGL|Sql|PrintSupport)|lib(sqlite3|xlsxwriter|minizip|crypto)\.')"

# Kinterel's host finds the installed component from its own folder.
if [ -x "$prefix/bin/kinterel-host" ]; then
    [ "$(echo hello | "$prefix/bin/kinterel-host")" = "ok Hello World" ] || fail "installed kinterel-host"
    [ -f "$prefix/include/kinterel/kinterel.h" ] || fail "no Kinterel headers"
fi

# The desktop entry names the edition the program runs as, and offers the program for all three types.
desktop=$share/applications/$app_id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
name=$(sed -n 's/^Name=//p' "$desktop")
[ "$("$prefix/bin/jentrix-cli" strings 1030)" = "$name Vibration" ] || fail "desktop entry Name=$name is not the edition's"
grep -qx 'Exec=Jentrix %F' "$desktop" || fail "desktop entry does not hand over its files"
appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" >"$work/appstream.log" 2>&1 || {
    cat "$work/appstream.log"
    fail "appstreamcli validate"
}
[ -s "$share/icons/hicolor/scalable/apps/$app_id.svg" ] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256; do
    [ -s "$share/icons/hicolor/${size}x${size}/apps/$app_id.png" ] || fail "no ${size}x${size} icon"
done

# The MIME XML as shared-mime-info reads it: each declared type with its comment, each extension
# (in either case) resolving to its type, and the desktop entry as the type's application.
mime_xml=$share/mime/packages/$app_id.xml
xmllint --noout "$mime_xml" || fail "the MIME XML is not well-formed"
export XDG_DATA_HOME="$work/data-home" XDG_DATA_DIRS="$share"
update-mime-database "$share/mime" 2>"$work/mime.log" || fail "update-mime-database"
[ ! -s "$work/mime.log" ] || fail "update-mime-database: $(cat "$work/mime.log")"
for ext in cd8 cd5 cd3 CD8; do
    lower=$(echo "$ext" | tr 'A-Z' 'a-z')
    grep -q "<comment>.*vibration data file" "$share/mime/application/x-jentrix-$lower.xml" ||
        fail "application/x-jentrix-$lower has no comment"
    cp "$data/sample.cd8" "$work/file.$ext"
    type=$(xdg-mime query filetype "$work/file.$ext")
    [ "$type" = "application/x-jentrix-$lower" ] || fail "file.$ext is $type"
    [ "$(xdg-mime query default "$type")" = "$app_id.desktop" ] || fail "$type does not open with $app_id.desktop"
done
unset XDG_DATA_HOME XDG_DATA_DIRS

# The installed program opens the file named on its command line (its caption names it) and, closed
# as a user closes it, keeps its installed data folder as the default data path.
cp "$data/sample.cd8" "$work/sample.cd8"
cat >"$work/session.sh" <<SESSION
#!/bin/sh
openbox >/dev/null 2>&1 &
# A window mapped while the window manager is still starting may be left unmapped: let it settle first.
sleep 1
# On the X server whatever the suite's QT_QPA_PLATFORM, so that its window can be seen from outside.
QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config" "$prefix/bin/Jentrix" "$work/sample.cd8" >"$work/jentrix.log" 2>&1 &
pid=\$!
win=""
for i in \$(seq 1 240); do
    win=\$(xdotool search --onlyvisible --name "sample.cd8" 2>/dev/null | head -1)
    [ -n "\$win" ] && break
    kill -0 \$pid 2>/dev/null || break
    sleep 0.25
done
[ -n "\$win" ] || { echo "no window shows sample.cd8"; kill \$pid; exit 1; }
xdotool getwindowname "\$win" >"$work/caption"
sleep 0.5
xdotool windowactivate --sync "\$win" >/dev/null 2>&1
xdotool key --delay 150 alt+F4
for i in \$(seq 1 80); do
    kill -0 \$pid 2>/dev/null || exit 0
    sleep 0.25
done
echo "Jentrix did not close"; kill \$pid; exit 1
SESSION
chmod +x "$work/session.sh"
# A start number of its own: two xvfb-run -a started together may otherwise pick one display.
xvfb-run -a -n $(( $$ % 400 + 100 )) -s "-screen 0 1280x800x24" "$work/session.sh" || {
    cat "$work/jentrix.log"
    fail "the installed Jentrix with a data file"
}
grep -q " - $work/sample.cd8\$" "$work/caption" || fail "caption: $(cat "$work/caption")"
ini=$work/config/$name/$name.ini
grep -qx "DataPath=$share/jentrix/" "$ini" || fail "DataPath in $ini: $(grep DataPath "$ini" || true)"
echo "installed in $prefix; opened: $(cat "$work/caption"); $(grep DataPath "$ini")"
