#!/bin/bash
# Importers at once into one register: eight processes into one PostgreSQL over overlapping sets of
# files, two into one SQLite file; then a server that stops in the middle of an import.
# usage: concurrent_import_test.sh JENTRIX_CLI MAKE_SURVEYS PG_CLUSTER WORKDIR
set -u
cli=$1 make=$2 cluster=$3 work=$4
rm -rf "$work"
mkdir -p "$work/files" "$work/shared" "$work/big"
trap '"$cluster" stop "$work/pg" >/dev/null 2>&1' EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
fail() { echo "FAIL: $*" >&2; exit 1; }

"$make" "$work/files" 40 25 || fail "cannot write the surveys"
expected=$((40 * 25))
url=$("$cluster" start "$work/pg") || fail "cannot start PostgreSQL"

count() { "$cli" register status --json --register "$1" | sed -n 's/.*"measurements": \([0-9]*\).*/\1/p'; }

# Importer i takes files 5i .. 5i+14 (mod 40): every file is in two or three sets.
pids=()
for i in 0 1 2 3 4 5 6 7; do
  set_i=()
  for k in $(seq $((5 * i)) $((5 * i + 14))); do set_i+=("$work/files/$(printf 'survey_%05d.cd5' $((k % 40)))"); done
  "$cli" register import "${set_i[@]}" --register "$url" >"$work/pg-$i.out" 2>"$work/pg-$i.err" &
  pids+=($!)
done
for i in 0 1 2 3 4 5 6 7; do
  wait "${pids[$i]}" || fail "PostgreSQL importer $i exited $?: $(cat "$work/pg-$i.err")"
  [ -s "$work/pg-$i.err" ] && fail "PostgreSQL importer $i reported: $(cat "$work/pg-$i.err")"
done
got=$(count "$url")
[ "$got" = "$expected" ] || fail "PostgreSQL holds $got measurements, not $expected"
new=$(cat "$work"/pg-*.out | sed -n 's/^\([0-9]*\) new.*/\1/p' | paste -sd+ | bc)
[ "$new" = "$expected" ] || fail "the importers counted $new new measurements, not $expected"
echo "8 PostgreSQL importers: $got measurements, each once"

# The day totals the importers made in turn equal those made afresh from the rows: none lost
# between two importers making the same day at once. (Sums may differ in their last bits where
# the rows were added in another order.)
stale_totals="SELECT COUNT(*) FROM (SELECT day, employee, mtype, COUNT(*) AS n, SUM(points_default) AS p,
  SUM(points_default_vs) AS pv, SUM(figure_unusual) AS u, SUM(a8_square) AS a, SUM(vdv_fourth) AS v,
  SUM(CASE WHEN figure_unusual <> 0 OR mtype NOT IN (1, 2) THEN 0
  WHEN points_magnitude_vs = points_magnitude THEN 17 ELSE 25 END) AS b
  FROM register_measurements GROUP BY day, employee, mtype) r
  FULL JOIN register_day_totals t ON t.day = r.day AND t.employee = r.employee AND t.mtype = r.mtype
  WHERE r.n IS DISTINCT FROM t.records OR r.p IS DISTINCT FROM t.points_default
  OR r.pv IS DISTINCT FROM t.points_default_vs OR r.u IS DISTINCT FROM t.unusual
  OR abs(r.a - t.a8_squares) > 1e-9 * r.a OR abs(r.v - t.vdv_fourths) > 1e-9 * r.v
  OR COALESCE(length(t.points_inputs), 0) <> r.b"
pg_bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
stale_pg() { "$pg_bin/psql" "$url" -Atqc "$stale_totals"; }
# Files of one employee, whose days overlap from file to file, each importer taking every eighth:
# importers at once make the same day totals, each from its own new rows.
"$make" "$work/shared" 40 25 0 2026 1 || fail "cannot write the surveys of one employee"
pids=()
for i in 0 1 2 3 4 5 6 7; do
  set_i=()
  for k in $(seq $i 8 39); do set_i+=("$work/shared/$(printf 'survey_%05d.cd5' $k)"); done
  "$cli" register import "${set_i[@]}" --register "$url" >"$work/pgs-$i.out" 2>"$work/pgs-$i.err" &
  pids+=($!)
done
for i in 0 1 2 3 4 5 6 7; do
  wait "${pids[$i]}" || fail "PostgreSQL importer $i of shared days exited $?: $(cat "$work/pgs-$i.err")"
