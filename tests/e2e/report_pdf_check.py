#!/usr/bin/env python3
"""jentrix-cli report on the report fixture file: the page frame where it belongs (pdftotext -bbox
for the texts, a pdftoppm page for the rules), page numbers, page breaks, the location table, the
chart pages (octave snapshot and comparison, location chart, history and trend charts).

usage: report_pdf_check.py JENTRIX_CLI MAKE_REPORT_FILE [--keep DIR]
With --keep the PDFs and PNG pages stay in DIR to look at."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

CM = 72 / 2.54  # PDF points per centimetre
TOLERANCE = 0.1  # cm


def words(pdf, page=None):
    """[(text, xMin, yMin, xMax, yMax)] in cm of one page (1-based) or of all pages as [[...], ...]."""
    out = subprocess.run(["pdftotext", "-bbox", pdf, "-"], check=True, capture_output=True, text=True).stdout
    pages = []
    for body in re.findall(r"<page [^>]*>(.*?)</page>", out, re.S):
        pages.append([(html_text(w[4]), float(w[0]) / CM, float(w[1]) / CM, float(w[2]) / CM, float(w[3]) / CM)
                      for w in re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*?)</word>', body)])
    return pages if page is None else pages[page - 1]


def html_text(s):
    return s.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", '"')


def page_size(pdf):
    out = subprocess.run(["pdfinfo", pdf], check=True, capture_output=True, text=True).stdout
    m = re.search(r"Page size:\s+([\d.]+) x ([\d.]+) pts", out)
    return float(m.group(1)) / CM, float(m.group(2)) / CM


def rules(pdf, dpi=100):
    """y in cm of the horizontal rules of page 1: rows dark over most of the page's width."""
    png_base = pdf[:-4] + "-rules"
    subprocess.run(["pdftoppm", "-gray", "-r", str(dpi), "-f", "1", "-l", "1", pdf, png_base], check=True)
    name = [f for f in os.listdir(os.path.dirname(pdf)) if f.startswith(os.path.basename(png_base))][0]
    data = open(os.path.join(os.path.dirname(pdf), name), "rb").read()
    m = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    width, height = int(m.group(1)), int(m.group(2))
    pixels = data[m.end():]
    found = []
    for y in range(height):
        row = pixels[y * width:(y + 1) * width]
        if sum(1 for p in row if p < 128) > 0.7 * width:
            found.append((y + 0.5) / dpi * 2.54)
    # One rule spans a few pixel rows: their mean.
    groups = []
    for y in found:
        if groups and y - groups[-1][-1] < 0.1:
            groups[-1].append(y)
        else:
            groups.append([y])
    return [sum(g) / len(g) for g in groups]


class Check:
    def __init__(self):
        self.failures = []

    def near(self, what, actual, expected):
        if abs(actual - expected) > TOLERANCE:
            self.failures.append(f"{what}: {actual:.3f} cm, expected {expected:.3f} cm")

    def true(self, what, condition):
        if not condition:
            self.failures.append(what)


def find(page_words, text):
    return [w for w in page_words if w[0] == text]


