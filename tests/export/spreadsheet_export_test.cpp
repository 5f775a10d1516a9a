/*
 * Checks the export from the shown text of a cell to the finished file. CellFromText gives texts a
 * type, TableOfRows gathers the cells into tables, CsvText and WriteXlsxWorkbook turn tables into
 * a format, and WriteSpreadsheet chooses the format by the file extension. CSV output is compared
 * as whole strings, while the contents of workbooks are read by small Python scripts that the
 * tests write and run, and those tests are skipped where the interpreter is absent. The file tests
 * share a fixture whose temporary directory is made before and removed after each test.
 */
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "export/csv_table.h"
#include "export/sheet_names.h"
#include "export/sheet_table.h"
#include "export/spreadsheet_file.h"
#include "export/xlsx_workbook.h"
#include "platform/posix_file_system.h"
#include "support/comma_locale.h"
#include "support/failing_file_system.h"

namespace jx {
namespace {

namespace fs = std::filesystem;
using Kind = ExportCell::Kind;

TEST(CellFromText, TypesTheShownTexts) {
    struct Case {
        const char* text;
        Kind kind;
        // What the value means depends on the kind: the number itself, the day serial of a date,
        // or the seconds of a time, so that 09:05 is 32700.
        double value;
        // The digits after the decimal mark as shown: 1.20 has the value 1.2 but keeps 2 decimals,
        // so the sheet can show it as the screen did.
        int decimals;
        // Whether the shown text had separators between its thousands, which the value alone
        // cannot tell.
        bool grouped;
    };
    // The default notation, with "." before the decimals and "," between thousands, as the cases
    // below use it.
    const ShownNotation dot;
    for (const Case& c : std::initializer_list<Case>{
             {"1.20", Kind::Number, 1.2, 2, false},
             {"-17.25", Kind::Number, -17.25, 2, false},
             {"1,234,567,890.50", Kind::Number, 1234567890.5, 2, true},
             {"0.81", Kind::Number, 0.81, 2, false},
             {"645", Kind::Number, 645, 0, false},
             {"0", Kind::Number, 0, 0, false},
             {"12/03/25", Kind::Date, 45728, 0, false},   // 2025-03-12
             {"01/01/95", Kind::Date, 34700, 0, false},   // two-digit years from 30 are 19xx
             {"09:05", Kind::TimeOfDay, 9 * 3600 + 5 * 60, 0, false},
             {"08:00:30", Kind::TimeOfDay, 8 * 3600 + 30, 0, false},
             // Texts that only look like numbers, dates or times stay as shown.
             {">24 hrs", Kind::Text, 0, 0, false},
             {"000123", Kind::Text, 0, 0, false},
             {"1,23", Kind::Text, 0, 0, false},
             {"1.", Kind::Text, 0, 0, false},
             {"31/02/25", Kind::Text, 0, 0, false},
             {"25:61", Kind::Text, 0, 0, false},
             {"10-1k", Kind::Text, 0, 0, false},
             {"", Kind::Empty, 0, 0, false},
         }) {
        SCOPED_TRACE(c.text);
        const ExportCell cell = CellFromText(c.text, dot);
        EXPECT_EQ(cell.kind, c.kind);
        // The shown text is kept whatever the kind turns out to be.
        EXPECT_EQ(cell.text, c.text);
        // Text and empty cells have no value to compare, so the zeros in their rows above are
        // never read.
        if (c.kind == Kind::Text || c.kind == Kind::Empty) continue;
        EXPECT_DOUBLE_EQ(cell.value, c.value);
        EXPECT_EQ(cell.decimals, c.decimals);
        EXPECT_EQ(cell.grouped, c.grouped);
    }
    // A duration may pass a day; a time of day may not.
    EXPECT_EQ(CellFromText("26:10", dot, true).kind, Kind::Duration);
    // The third argument asks for a duration: 26:10 is then 26 hours and 10 minutes, or 94200
    // seconds.
    EXPECT_DOUBLE_EQ(CellFromText("26:10", dot, true).value, 26 * 3600 + 600);
    EXPECT_EQ(CellFromText("26:10", dot).kind, Kind::Text);
    // The user's own notation: "," decimals and "." or a no-break space between thousands.
    const ExportCell comma = CellFromText("1.234,50", {",", "."});
    EXPECT_EQ(comma.kind, Kind::Number);
    EXPECT_DOUBLE_EQ(comma.value, 1234.5);
    // The separator between thousands is a string and not a char because a no-break space takes
    // two bytes in UTF-8.
    EXPECT_DOUBLE_EQ(CellFromText("12\u00a0345,6", {",", "\u00a0"}).value, 12345.6);
    // With "." between thousands, 1.5 has a group of one digit where three are needed, so it stays
    // text and is not read as 15.
    EXPECT_EQ(CellFromText("1.5", {",", "."}).kind, Kind::Text);
}

TEST(UniqueSheetName, LegalAndUniqueWithoutRegardToCase) {
    // Each call adds its result to this set, so the lines below depend on their order: the second
    // Smith gets a number only because the first is already in.
    std::set<std::string> used;
    EXPECT_EQ(UniqueSheetName("Drill [1]: a/b\\c*?", used), "Drill _1__ a_b_c__");
    EXPECT_EQ(UniqueSheetName("Smith, J", used), "Smith, J");
    // Excel treats names that differ only in case as the same, so a number is added, while the
    // name keeps its own capitals.
    EXPECT_EQ(UniqueSheetName("SMITH, J", used), "SMITH, J (2)");
    // A sheet name may not begin or end with an apostrophe, so the outer ones are dropped.
    EXPECT_EQ(UniqueSheetName("'quoted'", used), "quoted");
    EXPECT_EQ(UniqueSheetName("", used), "Sheet");
    // Excel reserves the name History in any case, so it is changed even though no sheet has used
    // it yet.
    EXPECT_EQ(UniqueSheetName("history", used), "history 1");
    const std::string longName(40, 'x');
    EXPECT_EQ(UniqueSheetName(longName, used), std::string(31, 'x'));
    // The suffix counts towards the limit of 31: the name is cut to 27 characters to make room for
    // the four of " (2)".
    EXPECT_EQ(UniqueSheetName(longName, used), std::string(27, 'x') + " (2)");
    // 31 characters, not bytes: "é" is two bytes and is never cut in half.
    std::string accents;
    for (int i = 0; i < 40; ++i) accents += "é";
    std::string expected;
    for (int i = 0; i < 31; ++i) expected += "é";
    EXPECT_EQ(UniqueSheetName(accents, used), expected);
}

// A small table with the awkward cases of CSV: quotes, a comma and a line break in one text, a
// semicolon in another, a grouped number, a date and an empty cell at the end of a row.
SheetTable Sample() {
    ExportCell note;
    note.kind = Kind::Text;
    note.text = "said \"stop\", then\r\nleft";
    return TableOfRows("S", {"Note", "X (m/s²)", "Date"},
                       {{note, CellFromText("1,234.50", {}), CellFromText("14/03/25", {})},
                        {CellFromText("a;b", {}), CellFromText("-0.81", {}), {}}});
}

TEST(CsvText, ATextIsNeverAFormula) {
    std::vector<ExportRow> rows;
    // A spreadsheet program may take a cell that begins with one of these characters for a
    // formula. The last text has its equals sign inside and must come out unchanged.
    for (const char* text : {"=HYPERLINK(\"http://x\")", "+1", "-cmd", "@SUM(A1)", "\tx", "a=b"}) {
        ExportCell cell;
        cell.kind = Kind::Text;
        cell.text = text;
        rows.push_back({cell});
    }
    rows.push_back({CellFromText("-1.50", {})});  // a number keeps its sign
    // The output opens with the UTF-8 byte order mark. In the first row the apostrophe is put in
    // front before quoting, so it stands inside the quotes, and the quotes of the text itself are
    // doubled.
    EXPECT_EQ(CsvText(TableOfRows("S", {"Note"}, std::move(rows)), {}),
              "\xEF\xBB\xBFNote\r\n\"'=HYPERLINK(\"\"http://x\"\")\"\r\n'+1\r\n'-cmd\r\n'@SUM(A1)\r\n'\tx\r\na=b\r\n-1.50\r\n");
}

TEST(CsvText, QuotesAsRfc4180AndWritesIsoDates) {
    // Numbers lose their grouping but keep their decimals, so 1,234.50 becomes 1234.50. The empty
    // last cell still gets its separator, which keeps the number of columns the same in each row.
    EXPECT_EQ(CsvText(Sample(), {}),
              "\xEF\xBB\xBFNote,X (m/s²),Date\r\n"
              "\"said \"\"stop\"\", then\r\nleft\",1234.50,2025-03-14\r\n"
              "a;b,-0.81,\r\n");
    // With a decimal comma the separator becomes a semicolon, since 1234,50 would otherwise split
    // into two cells. For the same reason a;b needs quotes here and not above.
    EXPECT_EQ(CsvText(Sample(), CsvStyleFor(",")),
              "\xEF\xBB\xBFNote;X (m/s²);Date\r\n"
              "\"said \"\"stop\"\", then\r\nleft\";1234,50;2025-03-14\r\n"
              "\"a;b\";-0,81;\r\n");
}

// GoogleTest makes a new fixture object for each test, so each one starts with an empty directory;
// the process id in the name keeps test programs running side by side apart.
struct SpreadsheetFile : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("jx-export-" + std::to_string(getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const std::string& name) { return (dir / name).string(); }
    // Reads in binary so that line ends and zip data arrive unchanged. A file that cannot be
    // opened gives an empty string and no error.
    static std::string Slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(SpreadsheetFile, AFailedWriteKeepsTheEarlierFileAndLeavesNothingBeside) {
    for (const char* name : {"out.csv", "out.xlsx"}) {
        SCOPED_TRACE(name);
        const std::string path = Path(name);
        // The stream is a temporary that closes at the end of the statement, so the earlier
        // contents are on disk before the export starts.
        std::ofstream(path) << "earlier";
        // The file system double fails at the rename with ENOSPC, which has to reach the caller as
        // a std::system_error.
        test::FailingFileSystem files(test::FsStep::Rename, ENOSPC);
        EXPECT_THROW(WriteSpreadsheet(files, path, {Sample()}), std::system_error);
        EXPECT_EQ(Slurp(path), "earlier");
        // Counts the directory's entries: 1 means that only the earlier file is there and no
        // temporary one was left.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
        // Removed so that the count for the next format starts again from an empty directory.
        fs::remove(path);
    }
}

TEST_F(SpreadsheetFile, FormatFromTheExtension) {
    PosixFileSystem files;
    EXPECT_THROW(WriteSpreadsheet(files, Path("out.txt"), {Sample()}), std::invalid_argument);
    // A CSV file has room for one table, so two are refused like an unknown extension; a workbook
    // can take several.
    EXPECT_THROW(WriteSpreadsheet(files, Path("out.csv"), {Sample(), Sample()}), std::invalid_argument);
    EXPECT_FALSE(fs::exists(Path("out.txt")));
    // The extension is recognised in capitals too, and the file must hold exactly what CsvText
    // returns.
    WriteSpreadsheet(files, Path("OUT.CSV"), {Sample()});
    EXPECT_EQ(Slurp(Path("OUT.CSV")), CsvText(Sample(), {}));
    WriteSpreadsheet(files, Path("out.XLSX"), {Sample()});
    EXPECT_EQ(Slurp(Path("out.XLSX")).substr(0, 2), "PK");  // a zip container
}

// A table longer than a sheet goes on on the next sheet under the same headings, read back by openpyxl.
TEST_F(SpreadsheetFile, ALongTableContinuesOnAnotherSheet) {
    if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
    SheetTable table;
    table.name = "History 1";
    table.headings = {"Time", "X (m/s²)"};
    table.rowCount = 7;
    // A table can produce its rows on demand: the function gets an index below rowCount and
    // appends that row's cells, so the rows need not all be held in memory.
    table.row = [](std::size_t i, ExportRow& row) {
        // The index is put behind a fixed zero, which gives a proper time only while it has one
        // digit; with 7 rows the last is 08:00:06.
        row.push_back(CellFromText("08:00:0" + std::to_string(i), {}));
        row.push_back(CellFromText(std::to_string(i) + ".50", {}));
    };
    const std::string path = Path("long.xlsx");
    // The limit of 3 counts data rows and not the headings, so 7 rows make sheets of 3, 3 and 1.
    // The later ones get " (2)" and " (3)" after the name.
    WriteXlsxWorkbook(path, {table}, 3);
    const std::string script = Path("read.py");
    // Prints one line for each sheet: its title, the frozen pane, the second heading and the
    // values below it. A2 as the frozen pane means that the heading row stays in view.
    std::ofstream(script) << "import openpyxl, sys\n"
                             "wb = openpyxl.load_workbook(sys.argv[1])\n"
                             "for ws in wb.worksheets:\n"
                             "    rows = list(ws.iter_rows(values_only=True))\n"
                             "    print(ws.title, ws.freeze_panes, rows[0][1], [r[1] for r in rows[1:]])\n";
    const std::string out = Path("read.txt");
    ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " " + path + " > " + out).c_str()), 0);
    EXPECT_EQ(Slurp(out),
              "History 1 A2 X (m/s²) [0.5, 1.5, 2.5]\n"
              "History 1 (2) A2 X (m/s²) [3.5, 4.5, 5.5]\n"
              "History 1 (3) A2 X (m/s²) [6.5]\n");
}


