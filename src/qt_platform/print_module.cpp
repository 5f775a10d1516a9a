#include "qt_platform/print_module.h"

#include <QDir>
#include <QLibrary>

#include "qt_platform/charts_module.h"
#include "qt_platform/program_folders.h"

namespace jx {

PrintModule LoadPrintModuleFrom(const std::string& path, std::string* error) {
    QLibrary library(QString::fromStdString(path));
    if (!library.load()) {
        *error = "The printing module could not be loaded: " + library.errorString().toStdString();
        return {};
    }
    PrintModule m;
    m.makeDialogPrinter = reinterpret_cast<decltype(m.makeDialogPrinter)>(library.resolve("jx_print_dialog_printer"));
    m.makePdfPrinter = reinterpret_cast<decltype(m.makePdfPrinter)>(library.resolve("jx_print_pdf_printer"));
    using UseCharts = void (*)(const ChartsModule* (*)(std::string*));
    const auto useCharts = reinterpret_cast<UseCharts>(library.resolve("jx_print_use_charts"));
    if (!m.makeDialogPrinter || !m.makePdfPrinter || !useCharts) {
        *error = "The printing module " + path + " lacks its routines.";
        return {};
    }
    // Pages' charts are drawn by the program's charts module, loaded when a page first has one.
    useCharts(&LoadChartsModule);
    error->clear();
    return m;
}

namespace {

const PrintModule* LoadPrintModule(std::string* error) {
    struct Loaded {
        PrintModule module;
        std::string error;
    };
    static const Loaded loaded = [] {
        Loaded l;
        const QString path = QDir(QString::fromStdString(ProgramLibraryFolder())).filePath("libJentrixPrint.so");
        l.module = LoadPrintModuleFrom(path.toStdString(), &l.error);
        return l;
    }();
    *error = loaded.error;
    return loaded.module.makeDialogPrinter ? &loaded.module : nullptr;
}

}  // namespace

std::unique_ptr<Printer> MakeDialogPrinter(QWidget* dialogParent, std::string* error) {
    const PrintModule* module = LoadPrintModule(error);
    return module ? std::unique_ptr<Printer>(module->makeDialogPrinter(dialogParent)) : nullptr;
}

std::unique_ptr<Printer> MakePdfPrinter(const QString& pdfPath, std::string* error) {
    const PrintModule* module = LoadPrintModule(error);
    return module ? std::unique_ptr<Printer>(module->makePdfPrinter(&pdfPath)) : nullptr;
}

}  // namespace jx
