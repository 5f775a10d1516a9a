#pragma once
// Tables as an .xlsx workbook, one sheet each (more where a table passes a sheet's rows).
#include <string>
#include <vector>

#include "export/sheet_table.h"

namespace jx {

// Data rows a sheet holds below its heading row.
inline constexpr std::size_t kXlsxRowsPerSheet = 1048575;

// Writes `tables` to the file `path` (created or overwritten; the library's parts are made beside
// it in `path`.parts first). Numbers are numbers with their shown decimals as the number format,
// dates dd/mm/yy, times and durations time values, headings bold and frozen, widths from the
// content. Throws std::runtime_error on failure.
// `cellsByLibrary`: every cell through libxlsxwriter's own calls, as the rows written faster
// beside it must come out.
void WriteXlsxWorkbook(const std::string& path, const std::vector<SheetTable>& tables,
                       std::size_t rowsPerSheet = kXlsxRowsPerSheet, bool cellsByLibrary = false);

}  // namespace jx
