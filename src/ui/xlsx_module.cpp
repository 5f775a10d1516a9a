/*
 * Carries an .xlsx export across a module boundary: the routine is looked up by its exported name,
 * called through a function pointer, and a failure comes back as an exception_ptr that is rethrown
 * here.
 */
#include "ui/xlsx_module.h"

#include <stdexcept>

#include "qt_platform/program_module.h"

namespace jx {

void XlsxModule::WriteWorkbook(const std::string& path, const std::vector<SheetTable>& tables,
                               std::size_t rowsPerSheet, bool cellsByLibrary) const {
    std::exception_ptr failure;
    writeWorkbook(&path, &tables, rowsPerSheet, cellsByLibrary, &failure);
    if (failure) std::rethrow_exception(failure);
}

XlsxModule LoadXlsxModuleFrom(const std::string& path, std::string* error) {
    const auto r = LoadModuleRoutines(path, "spreadsheet", {"jx_xlsx_write_workbook"}, error);
    if (r.empty()) return {};
    XlsxModule m;
    // The cast is unchecked, so the exported routine's signature must match this field's exactly.
    m.writeWorkbook = reinterpret_cast<decltype(m.writeWorkbook)>(r[0]);
    return m;
}

const XlsxModule& ProgramXlsxModule() {
    static const auto loaded = LoadProgramModule(LoadXlsxModuleFrom, "libJentrixXlsx.so");
    if (!loaded.module.writeWorkbook) throw std::runtime_error(loaded.error);
    return loaded.module;
}

}  // namespace jx