def main():
    cli, make_file = sys.argv[1], sys.argv[2]
    keep = sys.argv[sys.argv.index("--keep") + 1] if "--keep" in sys.argv else None
    work = keep or tempfile.mkdtemp(prefix="jentrix-report-")
    os.makedirs(work, exist_ok=True)
    # No display at all, as over ssh or from cron: the command finds its platform itself.
    env = {k: v for k, v in os.environ.items() if k not in ("QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY")}
    env["XDG_CONFIG_HOME"] = os.path.join(work, "config")
    data = os.path.join(work, "report.cd5")
    subprocess.run([make_file, data], check=True)
    # The user's company, logo and tool picture (plain PPM pictures, which Qt reads).
    for name, w, h in (("tool.ppm", 40, 30), ("logo.ppm", 60, 20)):
        with open(os.path.join(work, name), "wb") as f:
            f.write(b"P6 %d %d 255\n" % (w, h) + bytes([30, 90, 200]) * (w * h))
    settings = os.path.join(work, "config", "Corvale Jentrix")
    os.makedirs(settings, exist_ok=True)
    with open(os.path.join(settings, "Corvale Jentrix.ini"), "w") as f:
        # 3D charts on: a printed chart is flat all the same and asks nothing.
        f.write(f"[Preferences]\nImagePath={work}\nCompany=Acme Surveys\nLogo={work}/logo.ppm\nUse3D=True\n")
    check = Check()

    def report(name, *args):
        pdf = os.path.join(work, name + ".pdf")
        r = subprocess.run([cli, "report", data, "--folder", "1", *args, "--out", pdf], env=env,
                           capture_output=True, text=True)
        check.true(f"{name}: exit status {r.returncode}: {r.stderr}", r.returncode == 0 and os.path.exists(pdf))
        if keep and os.path.exists(pdf):
            subprocess.run(["pdftoppm", "-png", "-r", "60", pdf, os.path.join(work, name)], check=True)
        return pdf

    # A Calculator report of 45 records: more than one page, each numbered.
    pdf = report("calculator", "--group", "4")
    width, height = page_size(pdf)
    check.near("page width", width, 29.7)
    check.near("page height", height, 21.0)
    pages = words(pdf)
    check.true(f"calculator: {len(pages)} pages, expected more than 1", len(pages) >= 2)
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
    check.true(f"calculator: document title in {info}", re.search(r"^Title:\s+\S.*Calculator", info, re.M) is not None)
    for n, p in enumerate(pages, 1):
        check.true(f"calculator: page {n} numbered", any(w[0] == str(n) and w[2] > height - 1.5 for w in p)
                   and any(w[0] == "Page" for w in p))
    # Continuation pages have no heading row; their rows start on the line below the group name.
    check.true("calculator: no heading on page 2", not find(pages[1], "No"))
    first = pages[0]
    title = find(first, "Calculator")
    check.true("calculator: no title", bool(title))
    if title:
        check.near("title bottom", title[0][4], 3.5)
        data_word = find(first, "Data")
        check.near("title right end", max(w[3] for w in data_word), width - 1.5)
    name = find(first, "Long")
    check.true("calculator: no group name", bool(name))
    if name:
        check.near("group name top", name[0][2], 5.5)
    heading = find(first, "No")
    check.true("calculator: no heading", bool(heading))
    if heading:
        check.near("heading top", heading[0][2], 6.5)
        check.near("heading left", heading[0][1], 1.5)
    page_word = find(first, "Page")
    check.true("calculator: no page number", bool(page_word))
    if page_word:
        check.near("page number top", page_word[0][2], height - 1.2)
    produced = find(first, "Produced")
    check.true("calculator: no footer", bool(produced))
    if produced:
        check.near("footer left", produced[0][1], 1.5)
        check.true("footer below the page number's line", produced[0][2] > height - 1.2 + 0.2)
    footer_line = " ".join(w[0] for w in first if w[2] > height - 1.0)
    check.true("footer text: " + footer_line,
               "Vibration Analysis software. For more information: Tel" in footer_line and "Website:" in footer_line)
    for expected, y in zip([4.0, height - 1.5], rules(pdf)):
        check.near("rule", y, expected)
    found_rules = rules(pdf)
    check.true(f"rules at {found_rules}", len(found_rules) == 2)
    # The long note on three lines in the note column.
    note_lines = [w for w in first if w[0] in ("aaaaaaaaa", "ccccccccc", "eeeeeeeee")]
    check.true("calculator: note on three lines", len(note_lines) == 3 and len({round(w[1], 2) for w in note_lines}) == 1)
    total = [w for p in pages for w in p if w[0] == "Total"]
    check.true("calculator: totals printed", bool(total))

    # The VDV Calculator report of the whole-body group ends with its total.
    pdf = report("vdv", "--group", "2", "--tab", "1")
    vdv_words = [w[0] for w in words(pdf, 1)]
    check.true("vdv: titled", "VDV" in vdv_words and vdv_words.count("Calculator") >= 1)
    text = " ".join(vdv_words)
    check.true("vdv: no total: " + text, re.search(r"Total VDV: \d+\.\d\d", text) is not None)

    # The Alarms report of the machine record, with its legend.
    pdf = report("alarms", "--group", "3", "--tab", "6")
    text = " ".join(w[0] for w in words(pdf, 1))
    for word in ("Alarms", "Machine", "Alarm", "OK", "Alert", "Warning", "Danger", "Page"):
        check.true(f"alarms: no '{word}'", word in text.split())

    company = find(first, "Acme") + find(first, "Surveys")
    check.true("calculator: no company", len(company) == 2)
    if len(company) == 2:
        check.near("company bottom", company[0][4], 2.5)
        check.near("company right end", company[1][3], width - 1.5)

    # The Cumulative Data report prints the log information block at page height - 6, with the
    # record's tool picture beside it.
    pdf = report("cumulative", "--group", "4", "--tab", "2")
    log = find(words(pdf, 1), "Log")
    check.true("cumulative: no log information", bool(log))
    if log:
        check.near("log information top", log[0][2], height - 6)
    images = subprocess.run(["pdfimages", "-list", pdf], check=True, capture_output=True, text=True).stdout
    sizes = {tuple(line.split()[3:5]) for line in images.splitlines()[2:]}
    check.true("cumulative: logo and tool picture " + str(sizes), ("60", "20") in sizes and ("40", "30") in sizes)

    # The location table: 35 readings, two pages, every value right-aligned on one edge.
    pdf = report("location", "--location", "1")
    pages = words(pdf)
    check.true(f"location: {len(pages)} pages, expected 2", len(pages) == 2)
    values = [w for p in pages for w in p if re.fullmatch(r"\d+\.\d(mms-1|ms-2|um)", w[0])]
    check.true(f"location: {len(values)} values", len(values) == 35)
    check.true("location: values end at one edge", len({round(w[3], 1) for w in values}) == 1)
    check.true("location: titled", any(w[0] == "Location" for w in pages[0]))
    check.true("location: numbered", any(w[0] == "Page" for w in pages[1]))

    # The octave snapshot: the chart at its height on the first page, unnumbered; the type and band
    # columns and the note go on to a second page with the same frame.
    pdf = report("octave", "--octave", "1")
    pages = words(pdf)
    check.true(f"octave: {len(pages)} pages, expected 2", len(pages) == 2)
    page = pages[0]
    rest = pages[-1]
    title = find(page, "Snapshot")
    check.true("octave: no title", bool(title))
    if title:
        check.near("octave: title bottom", title[0][4], 3.5)
        check.near("octave: title right end", title[0][3], width - 1.5)
    check.true("octave: numbered", not find(page, "Page") and not find(rest, "Page"))
    check.true("octave: second page framed", bool(find(rest, "Snapshot")))
    name = [w for w in page if w[0] == "1" and abs(w[2] - 5.5) < TOLERANCE]
    check.true("octave: snapshot name at 5.5", bool(name))
    type_word = find(rest, "Type:")
    check.true("octave: no type line", bool(type_word))
    text_top = type_word[0][2] if type_word else height
    axis = [w for w in page if w[0] == "16Hz" and w[2] > 7.0]
    check.true("octave: band axis label in the chart", bool(axis))
    y_title = [w for w in page if w[0] == "Velocity" and w[2] > 7.0]
    check.true("octave: vertical axis title in the chart", bool(y_title))
    axis_numbers = [w for w in page if re.fullmatch(r"\d+\.\d", w[0])]
    check.true(f"octave: chart at its height ({len(axis_numbers)} axis values)",
               bool(axis) and bool(y_title) and axis[0][2] - 7.0 > 8)
    bands = [w for w in rest if re.fullmatch(r"\d+Hz:|\dkHz:", w[0])]
    check.true(f"octave: {len(bands)} band lines", len(bands) == 10)
    check.true("octave: bands at half the page width", all(abs(w[1] - width / 2) < TOLERANCE for w in bands))
    check.true("octave: bands start on the type line", bool(bands) and abs(bands[0][2] - text_top) < TOLERANCE)
    values = [w for w in rest if re.fullmatch(r"\d+\.\dmms\u00b9", w[0])]
    check.true(f"octave: {len(values)} band values with a superscript unit", len(values) == 10)
    note = find(rest, "bearing")
    check.true("octave: note under the columns", bool(note) and bands and note[0][2] > bands[-1][4])
    check.true("octave: note above the lower rule", bool(note) and note[0][4] < height - 1.5)

    # A 600-character note is wrapped within the page: every word printed, none past the margin.
    for name, args in (("octave-note", ("--octave", "3")), ("location-note", ("--location", "2", "--chart"))):
        pdf = report(name, *args)
        every = [w for p in words(pdf) for w in p]
        note_words = [w for w in every if re.fullmatch(r"word\d+|lastword", w[0])]
        check.true(f"{name}: last word printed", any(w[0] == "lastword" for w in note_words))
        check.true(f"{name}: every word printed", {w[0] for w in note_words} >= {f"word{n}" for n in range(1, 88)})
        check.true(f"{name}: within the margin", all(w[3] <= width - 1.5 + TOLERANCE for w in note_words))
        check.true(f"{name}: on several lines", len({round(w[2], 1) for w in note_words}) >= 3)

    pdf = os.path.join(work, "octave.pdf")
    found_rules = rules(pdf)
    check.true(f"octave: rules at {found_rules}", len(found_rules) == 2 and abs(found_rules[0] - 4.0) < TOLERANCE
               and abs(found_rules[1] - (height - 1.5)) < TOLERANCE)

    # The comparison names the other snapshot, its filter, range, values and note.
    pdf = report("comparison", "--octave", "1", "--compare", "2")
    text = " ".join(w[0] for p in words(pdf) for w in p)
    for part in ("Octave Comparison", "1 / (2)", "10-1k (2-1k)", "High (Low)", "1.8mms\u00b9(2.3mms\u00b9)",
                 "(before the bearing change)"):
        check.true(f"comparison: no '{part}' in {text}", part in text)
    check.true("comparison: numbered", "Page" not in text.split())

    # The location chart: the readings' axis title inside the chart at its height, the first
    # reading's words after it (on the next page when they do not fit).
    pdf = report("location-chart", "--location", "1", "--chart")
    pages = words(pdf)
    page = pages[0]
    text = " ".join(w[0] for p in pages for w in p)
    for part in ("Location Report", "Compressor", "Acceleration / ms-2", "Type: Acceleration", "Filter: 10-1k",
                 "Detector: RMS"):
        check.true(f"location chart: no '{part}' in {text}", part in text)
    name = find(page, "Compressor")
    if name:
        check.near("location chart: name top", name[0][2], 5.5)
    type_page = next((p for p in pages if find(p, "Type:")), [])
    type_word = find(type_page, "Type:")
    axis_title = [w for w in page if w[0] == "ms-2"]
    check.true("location chart: axis title in the chart, the type line after it",
               bool(axis_title) and bool(type_word) and axis_title[0][2] > 7.0
               and (type_page is not page or axis_title[0][2] < type_word[0][2]))
    check.true("location chart: numbered", not any(find(p, "Page") for p in pages))

    # The history chart report: the record's row and log information on page 1, the chart on page 2.
    pdf = report("history-chart", "--group", "4", "--tab", "4")
    pages = words(pdf)
    check.true(f"history chart: {len(pages)} pages, expected 2", len(pages) == 2)
    if len(pages) == 2:
        second = pages[1]
        check.true("history chart: page 2 numbered", bool(find(second, "Page")) and bool(find(second, "2")))
        for word in ("Time", "x-axis", "vector"):
            check.true(f"history chart: no '{word}' on page 2", any(w[0] == word and w[2] > 6.0 for w in second))
        check.true("history chart: log information on page 1", bool(find(pages[0], "Log")))
        # Time labels readable whole, none cut to an ellipsis.
        times = [w for w in second if re.fullmatch(r"\d\d:\d\d:\d\d", w[0])]
        cut = [w for w in second if "\u2026" in w[0] or w[0].endswith("...")]
        check.true(f"history chart: {len(times)} time labels, {len(cut)} cut", len(times) >= 5 and not cut)

    # The trend chart report: no table, the chart's axis title on page 1.
    pdf = report("trend-chart", "--group", "4", "--tab", "5")
    page = words(pdf, 1)
    check.true("trend chart: axis title", bool(find(page, "Date")))
    check.true("trend chart: no table heading", not [w for w in page if w[0] == "No" and abs(w[2] - 6.5) < TOLERANCE])

    # A failure leaves no file behind.
    bad = os.path.join(work, "missing-folder", "x.pdf")
    r = subprocess.run([cli, "report", data, "--folder", "1", "--group", "1", "--out", bad], env=env,
                       capture_output=True, text=True)
    check.true("unwritable output: status " + str(r.returncode), r.returncode != 0 and not os.path.exists(bad))

    if not keep:
        shutil.rmtree(work, ignore_errors=True)
    for f in check.failures:
        print("FAIL:", f)
    if not check.failures:
        print("report PDFs as expected" + (f" (kept in {work})" if keep else ""))
    return 1 if check.failures else 0


if __name__ == "__main__":
    sys.exit(main())
