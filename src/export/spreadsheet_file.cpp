/*
 * Writes tables in the format the file name asks for. All the bytes are made in memory first, a
 * workbook by way of a temporary file, and only then is the target replaced. A failure while the
 * content is made therefore happens before the target is touched. Errors leave as exceptions, with
 * the FileSystem's codes turned into them.
 */
#include "export/spreadsheet_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "export/xlsx_workbook.h"
#include "files/data_file_io.h"
#include "platform/file_system.h"

namespace jx {
namespace {

bool EndsWithNoCase(const std::string& s, const std::string& end) {
    // The length test must come first: std::equal walks as many characters of s as `end` has. The
    // reversed iterators compare from the last character back.
    return s.size() >= end.size() && std::equal(end.rbegin(), end.rend(), s.rbegin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// Zero means success; other codes are taken as errno values.
void Checked(int error, const std::string& what) {
    if (error) throw std::system_error(error, std::generic_category(), what);
}

// The workbook in a new file of the temporary folder, its bytes read back; the library writes by
// name, and the bytes then go through the one safe save the data files use.
std::string XlsxBytes(FileSystem& files, const std::vector<SheetTable>& tables) {
    // This name is handed to CreateBeside and NameTemporary; the workbook itself goes to the name
    // in `temp`.
    const std::string beside = (std::filesystem::temp_directory_path() / "jentrix-export.xlsx").string();
    FileSystem::Handle handle = -1;
    std::string temp;
    Checked(files.CreateBeside(beside, handle, temp), "cannot create a temporary file");
    const int named = files.NameTemporary(handle, beside, temp);
    // Closed before the result is checked, so a failed naming leaves no open handle, and before
    // the workbook library opens the file by name.
    files.Close(handle);
    Checked(named, "cannot create a temporary file");
    std::string bytes;
    try {
        WriteXlsxWorkbook(temp, tables);
        Checked(files.ReadWhole(temp, bytes), "cannot read back " + temp);
    } catch (...) {
        // The temporary file is removed on failure as well as after a good read.
        files.Remove(temp);
        throw;
    }
    files.Remove(temp);
    return bytes;
}

}  // namespace

SpreadsheetFormat SpreadsheetFormatOf(const std::string& path) {
    if (EndsWithNoCase(path, ".xlsx")) return SpreadsheetFormat::Xlsx;
    if (EndsWithNoCase(path, ".csv")) return SpreadsheetFormat::Csv;
    return SpreadsheetFormat::None;
}

void WriteSpreadsheet(FileSystem& files, const std::string& path, const std::vector<SheetTable>& tables,
                      const CsvStyle& csv) {
    const SpreadsheetFormat format = SpreadsheetFormatOf(path);
    if (format == SpreadsheetFormat::None) throw std::invalid_argument("the file name must end in .xlsx or .csv");
    // Refused before any bytes are made. An empty list is refused too, so front() below has a
    // table.
    if (format == SpreadsheetFormat::Csv && tables.size() != 1)
        throw std::invalid_argument("a .csv file holds one table; this export has " + std::to_string(tables.size()) +
                                    " sheets: choose .xlsx");
    const std::string bytes = format == SpreadsheetFormat::Csv ? CsvText(tables.front(), csv) : XlsxBytes(files, tables);
    WriteFileReplacing(files, path, bytes);
}

}  // namespace jx
