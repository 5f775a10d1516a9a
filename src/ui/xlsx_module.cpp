#include "ui/xlsx_module.h"

#include <QDir>
#include <QLibrary>
#include <stdexcept>

#include "qt_platform/program_folders.h"

namespace jx {

void XlsxModule::WriteWorkbook(const std::string& path, const std::vector<SheetTable>& tables,
                               std::size_t rowsPerSheet, bool cellsByLibrary) const {
    std::exception_ptr failure;
    writeWorkbook(&path, &tables, rowsPerSheet, cellsByLibrary, &failure);
    if (failure) std::rethrow_exception(failure);
}

XlsxModule LoadXlsxModuleFrom(const std::string& path, std::string* error) {
    QLibrary library(QString::fromStdString(path));
    if (!library.load()) {
        *error = "the spreadsheet module could not be loaded: " + library.errorString().toStdString();
        return {};
    }
    XlsxModule m;
    m.writeWorkbook = reinterpret_cast<decltype(m.writeWorkbook)>(library.resolve("jx_xlsx_write_workbook"));
    if (!m.writeWorkbook) {
        *error = "the spreadsheet module " + path + " lacks its routine";
        return {};
    }
    error->clear();
    return m;
}

const XlsxModule& ProgramXlsxModule() {
    struct Loaded {
        XlsxModule module;
        std::string error;
    };
    static const Loaded loaded = [] {
        Loaded l;
        const QString path = QDir(QString::fromStdString(ProgramLibraryFolder())).filePath("libJentrixXlsx.so");
        l.module = LoadXlsxModuleFrom(path.toStdString(), &l.error);
        return l;
    }();
    if (!loaded.module.writeWorkbook) throw std::runtime_error(loaded.error);
    return loaded.module;
}

}  // namespace jx
