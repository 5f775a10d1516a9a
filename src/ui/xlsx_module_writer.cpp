// The windowed program's WriteXlsxWorkbook, linked in place of the writer itself: the writer in the
// module, loaded on the first call.
#include "export/xlsx_workbook.h"
#include "ui/xlsx_module.h"

namespace jx {

void WriteXlsxWorkbook(const std::string& path, const std::vector<SheetTable>& tables, std::size_t rowsPerSheet,
                       bool cellsByLibrary) {
    ProgramXlsxModule().WriteWorkbook(path, tables, rowsPerSheet, cellsByLibrary);
}

}  // namespace jx
