#!/usr/bin/python3
"""jentrix-cli export read back by readers this project did not write: every .xlsx by openpyxl,
every .csv by Python's csv module, cell by cell against jentrix-cli show of the same view.

usage: export_check.py JENTRIX_CLI MAKE_REPORT_FILE SAMPLE_CD8
Runs with the system's /usr/bin/python3, where Debian's python3-openpyxl is installed."""
import csv
import datetime
import os
import re
import subprocess
import sys
import tempfile

import openpyxl

CLI, MAKE_REPORT_FILE, SAMPLE_CD8 = sys.argv[1:4]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


LOCALE = "C.UTF-8"


def run(*args):
    r = subprocess.run([CLI, *args], capture_output=True, env=dict(os.environ, LC_ALL=LOCALE, LANG=LOCALE))
    # Bytes as written: show's lines end in CR LF.
    return subprocess.CompletedProcess(r.args, r.returncode, r.stdout.decode(), r.stderr.decode())


def show_rows(args):
    """The show text of a view as [headings, row, ...]: the title and empty lines left out."""
    r = run("show", *args)
    assert r.returncode == 0, (args, r.stderr)
    lines = r.stdout.split("\r\n")
    table = []
    for line in lines:
        cells = line.split("\t")
        if line.endswith("\t"):
            cells = cells[:-1]  # each cell followed by a tab
        table.append(cells)
    return r.stdout, table


NUMBER = re.compile(r"^-?\d{1,3}(,\d{3})*(\.\d+)?$|^-?\d+(\.\d+)?$")
DATE = re.compile(r"^(\d\d)/(\d\d)/(\d\d)$")
TIME = re.compile(r"^(\d+):(\d\d)(?::(\d\d))?$")


def expect_cell(where, shown, value, number_format, csv_text, comma=False):
    """One cell: the xlsx value and format, and the csv text, for the shown text."""
    shown_blank = shown.strip() == ""
    if shown_blank:
        check(value is None and csv_text == "", f"{where}: {shown!r} gave {value!r} / {csv_text!r}")
        return
    if NUMBER.match(shown) and not re.match(r"^-?0\d", shown):
        decimals = len(shown.split(".")[1]) if "." in shown else 0
        check(isinstance(value, (int, float)) and not isinstance(value, bool), f"{where}: {shown!r} is {value!r}")
        if isinstance(value, (int, float)):
            check(f"{value:.{decimals}f}" == shown.replace(",", ""), f"{where}: {value!r} shows as {shown!r}?")
            wanted_format = ("#,##0" if "," in shown else "0") + ("." + "0" * decimals if decimals else "")
            check(number_format == wanted_format or ("," not in shown and number_format == "#,##0" +
                  ("." + "0" * decimals if decimals else "")), f"{where}: format {number_format!r} for {shown!r}")
        plain = shown.replace(",", "")
        check(csv_text == (plain.replace(".", ",") if comma else plain), f"{where}: csv {csv_text!r} for {shown!r}")
        return
    m = DATE.match(shown)
    if m:
        d, mo, y = (int(g) for g in m.groups())
        date = datetime.date(2000 + y if y < 30 else 1900 + y, mo, d)
        check(isinstance(value, datetime.datetime) and value.date() == date, f"{where}: {shown!r} is {value!r}")
        check(number_format == "dd/mm/yy", f"{where}: date format {number_format!r}")
        check(csv_text == date.isoformat(), f"{where}: csv {csv_text!r} for {shown!r}")
        return
    m = TIME.match(shown)
    if m:
        h, mi, s = int(m.group(1)), int(m.group(2)), int(m.group(3) or 0)
        seconds = h * 3600 + mi * 60 + s
        if isinstance(value, datetime.timedelta):
            got = round(value.total_seconds())
        elif isinstance(value, datetime.time):
            got = value.hour * 3600 + value.minute * 60 + value.second
        else:
            got = None
        check(got == seconds, f"{where}: {shown!r} is {value!r}")
        check(csv_text == shown, f"{where}: csv {csv_text!r} for {shown!r}")
        return
    check(value == shown, f"{where}: text {shown!r} is {value!r}")
    # A text a spreadsheet would take for a formula is written with a leading "'".
    check(csv_text == ("'" + shown if shown[0] in "=+-@" else shown), f"{where}: csv {csv_text!r} for {shown!r}")