// The rows are written beside the library, faster; every part of the package comes out as the
// library's own cell calls make it (the creation time apart).
TEST_F(SpreadsheetFile, TheRowsComeOutAsTheLibraryWritesThem) {
    if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
    // The text is a plain "n" that has nothing to do with the value, so a writer that used the
    // text of a number in place of its value would show up in the comparison.
    const auto number = [](double v, int decimals, bool grouped = false) {
        ExportCell c;
        c.kind = Kind::Number;
        c.value = v;
        c.decimals = decimals;
        c.grouped = grouped;
        c.text = "n";
        return c;
    };
    const auto text = [](std::string t) {
        ExportCell c;
        c.kind = Kind::Text;
        c.text = std::move(t);
        return c;
    };
    const auto filled = [](ExportCell c, Rgb fill) {
        c.fill = fill;
        return c;
    };
    // The rows are uneven on purpose: one is wider than the five headings, one has no cells at
    // all, and others hold only empty or filled cells. The texts bring markup characters, outer
    // blanks, control characters and a character beyond 16 bits.
    std::vector<ExportRow> cells{
        {CellFromText("14/03/25", {}), CellFromText("08:00", {}), CellFromText("7:30:15", {}, true),
         CellFromText("1,234.5", {}), CellFromText("007", {})},
        {number(0.1, 2), number(1e-5, 3), number(1e20, 0, true), number(-0.0, 1), number(2.0 / 3.0, 2)},
        {text("a & b < c > d"), text(" lead"), text("trail\t"), text("ctl\x01\x1f\r."), text("line\nbreak")},
        {text(""), filled(text(""), Rgb{255, 0, 0}), ExportCell{}, filled(ExportCell{}, Rgb{0, 255, 0}),
         filled(number(3, 0), Rgb{0, 0, 255})},
        {text("wider"), ExportCell{}, ExportCell{}, ExportCell{}, ExportCell{}, ExportCell{}, number(6, 1)},
        {text(""), number(1.0 / 86400.0, 0), text(std::string(300, 'x')), text("ü € 𝄞")},
        {},
        {ExportCell{}, ExportCell{}},
        {text("Totals"), ExportCell{}, number(12.345, 2)},
        {ExportCell{}, text("bold"), number(9, 0)},
    };
    // The length of 7 is given so that the string keeps its NUL and the three letters after it;
    // without it the literal would end at the NUL.
    cells[5][0] = text(std::string("NUL\0cut", 7));  // the library takes a C string
    SheetTable table = TableOfRows("Mixed", {"A", "B (m/s²)", "", "D", "E"}, cells);
    // Counted from 0 over the data rows, so the totals begin at the row that starts with "Totals"
    // and take in the one after it.
    table.totalsFrom = 8;
    // The first table appears twice to make its sheet names collide; the others cover a single
    // row, headings without rows, and rows without headings.
    const std::vector<SheetTable> tables{table, TableOfRows("Short", {"Only"}, {{number(1, 0)}}),
                                         TableOfRows("Empty", {"X", "Y"}, {}), TableOfRows("None", {}, {{text("z")}}),
                                         table};
    // The small limit forces tables onto further sheets: the ten rows of the mixed table take
    // three sheets, twice over, and the other tables one each, which makes nine. With the full
    // limit each of the five tables has one sheet.
    for (const std::size_t perSheet : {std::size_t{4}, kXlsxRowsPerSheet}) {
        SCOPED_TRACE(perSheet);
        WriteXlsxWorkbook(Path("fast.xlsx"), tables, perSheet);
        // The last argument has the library write the cells itself, which gives the reference for
        // the file written before it.
        WriteXlsxWorkbook(Path("library.xlsx"), tables, perSheet, true);
        const std::string script = Path("compare.py");
        // Prints a line for each part that differs and then the number of parts, so equal files
        // give the number alone. docProps/core.xml is left out because it holds the creation time.
        std::ofstream(script) << "import sys, zipfile\n"
                                 "a, b = (zipfile.ZipFile(p) for p in sys.argv[1:3])\n"
                                 "assert a.testzip() is None\n"
                                 "assert a.namelist() == b.namelist(), (a.namelist(), b.namelist())\n"
                                 "for n in a.namelist():\n"
                                 "    if n != 'docProps/core.xml' and a.read(n) != b.read(n): print('differs:', n)\n"
                                 "print(len(a.namelist()))\n";
        const std::string out = Path("compare.txt");
        ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " " + Path("fast.xlsx") + " " + Path("library.xlsx") +
                               " > " + out)
                                  .c_str()),
                  0);
        EXPECT_EQ(Slurp(out), perSheet == 4 ? "17\n" : "13\n");  // parts: 9 or 5 sheets and 8 more
    }
}

