#include "export/xlsx_workbook.h"

#include <xlsxwriter.h>

#include <locale.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <tuple>

#include "export/sheet_names.h"
#include "export/xlsx_package.h"
#include "export/xlsx_rows.h"

namespace jx {
namespace {

// Builds the format from the shown decimals, so the cell keeps its full value: a grouped number
// with 2 decimals gives "#,##0.00". Text and empty cells get no format.
std::string NumberFormatOf(const ExportCell& cell) {
    using K = ExportCell::Kind;
    switch (cell.kind) {
        case K::Number: {
            std::string f = cell.grouped ? "#,##0" : "0";
            if (cell.decimals > 0) f += "." + std::string(static_cast<std::size_t>(cell.decimals), '0');
            return f;
        }
        case K::Date: return "dd/mm/yy";
        case K::TimeOfDay: return cell.seconds ? "hh:mm:ss" : "hh:mm";
        // The brackets let hours run past a day: 90000 seconds show as 25:00:00, where plain hh
        // would start again at 01.
        case K::Duration: return cell.seconds ? "[h]:mm:ss" : "[h]:mm";
        default: return "";
    }
}

// The library prints its numbers (column widths, the cells it writes) with printf, which follows
// the C locale a GUI toolkit sets from the environment, and "13,2" is no number in a workbook.
class CNumbersOnThisThread {
public:
    CNumbersOnThisThread() : c_(newlocale(LC_NUMERIC_MASK, "C", duplocale(uselocale(locale_t{})))) {
        if (c_) before_ = uselocale(c_);
    }
    ~CNumbersOnThisThread() {
        if (!c_) return;
        uselocale(before_);
        freelocale(c_);
    }
    CNumbersOnThisThread(const CNumbersOnThisThread&) = delete;
    CNumbersOnThisThread& operator=(const CNumbersOnThisThread&) = delete;

private:
    locale_t c_;
    locale_t before_{};
};

// Widths in characters, from the longest shown text.
double ColumnWidth(std::size_t chars) { return std::min(60.0, static_cast<double>(chars) * 1.1 + 2); }

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so "é", two bytes long,
// counts as one.
std::size_t CharCount(const std::string& s) {
    std::size_t n = 0;
    for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

uint32_t Colour(const Rgb& c) { return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; }

class Workbook {
public:
    explicit Workbook(const std::string& path) {
        lxw_workbook_options options{};
        // Rows go to the file as they are made: a long history needs no more memory than a short one.
        options.constant_memory = LXW_TRUE;
        book_ = workbook_new_opt(path.c_str(), &options);
        if (!book_) throw std::runtime_error("cannot create " + path);
    }
    // Reached with a book still open only when an exception skipped Close. The result is dropped
    // because a destructor must not throw.
    ~Workbook() {
        if (book_) workbook_close(book_);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    void Close(const std::string& path) {
        const lxw_error e = workbook_close(book_);
        // The library frees the book even when closing fails, so the pointer is cleared before the
        // throw; otherwise the destructor would close it a second time.
        book_ = nullptr;
        if (e != LXW_NO_ERROR) throw std::runtime_error("cannot write " + path + ": " + lxw_strerror(e));
    }

    lxw_worksheet* AddSheet(const std::string& wish) {
        lxw_worksheet* sheet = workbook_add_worksheet(book_, UniqueSheetName(wish, names_).c_str());
        if (!sheet) throw std::runtime_error("cannot add the sheet " + wish);
        ++sheets_;
        return sheet;
    }
    // The package's part of the sheet added last.
    std::string LastSheetPart() const { return "xl/worksheets/sheet" + std::to_string(sheets_) + ".xml"; }

    lxw_format* HeadingsFormat() { return Format("", true, std::nullopt); }
    lxw_format* Format(const std::string& number, bool bold, const std::optional<Rgb>& fill) {
        const auto key = std::make_tuple(number, bold, fill ? static_cast<int>(Colour(*fill)) : -1);
        if (const auto it = formats_.find(key); it != formats_.end()) return it->second;
        lxw_format* f = workbook_add_format(book_);
        if (!number.empty()) format_set_num_format(f, number.c_str());
        if (bold) format_set_bold(f);
        if (fill) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, Colour(*fill));
        }
        formats_.emplace(key, f);
        return f;
    }

private:
    lxw_workbook* book_ = nullptr;
    int sheets_ = 0;
    std::set<std::string> names_;
    std::map<std::tuple<std::string, bool, int>, lxw_format*> formats_;
};

void Check(lxw_error e) {
    if (e != LXW_NO_ERROR) throw std::runtime_error(lxw_strerror(e));
}

// The library numbers a format when it writes the first cell in it: the headings' (bold, no number
// format) takes its number where the library would write their row.
void NumberHeadingsFormat(Workbook& book) { lxw_format_get_xf_index(book.HeadingsFormat()); }

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// One sheet's rows, written beside the library. Its last row waits for the workbook's end: the
// library, which numbers formats as it writes their first cell, writes each sheet's last row then.
struct KeptSheet {
    std::string part;
    std::size_t headings = 0;
    std::unique_ptr<std::FILE, FileCloser> file;
    std::unique_ptr<XlsxRowsXml> xml;
    lxw_row_t lastRow = 0;
    ExportRow last;
    bool lastBold = false;
    bool hasLast = false;
};

void WriteRow(Workbook& book, lxw_worksheet* sheet, XlsxRowsXml* xml, lxw_row_t row, const ExportRow& cells,
              bool bold) {
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const ExportCell& cell = cells[c];
        const auto col = static_cast<lxw_col_t>(c);
        lxw_format* f = book.Format(NumberFormatOf(cell), bold, cell.fill);
        if (cell.kind == ExportCell::Kind::Empty) {
            if (bold || cell.fill) {
                if (xml) xml->Blank(row, col, lxw_format_get_xf_index(f));
                else Check(worksheet_write_blank(sheet, row, col, f));
            }
        } else if (cell.kind == ExportCell::Kind::Text) {
            if (xml) xml->Text(row, col, cell.text, lxw_format_get_xf_index(f));
            else Check(worksheet_write_string(sheet, row, col, cell.text.c_str(), f));
        } else {
            const bool time = cell.kind == ExportCell::Kind::TimeOfDay || cell.kind == ExportCell::Kind::Duration;
            const double value = time ? cell.value / 86400.0 : cell.value;
            if (xml) xml->Number(row, col, value, lxw_format_get_xf_index(f));
            else Check(worksheet_write_number(sheet, row, col, value, f));
        }
    }
}

struct SheetWriter {
    Workbook& book;
    const SheetTable& table;
    bool cellsByLibrary;
    std::deque<KeptSheet>& kept;
    lxw_worksheet* sheet = nullptr;
    lxw_row_t row = 0;
    std::vector<std::size_t> widths;
    KeptSheet* own = nullptr;  // the rows written beside the library, if they are

