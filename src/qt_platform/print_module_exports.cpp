// The routines libJentrixPrint.so exports: printers made for the program, which loads the module by
// print_module.cpp on its first print or PDF export.
#include "qt_platform/charts_module.h"
#include "qt_platform/qt_printer.h"

namespace jx {
namespace {

const ChartsModule* (*programCharts)(std::string*) = nullptr;

}  // namespace

// The printer paints a page's chart through the program's own charts: loaded when first needed and
// once, whoever asks first.
const ChartsModule* LoadChartsModule(std::string* error) {
    if (programCharts) return programCharts(error);
    if (error) *error = "The printing module was not given the program's charts.";
    return nullptr;
}

}  // namespace jx

extern "C" {

__attribute__((visibility("default"))) void jx_print_use_charts(const jx::ChartsModule* (*loadCharts)(std::string*)) {
    jx::programCharts = loadCharts;
}

__attribute__((visibility("default"))) jx::Printer* jx_print_dialog_printer(QWidget* dialogParent) {
    return new jx::QtPrinter(dialogParent);
}

__attribute__((visibility("default"))) jx::Printer* jx_print_pdf_printer(const QString* pdfPath) {
    return new jx::QtPrinter(*pdfPath);
}

}