def read_csv(path, delimiter=","):
    with open(path, newline="", encoding="utf-8-sig") as f:
        return list(csv.reader(f, delimiter=delimiter))


def check_sheet(name, ws, csv_rows, headings, rows, totals=None, comma=False):
    """A sheet and a csv against show's headings and rows (and its totals line)."""
    check(ws.freeze_panes == "A2", f"{name}: heading not frozen ({ws.freeze_panes})")
    sheet = list(ws.iter_rows())
    got_headings = [c.value for c in sheet[0]]
    check(len(got_headings) == len(headings), f"{name}: headings {got_headings} for {headings}")
    for shown, got, text in zip(headings, got_headings, csv_rows[0]):
        # The heading as shown, a unit after it where the column has one.
        got = got or ""
        check(got == shown or got.startswith(shown + " ("), f"{name}: heading {got!r} for {shown!r}")
        check(text == got, f"{name}: csv heading {text!r} for {got!r}")
    check(all(c.font.b for c in sheet[0]), f"{name}: heading not bold")
    expected = [list(r) for r in rows]
    if totals is not None:
        expected.append(["Total" if i == 0 and not t else t for i, t in enumerate(totals)])
    check(len(sheet) - 1 == len(expected), f"{name}: {len(sheet) - 1} rows for {len(expected)}")
    check(len(csv_rows) - 1 == len(expected), f"{name}: {len(csv_rows) - 1} csv rows for {len(expected)}")
    for r, (cells, xrow, crow) in enumerate(zip(expected, sheet[1:], csv_rows[1:]), start=2):
        for c, shown in enumerate(cells):
            cell = xrow[c] if c < len(xrow) else None
            expect_cell(f"{name} {r}:{c + 1}", shown, cell.value if cell else None,
                        cell.number_format if cell else "", crow[c] if c < len(crow) else "", comma)
    return sheet


def export(tmp, name, *args):
    xlsx, csv_path = os.path.join(tmp, name + ".xlsx"), os.path.join(tmp, name + ".csv")
    for out in (xlsx, csv_path):
        r = run("export", *args, "--out", out)
        assert r.returncode == 0, (args, r.stderr)
    wb = openpyxl.load_workbook(xlsx)
    return wb, read_csv(csv_path)


def fill_of(cell):
    return cell.fill.fgColor.rgb if cell.fill and cell.fill.fill_type == "solid" else None