    void Start(const std::string& name) {
        Finish();
        sheet = book.AddSheet(name);
        row = 0;
        widths.assign(table.headings.size(), 0);
        lxw_format* bold = book.HeadingsFormat();
        for (std::size_t c = 0; c < table.headings.size(); ++c) {
            Check(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), table.headings[c].c_str(), bold));
            widths[c] = CharCount(table.headings[c]);
        }
        worksheet_freeze_panes(sheet, 1, 0);
        row = 1;
        if (cellsByLibrary) return;
        KeptSheet& k = kept.emplace_back();
        k.part = book.LastSheetPart();
        k.headings = table.headings.size();
        k.file.reset(std::tmpfile());
        if (!k.file) throw std::runtime_error("cannot create a temporary file for the rows of " + name);
        k.xml = std::make_unique<XlsxRowsXml>(k.file.get());
        own = &k;
    }

    // Takes the cells of `cells`, which holds some other row's on return.
    void Write(ExportRow& cells, bool bold) {
        if (cells.size() > widths.size()) widths.resize(cells.size(), 0);
        for (std::size_t c = 0; c < cells.size(); ++c)
            if (cells[c].kind != ExportCell::Kind::Empty) widths[c] = std::max(widths[c], CharCount(cells[c].text));
        if (!own) {
            WriteRow(book, sheet, nullptr, row++, cells, bold);
            return;
        }
        // A row of nothing the library writes is no row to it, nor its last.
        if (std::all_of(cells.begin(), cells.end(),
                        [bold](const ExportCell& c) { return c.kind == ExportCell::Kind::Empty && !bold && !c.fill; })) {
            ++row;
            return;
        }
        // The library writes the headings' row when the first row below them comes.
        if (!own->hasLast && !table.headings.empty()) NumberHeadingsFormat(book);
        if (own->hasLast) WriteRow(book, sheet, own->xml.get(), own->lastRow, own->last, own->lastBold);
        std::swap(own->last, cells);
        own->lastRow = row++;
        own->lastBold = bold;
        own->hasLast = true;
    }

    void Finish() {
        if (!sheet) return;
        for (std::size_t c = 0; c < widths.size(); ++c)
            Check(worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                       ColumnWidth(widths[c]), nullptr));
        sheet = nullptr;
        own = nullptr;
    }
};

