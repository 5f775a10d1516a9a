#!/bin/sh
# Screenshots of Help > Update Instrument under Xvfb with openbox: against meter-sim and a local
# HTTPS server with a certificate made for the run. The update window after the check, after a
# successful flash, and after a flash the meter stopped answering in the middle of.
# Usage: tests/e2e/firmware_screenshots.sh <build folder> <output folder>
set -eu
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
pids=""
cleanup() { for p in $pids; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT

cd "$work"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=TestCA -keyout ca.key -out ca.pem 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -keyout server.key -out server.csr 2>/dev/null
printf 'subjectAltName=IP:127.0.0.1\n' > san.ext
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile san.ext \
  -out server.pem 2>/dev/null
mkdir -p root/fwversions root/fw
# A firmware file of 1000 bytes in 16-byte records.
python3 - <<'PY'
data = bytes((i * 31 + 7) & 0xFF for i in range(1000))
lines = []
for at in range(0, len(data), 16):
    chunk = data[at:at + 16]
    rec = bytes([len(chunk), (0x800 + at) >> 8, (0x800 + at) & 0xFF, 0]) + chunk
    lines.append(":" + (rec + bytes([(-sum(rec)) & 0xFF])).hex().upper())
lines.append(":00000001FF")
open("root/fw/solvane300.hex", "w").write("\r\n".join(lines) + "\r\n")
PY
python3 "$src/tests/e2e/https_server.py" --root root --cert server.pem --key server.key --log requests.log > port.txt &
pids="$pids $!"
for i in $(seq 1 50); do [ -s port.txt ] && break; sleep 0.1; done
server="https://127.0.0.1:$(head -1 port.txt)"
cat > root/fwversions/version.xml <<XML
<?xml version="1.0"?>
<firmware>
  <instrument name="solvane">
    <version><minimum></minimum><number>250</number><location>$server/fw/old.hex</location></version>
    <version><minimum>200</minimum><number>300</number><location>$server/fw/solvane300.hex</location></version>
  </instrument>
</firmware>
XML
mkdir -p "config/Corvale Jentrix"
cat > "config/Corvale Jentrix/Corvale Jentrix.ini" <<INI
[Settings]
SerialPorts=$work/meter
FirmwareServer=$server
FirmwareCaCertificates=$work/ca.pem
INI

cat > session.sh <<SESSION
#!/bin/sh
set -u
openbox >/dev/null 2>&1 &
sleep 1
"$build/tools/meter-sim/meter-sim" "$src/tools/meter-sim/examples/linear_hav.txt" --link "$work/meter" \
  --firmware-out "$work/good.img" > "$work/sim1.txt" &
sim=\$!
XDG_CONFIG_HOME="$work/config" "$build/src/ui/Jentrix" >"$work/jentrix.log" 2>&1 &
shot() { sleep 1; import -window root "$out/\$1.png"; }
find_window() {
  for i in \$(seq 1 80); do
    w=\$(xdotool search --onlyvisible --name "\$1" 2>/dev/null | head -1 || true)
    [ -n "\$w" ] && { echo "\$w"; return; }
    sleep 0.25
  done
}
main=\$(find_window "Corvale Jentrix")
sleep 1
xdotool windowactivate --sync "\$main" >/dev/null 2>&1 || true
update() {
  xdotool key --delay 200 alt+h u
  fw=\$(find_window "Update Instrument")
  # The check: identification waits out a 16-byte identity, then the list.
  sleep 4
}
update
shot firmware_check
# Exit has the focus (Update was off when the window opened); Tab moves it to Update.
xdotool key --delay 200 Tab space
sleep 4
shot firmware_flashed
xdotool key Escape
sleep 1
kill \$sim; sleep 0.5
"$build/tools/meter-sim/meter-sim" "$src/tools/meter-sim/examples/linear_hav.txt" --link "$work/meter" \
  --firmware-out "$work/bad.img" --misbehave "firmware-stop 3" > "$work/sim2.txt" &
sim=\$!
sleep 0.5
update
xdotool key --delay 200 Tab space
# The third block goes unanswered: 5 seconds, then the warning.
sleep 7
shot firmware_failed_warning
xdotool key Return
shot firmware_failed
xdotool key Escape
sleep 0.5
kill \$sim
xdotool key alt+F4 >/dev/null 2>&1 || true
sleep 1
SESSION
chmod +x session.sh
xvfb-run -a -s "-screen 0 1600x1000x24" ./session.sh
cat jentrix.log
cat requests.log
ls -l good.img bad.img 2>/dev/null || true
ls "$out"
