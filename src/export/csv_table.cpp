/*
 * Turns a table into one text, pulling its rows one at a time through the table's row function.
 * Each cell first becomes text by its kind, and quoting comes last, because whether a cell needs
 * quotes depends on the style's separator.
 */
#include "export/csv_table.h"

#include <cmath>
#include <string_view>

#include "analysis/measurement_value_format.h"
#include "model/date_time.h"

namespace jx {
namespace {

// Inner quotes are doubled: 5" pipe is written as "5"" pipe".
void AppendField(std::string& out, const std::string& field, char separator) {
    if (field.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

std::string IsoDate(double serial) {
    // The serial counts days from 30 December 1899, so 45730 gives 2025-03-14.
    const CalendarDate d = CivilFromDays(static_cast<int64_t>(std::llround(serial)) + DaysFromCivil(1899, 12, 30));
    return std::to_string(d.year) + "-" + TwoDigits(d.month) + "-" + TwoDigits(d.day);
}

std::string FieldText(const ExportCell& cell, const CsvStyle& style) {
    switch (cell.kind) {
        case ExportCell::Kind::Number: return FormatFixedNumber(cell.value, cell.decimals, false, style.decimal, "");
        case ExportCell::Kind::Date: return IsoDate(cell.value);
        case ExportCell::Kind::Text:
            // A note from a data file must not become a formula where a spreadsheet opens the file.
            if (!cell.text.empty() && std::string_view("=+-@\t\r").find(cell.text.front()) != std::string_view::npos)
                return "'" + cell.text;
            return cell.text;
        default: return cell.text;
    }
}

}  // namespace

CsvStyle CsvStyleFor(const std::string& decimalSeparator) {
    // With "," decimals and "," separators a number such as 1,5 would need quotes; ";" avoids
    // that.
    if (decimalSeparator == ",") return {';', ","};
    return {};
}

std::string CsvText(const SheetTable& table, const CsvStyle& style) {
    // The byte order mark lets a spreadsheet program know the text is UTF-8.
    std::string out = "\xEF\xBB\xBF";
    for (std::size_t c = 0; c < table.headings.size(); ++c) {
        if (c) out += style.separator;
        AppendField(out, table.headings[c], style.separator);
    }
    out += "\r\n";
    ExportRow cells;
    for (std::size_t i = 0; i < table.rowCount; ++i) {
        // A row function may append instead of assign, as the history table's does; without this
        // the second row would begin with the first row's cells.
        cells.clear();
        table.row(i, cells);
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (c) out += style.separator;
            AppendField(out, FieldText(cells[c], style), style.separator);
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace jx