// The sheets' last rows, in the order of the sheets, and each sheet's rows and used range.
std::map<std::string, SheetRows> FinishKept(Workbook& book, std::deque<KeptSheet>& kept) {
    std::map<std::string, SheetRows> rows;
    for (KeptSheet& k : kept) {
        if (k.hasLast) WriteRow(book, nullptr, k.xml.get(), k.lastRow, k.last, k.lastBold);
        else if (k.headings) NumberHeadingsFormat(book);
        k.xml->Finish();
        if (k.xml->Empty()) continue;
        char range[64];
        if (k.headings) {
            // The headings span the columns from the first; the rows may pass them.
            lxw_rowcol_to_range(range, 0, 0, k.xml->LastRow(),
                                std::max(static_cast<lxw_col_t>(k.headings - 1), k.xml->MaxCol()));
        } else {
            lxw_rowcol_to_range(range, k.xml->FirstRow(), k.xml->MinCol(), k.xml->LastRow(), k.xml->MaxCol());
        }
        rows[k.part] = SheetRows{k.file.get(), range};
    }
    return rows;
}

}  // namespace

void WriteXlsxWorkbook(const std::string& path, const std::vector<SheetTable>& tables, std::size_t rowsPerSheet,
                       bool cellsByLibrary) {
    // The library writes all but the rows, beside the file, and the package is then copied with them.
    const std::string parts = path + ".parts";
    struct RemoveParts {
        const std::string& path;
        ~RemoveParts() {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    } removeParts{parts};
    const CNumbersOnThisThread cNumbers;
    std::deque<KeptSheet> kept;
    Workbook book(parts);
    for (const SheetTable& table : tables) {
        SheetWriter writer{book, table, cellsByLibrary, kept, nullptr, 0, {}, nullptr};
        writer.Start(table.name);
        ExportRow cells;
        for (std::size_t i = 0, onSheet = 0, part = 1; i < table.rowCount; ++i, ++onSheet) {
            // A table longer than a sheet goes on in "<name> (2)" under the same headings.
            if (onSheet == rowsPerSheet) {
                writer.Start(table.name + " (" + std::to_string(++part) + ")");
                onSheet = 0;
            }
            cells.clear();
            table.row(i, cells);
            writer.Write(cells, i >= table.totalsFrom);
        }
        writer.Finish();
    }
    const std::map<std::string, SheetRows> rows = FinishKept(book, kept);
    book.Close(parts);
    CopyPackageWithRows(parts, path, rows);
}

}  // namespace jx