// A desktop session in a comma-decimal language: the workbook is the same as in the C locale.
TEST_F(SpreadsheetFile, TheWorkbookDoesNotFollowTheDecimalCommaOfTheLanguage) {
    if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
    // This first call finds out whether the locale can be had, and switches to it if so; the C
    // locale is restored before the table is built.
    if (!UseCommaDecimalLocale(Path("locales"))) GTEST_SKIP() << "cannot build a de_DE locale (package locales)";
    UseCLocale();
    SheetTable table = TableOfRows("Gemessen", {"Zeit", "X (m/s²)"},
                                   {{CellFromText("08:00:01", {}), CellFromText("0.51", {})},
                                    {CellFromText("14/03/25", {}), CellFromText("1,234.5", {})}});
    table.totalsFrom = 1;
    // Both ways of writing cells are tried, since each formats its numbers in code of its own.
    for (const bool byLibrary : {false, true}) {
        WriteXlsxWorkbook(Path("c.xlsx"), {table}, kXlsxRowsPerSheet, byLibrary);
        // The locale applies to the second write alone and is set back right after it, because it
        // belongs to the whole process and would otherwise reach the next round and later tests.
        ASSERT_TRUE(UseCommaDecimalLocale(Path("locales")));
        WriteXlsxWorkbook(Path("de.xlsx"), {table}, kXlsxRowsPerSheet, byLibrary);
        UseCLocale();
        const std::string script = Path("same.py");
        std::ofstream(script) << "import sys, zipfile\n"
                                 "a, b = (zipfile.ZipFile(p) for p in sys.argv[1:3])\n"
                                 "for n in a.namelist():\n"
                                 "    if n != 'docProps/core.xml' and a.read(n) != b.read(n): print('differs:', n)\n";
        const std::string out = Path("same.txt");
        ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " " + Path("c.xlsx") + " " + Path("de.xlsx") + " > " +
                               out)
                                  .c_str()),
                  0);
        // The script prints only the parts that differ, so empty output means that the two
        // workbooks agree.
        EXPECT_EQ(Slurp(out), "") << "cells by library: " << byLibrary;
    }
}

}  // namespace
}  // namespace jx
