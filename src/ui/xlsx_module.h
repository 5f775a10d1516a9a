#pragma once
// The .xlsx writer of the windowed program, in the module libJentrixXlsx.so: loaded from the
// program's library folder on the first .xlsx export, so that libxlsxwriter, minizip and the
// OpenSSL libcrypto behind them are not loaded and bound before the first window. jentrix-cli and
// the tests link the writer itself.
#include <exception>
#include <string>
#include <vector>

#include "export/sheet_table.h"

namespace jx {

struct XlsxModule {
    void (*writeWorkbook)(const std::string* path, const std::vector<SheetTable>* tables, std::size_t rowsPerSheet,
                          bool cellsByLibrary, std::exception_ptr* failure) noexcept = nullptr;

    // As WriteXlsxWorkbook; what the writer throws in the module is thrown here.
    void WriteWorkbook(const std::string& path, const std::vector<SheetTable>& tables, std::size_t rowsPerSheet,
                       bool cellsByLibrary) const;
};

// The module at `path`; no routine, and the reason in `error`, when it cannot be loaded.
XlsxModule LoadXlsxModuleFrom(const std::string& path, std::string* error);
// The one from the program's library folder, loaded once; throws std::runtime_error with the reason
// when it cannot be (the first attempt's reason at every later call).
const XlsxModule& ProgramXlsxModule();

}  // namespace jx
