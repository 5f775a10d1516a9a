#!/bin/sh
# Kills in-place saves at random moments and counts the files lost. The file (a generated .cd8 of
# about 100 MB) has a second name, so jentrix-cli convert FILE FILE overwrites it in place; after each
# kill -9 it must hold exactly the bytes of one whole save, at once or once jentrix-cli restore has put
# back the backup the reading command names.
# Usage: bench/killed_saves.sh <build folder> [kills, default 100]
set -eu
build=$(cd "$1" && pwd)
kills=${2:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
JENTRIX_BENCH_KEEP="$work" "$build/bench/data_file_bench" >/dev/null
XDG_DATA_HOME="$work/data" python3 - "$build/src/cli/jentrix-cli" "$work/bench.cd8" "$kills" <<'PY'
import hashlib, os, random, subprocess, sys, time
cli, path, kills = sys.argv[1], sys.argv[2], int(sys.argv[3])
other = path + ".other.cd8"
os.link(path, other)
groupings = ["Date", "Tool"]

def save(i):
    return subprocess.Popen([cli, "convert", path, path, "--group-by", groupings[i % 2]],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

def reads_whole():
    return subprocess.run([cli, "list", path], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)

def digest():
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()

# The two files a save may leave: grouped by date or by tool. Anything else is a file lost, even one
# that still reads.
saved = set()
for i in range(3):
    save(i).wait()
    saved.add(digest())
assert len(saved) == 2, "the two groupings do not give two stable files"
with open(path, "rb") as f:
    good = f.read()

def put_good_back():
    """After a file lost, the next round starts from a whole one again (in place: both names)."""
    with open(path, "r+b") as f:
        f.truncate(0)
        f.write(good)

# One save timed, and how long the file itself takes to change once it starts.
def first_change(p, before):
    """Waits until the file starts to change; the seconds that took, or None when the save ended first."""
    start = time.monotonic()
    while p.poll() is None:
        if os.stat(path).st_mtime_ns != before:
            return time.monotonic() - start
        time.sleep(0.0005)
    return None

start = time.monotonic()
p = save(0)
write_at = first_change(p, os.stat(path).st_mtime_ns) or 0.0
p.wait()
full = time.monotonic() - start
random.seed(1)
whole = restored = lost = finished = 0
for i in range(kills):
    before = os.stat(path).st_mtime_ns
    p = save(i + 1)
    if i % 2:
        time.sleep(random.uniform(0, full))  # anywhere in the save
    elif first_change(p, before) is not None:
        time.sleep(random.uniform(0, (full - write_at) / 4))  # early while the file itself is written
    p.kill()
    if p.wait() == 0:
        finished += 1
    r = reads_whole()
    put_back = r.returncode != 0 and "jentrix-cli restore" in r.stderr
    if put_back:
        subprocess.run([cli, "restore", path], check=False)
        r = reads_whole()
    if r.returncode == 0 and os.path.samefile(path, other) and digest() in saved:
        restored += put_back
        whole += not put_back
    else:
        lost += 1
        put_good_back()
size = os.path.getsize(path)
print(f"{kills} kill -9 of in-place saves of a {size / 1e6:.1f} MB .cd8 (one save {full:.2f} s, "
      f"the file written from {write_at:.2f} s; half the kills in the first quarter of that): "
      f"{finished} saves had finished, {whole} files held one whole save, {restored} put back whole from their backup, "
      f"{lost} lost (goal 0)")
PY
