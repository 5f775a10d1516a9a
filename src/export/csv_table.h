#pragma once
// One table as RFC 4180 text: UTF-8, one heading row, CR LF line ends.
#include <string>

#include "export/sheet_table.h"

namespace jx {

struct CsvStyle {
    char separator = ',';
    std::string decimal = ".";
};
// The user's numbers: "," decimals need ";" between cells.
CsvStyle CsvStyleFor(const std::string& decimalSeparator);

// Numbers in `style`'s decimals without grouping, dates ISO (2025-03-14), times and durations and
// texts as shown, but a text beginning with "=", "+", "-", "@", a tab or a CR gets a leading "'"
// so that no spreadsheet takes it for a formula; a cell with the separator, a quote or a line
// break is quoted.
std::string CsvText(const SheetTable& table, const CsvStyle& style);

}  // namespace jx
