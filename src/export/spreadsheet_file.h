#pragma once
// A spreadsheet file written as safely as a data file is saved: complete, or the earlier file kept.
#include <string>
#include <vector>

#include "export/csv_table.h"
#include "export/sheet_table.h"

namespace jx {

class FileSystem;

enum class SpreadsheetFormat { None, Xlsx, Csv };
// From the name's extension, without regard to case.
SpreadsheetFormat SpreadsheetFormatOf(const std::string& path);

// Writes `tables` to `path` in the format of its extension. Throws std::invalid_argument for an
// extension that is neither .xlsx nor .csv, or for several tables in a .csv; std::system_error or
// std::runtime_error when the file cannot be written, the earlier file then left as it was.
void WriteSpreadsheet(FileSystem& files, const std::string& path, const std::vector<SheetTable>& tables,
                      const CsvStyle& csv = {});

}  // namespace jx