done
pg_rows=$((expected * 2))
got=$(count "$url")
[ "$got" = "$pg_rows" ] || fail "PostgreSQL holds $got measurements, not $pg_rows"
stale=$(stale_pg) || fail "cannot check the day totals"
[ "$stale" = 0 ] || fail "$stale day totals of PostgreSQL differ from their rows"
echo "8 PostgreSQL importers on shared days: day totals equal their rows"

db=$work/register.sqlite
"$cli" register import "$work/files" --register "$db" >"$work/sq-1.out" 2>"$work/sq-1.err" & p1=$!
"$cli" register import "$work/files" --register "$db" >"$work/sq-2.out" 2>"$work/sq-2.err" & p2=$!
wait $p1 || fail "SQLite importer 1: $(cat "$work/sq-1.err")"
wait $p2 || fail "SQLite importer 2: $(cat "$work/sq-2.err")"
got=$(count "$db")
[ "$got" = "$expected" ] || fail "SQLite holds $got measurements, not $expected"
/usr/bin/python3 - "$db" "$stale_totals" <<'PY' || fail "the day totals of SQLite differ from their rows"
import sqlite3, sys
assert sqlite3.connect(sys.argv[1]).execute(sys.argv[2]).fetchone()[0] == 0
PY
echo "2 SQLite importers: $got measurements, day totals equal their rows"

# The figures' commands on that register: a worker's days, the day's measurements, the report.
days=$("$cli" register days --register "$db" --employee "Worker 7" --from 01/01/2025 --to 2025-12-31 --json) ||
  fail "register days failed"
day=$(echo "$days" | /usr/bin/python3 -c 'import json,sys; d=json.load(sys.stdin); w=[r for r in d if r["Employee"]=="Worker 7"]; print(w[0]["Date"]) if w and all("Worker 7" in r["Employee"] for r in d) else sys.exit(1)') ||
  fail "register days: $days"
rows=$("$cli" register measurements --register "$db" --employee "Worker 7" --date "$day" | wc -l)
[ "$rows" -ge 2 ] || fail "register measurements of Worker 7 on $day gave $rows lines"
"$cli" register report --register "$db" --employee "Worker 7" --out "$work/worker7.pdf" || fail "register report failed"
pdftotext "$work/worker7.pdf" - | grep -q "Daily exposure of Worker 7" || fail "the report does not name its worker"
"$cli" register days --register "$db" --from 31/02/2025 >/dev/null 2>&1 && fail "a date that does not exist was taken"
"$cli" register days --register "$db" --employee "Worker 7" --out "$work/days.xlsx" || fail "register days --out failed"
/usr/bin/python3 - "$work/days.xlsx" <<'PY' || fail "the days' workbook does not read back"
import datetime, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
head = [c.value for c in ws[1]]
assert head[:5] == ["Employee", "Date", "Records", "HAV Points", "HAV A(8)"], head
row = [c.value for c in ws[2]]
assert row[0].startswith("Worker 7") and isinstance(row[1], datetime.datetime) and isinstance(row[2], int), row
PY
echo "days, measurements, the report and the spreadsheet of one worker"

# The server stops while an import runs: the import fails with the reason, what it committed
# stays, and a rerun completes it.
# More rows than one transaction of the importer holds, so the stop comes after a commit.
"$make" "$work/big" 3000 20 1000 || fail "cannot write the big survey set"
big=$((3000 * 20))
start=$(date +%s.%N)
"$cli" register import "$work/big" --register "$url" >"$work/halt.out" 2>"$work/halt.err" & p=$!
for _ in $(seq 1 400); do
  n=$(count "$url" 2>/dev/null)
  [ -n "$n" ] && [ "$n" -gt "$pg_rows" ] && break
  sleep 0.02
done
"$cluster" halt "$work/pg"
wait $p && fail "the import went on as if the server were there"
grep -q "cannot write to the register" "$work/halt.err" || fail "no reason given: $(cat "$work/halt.err")"
"$cluster" restart "$work/pg"
kept=$(count "$url")
[ "$kept" -gt "$pg_rows" ] && [ "$kept" -lt $((pg_rows + big)) ] || fail "after the stop the register holds $kept"
"$cli" register import "$work/big" --register "$url" >"$work/rerun.out" 2>&1 || fail "the rerun failed: $(cat "$work/rerun.out")"
got=$(count "$url")
[ "$got" = $((pg_rows + big)) ] || fail "after the rerun the register holds $got, not $((pg_rows + big))"
stale=$(stale_pg) || fail "cannot check the day totals"
[ "$stale" = 0 ] || fail "after the rerun $stale day totals differ from their rows"
echo "server stopped mid-import: $((kept - pg_rows)) kept, rerun completed to $got"
