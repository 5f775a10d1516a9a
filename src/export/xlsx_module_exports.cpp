// The one routine libJentrixXlsx.so exports: the workbook writer, for the windowed program, which
// loads the module by ui/xlsx_module.cpp on its first .xlsx export. What the writer throws
// is handed back whole, to be thrown again on the program's side as the error the user sees.
#include <exception>
#include <string>
#include <vector>

#include "export/xlsx_workbook.h"

extern "C" __attribute__((visibility("default"))) void jx_xlsx_write_workbook(
    const std::string* path, const std::vector<jx::SheetTable>* tables, std::size_t rowsPerSheet,
    bool cellsByLibrary, std::exception_ptr* failure) noexcept {
    try {
        jx::WriteXlsxWorkbook(*path, *tables, rowsPerSheet, cellsByLibrary);
    } catch (...) {
        *failure = std::current_exception();
    }
}