def main():
    tmp = tempfile.mkdtemp(prefix="jx-export-")
    report = os.path.join(tmp, "report.cd5")
    subprocess.run([MAKE_REPORT_FILE, report], check=True)

    # The Calculator and VDV Calculator of groups of both families, totals and points colours.
    for data, folder, group, tab in [(report, 1, 1, 0), (report, 1, 2, 1), (report, 1, 2, 0), (report, 1, 3, 0),
                                     (report, 1, 4, 0), (SAMPLE_CD8, 1, 1, 0), (SAMPLE_CD8, 2, 2, 0)]:
        args = [data, "--folder", str(folder), "--group", str(group), "--tab", str(tab)]
        _, table = show_rows(args)
        assert len(table) > 2, (args, table)
        headings, body = table[1], [r for r in table[3:] if r != [""]]
        has_totals = body and len(body[-1]) == len(headings) and table[-1] == body[-1] and \
            not show_rows(args)[0].endswith("\r\n")
        rows, totals = (body[:-1], body[-1]) if has_totals else (body, None)
        name = f"{os.path.basename(data)} {folder}/{group} tab {tab}"
        wb, csv_rows = export(tmp, f"g{folder}{group}{tab}{os.path.basename(data)}", *args)
        ws = wb.worksheets[0]
        check(ws.title == table[0][0][:31], f"{name}: sheet {ws.title!r}")
        sheet = check_sheet(name, ws, csv_rows, headings, rows, totals)
        if "Exposure Points" in headings:
            col = headings.index("Exposure Points")
            for r, cells in enumerate(rows + ([totals] if totals else []), start=1):
                points = float(cells[col].replace(",", "")) if cells[col].strip() else None
                if points is None:
                    continue
                kind = [line.split("\t")[3] for line in run("list", data).stdout.splitlines()
                        if line.split("\t")[:2] == [str(folder), str(group)]][0]
                red = 529 if kind == "2" else 400
                want = "FF96FF96" if points < 100 else "FFFF8000" if points < red else "FFFF0000"
                check(fill_of(sheet[r][col]) == want, f"{name}: points {points} coloured {fill_of(sheet[r][col])}")

    # Cumulative Data, History (Table), Alarms: grids whose first row heads the columns.
    for args, alarms in [([report, "--folder", "1", "--group", "1", "--tab", "2"], False),
                         ([report, "--folder", "1", "--group", "4", "--tab", "3"], False),
                         ([SAMPLE_CD8, "--folder", "1", "--group", "1", "--tab", "3"], False),
                         ([report, "--folder", "1", "--group", "3", "--tab", "6"], True)]:
        _, table = show_rows(args)
        table = [r for r in table if r != [""]]
        name = " ".join(args[1:])
        wb, csv_rows = export(tmp, "grid" + args[4] + args[6] + os.path.basename(args[0]), *args)
        sheet = check_sheet(name, wb.worksheets[0], csv_rows, table[0], table[1:])
        if alarms:
            for r, cells in enumerate(table[1:], start=1):
                for c, text in enumerate(cells):
                    if text in ("OK", "Alert", "Warning", "Danger"):
                        check(fill_of(sheet[r][c]) is not None, f"{name}: grade {text} not coloured")

    # The location table: the value's unit moves to the heading, the number stays.
    _, table = show_rows([report, "--folder", "1", "--location", "1"])
    body = [[re.sub(r"um$", "", c) if i == 3 else c for i, c in enumerate(r)] for r in table[3:] if r != [""]]
    wb, csv_rows = export(tmp, "location", report, "--location", "1")
    check_sheet("location", wb.worksheets[0], csv_rows, ["No", "Date", "Time", "Unit", "Detector", "Filter", "Type", "Inc"],
                body)
    check(wb.worksheets[0]["D1"].value == "Unit (um)", "location: unit heading")

    # An octave snapshot and a comparison: the chart's band levels, one row per snapshot.
    for args in ([report, "--octave", "1"], [report, "--octave", "1", "--compare", "2"]):
        text, _ = show_rows([*args[:1], "--folder", "1", *args[1:]])
        data_lines = text.split("\r\n\r\n")[0].split("\r\n")
        bands = data_lines[0].split("\t")[1:]
        wb, csv_rows = export(tmp, "octave" + str(len(args)), *args)
        ws = wb.worksheets[0]
        rows = list(ws.iter_rows(values_only=True))
        check([h.split(" (")[0] for h in rows[0][7:]] == bands, f"octave: bands {rows[0][7:]} for {bands}")
        check(len(rows) - 1 == len(data_lines) - 1, f"octave: {len(rows) - 1} rows")
        for line, row, crow in zip(data_lines[1:], rows[1:], csv_rows[1:]):
            cells = line.split("\t")
            # A lone snapshot's bar row is unlabelled on the chart; the sheet names it.
            check(cells[0] in ("", str(row[0])), f"octave: snapshot {row[0]!r} for {cells[0]!r}")
            for shown, got, text in zip(cells[1:], row[7:], crow[7:]):
                check(isinstance(got, (int, float)) and abs(got - float(shown)) < 1e-9, f"octave: {got!r} for {shown!r}")
                check(text == f"{float(shown) + 1e-9:.1f}", f"octave: csv {text!r} for {shown!r}")
            check(isinstance(row[1], datetime.datetime), f"octave: date {row[1]!r}")

    # The whole file: one sheet per group (its Calculator), per location and per snapshot, named
    # legally and uniquely; each group's sheet holds what show prints of its Calculator.
    wholename = os.path.join(tmp, "whole.xlsx")
    r = run("export", SAMPLE_CD8, "--out", wholename)
    check(r.returncode == 0, f"whole file: {r.stderr}")
    wb = openpyxl.load_workbook(wholename)
    listing = [line.split("\t") for line in run("list", SAMPLE_CD8).stdout.splitlines()]
    groups = [(int(f), int(g), n) for f, g, n, *_ in listing if g != "0"]
    check(len(wb.sheetnames) >= len(groups), f"whole file: sheets {wb.sheetnames}")
    check(len({n.lower() for n in wb.sheetnames}) == len(wb.sheetnames), f"whole file: names repeat {wb.sheetnames}")
    for n in wb.sheetnames:
        check(len(n) <= 31 and not re.search(r"[\[\]:*?/\\]", n), f"whole file: sheet name {n!r}")
    group_sheets = [ws for ws in wb.worksheets if ws["B1"].value == "Time"]
    check(len(group_sheets) == len(groups), f"whole file: {len(group_sheets)} group sheets for {len(groups)}")
    for (folder, group, name), ws in zip(groups, group_sheets):
        _, table = show_rows([SAMPLE_CD8, "--folder", str(folder), "--group", str(group)])
        check(ws.title.startswith(name[:25]), f"whole file: sheet {ws.title!r} for group {name!r}")
        values = list(ws.iter_rows(values_only=True))
        shown_records = [r for r in table[3:] if r != [""]]
        check(len(values) - 1 == len(shown_records), f"whole file {ws.title}: {len(values) - 1} rows")
    r = run("export", report, "--folder", "1", "--out", os.path.join(tmp, "folder.xlsx"))
    check(r.returncode == 0, f"folder: {r.stderr}")
    names = openpyxl.load_workbook(os.path.join(tmp, "folder.xlsx")).sheetnames
    check(names == ["Smith, J", "Jones, A", "Plant room", "Long shift", "Compressor", "Yard", "Snapshot 1",
                    "Snapshot 2", "Snapshot 3"],
          f"folder: sheets {names}")

    # --csv-locale: "," decimals and ";" between cells, the cells the same.
    args = [report, "--folder", "1", "--group", "1"]
    _, table = show_rows(args)
    comma = os.path.join(tmp, "comma.csv")
    r = run("export", *args, "--out", comma, "--csv-locale")
    check(r.returncode == 0, f"--csv-locale: {r.stderr}")
    comma_rows = read_csv(comma, ";")
    check(comma_rows[1][5] == "1,20" and comma_rows[0][0] == "No", f"--csv-locale: {comma_rows[:2]}")

    # A user who writes "," decimals and "." between thousands: the same numbers in the workbook.
    global LOCALE
    LOCALE = "de_DE.UTF-8"
    for args in ([SAMPLE_CD8, "--folder", "1", "--group", "1"], [report, "--folder", "1", "--group", "1"]):
        _, table = show_rows(args)
        check(any("," in c for r in table[3:] for c in r), f"{LOCALE}: no decimal comma in {table[3:5]}")
        german = re.compile(r"^-?\d{1,3}(\.\d{3})*(,\d+)?$|^-?\d+(,\d+)?$")
        swap = str.maketrans(",.", ".,")
        body = [[c.translate(swap) if german.match(c) else c for c in r] for r in table[3:] if r != [""]]
        totals = body[-1] if not show_rows(args)[0].endswith("\r\n") else None
        wb, csv_rows = export(tmp, "de" + os.path.basename(args[0]), *args)
        check_sheet(f"{LOCALE} {args}", wb.worksheets[0], csv_rows, table[1], body[:-1] if totals else body, totals)
    LOCALE = "C.UTF-8"

    # Failures: exit 2 with the reason, nothing written, an earlier file kept.
    earlier = os.path.join(tmp, "earlier.csv")
    with open(earlier, "w") as f:
        f.write("earlier")
    for args, reason in [([report, "--group", "1", "--out", os.path.join(tmp, "x.txt")], "must end in .xlsx or .csv"),
                         ([report, "--folder", "1", "--group", "9", "--out", earlier], "no group 9"),
                         ([report, "--location", "5", "--out", earlier], "no location 5"),
                         ([report, "--octave", "7", "--out", earlier], "no octave 7"),
                         ([report, "--folder", "3", "--out", earlier], "no folder 3"),
                         ([report, "--out", earlier], "choose .xlsx"),
                         ([report, "--location", "1", "--out", os.path.join(tmp, "missing", "l.csv")], "missing")]:
        r = run("export", *args)
        check(r.returncode == 2 and reason in r.stderr, f"{args}: exit {r.returncode}, {r.stderr!r}")
    check(open(earlier).read() == "earlier", "a failed export changed the earlier file")
    check(not os.path.exists(os.path.join(tmp, "x.txt")), "an unknown extension was written")

    if failures:
        print("\n".join(failures[:60]))
        print(f"{len(failures)} failures")
        return 1
    print("export read back: all cells agree")
    return 0


if __name__ == "__main__":
    sys.exit(main())
