/*
 * Hands out printers made by routines of a module that is loaded at the first request. Both Make
 * functions go through LoadPrintModule, whose static keeps the first result, so a failed load is
 * not tried again and its reason is given to every later caller.
 */
#include "qt_platform/print_module.h"

#include "qt_platform/charts_module.h"
#include "qt_platform/program_module.h"

namespace jx {

PrintModule LoadPrintModuleFrom(const std::string& path, std::string* error) {
    const auto r = LoadModuleRoutines(path, "printing",
                                      {"jx_print_dialog_printer", "jx_print_pdf_printer", "jx_print_use_charts"}, error);
    if (r.empty()) return {};
    PrintModule m;
    // The indexes follow the order of the names passed above. The casts are unchecked, so these
    // signatures must match the exported ones.
    m.makeDialogPrinter = reinterpret_cast<decltype(m.makeDialogPrinter)>(r[0]);
    m.makePdfPrinter = reinterpret_cast<decltype(m.makePdfPrinter)>(r[1]);
    // Pages' charts are drawn by the program's charts module, loaded when a page first has one.
    using UseCharts = void (*)(const ChartsModule* (*)(std::string*));
    reinterpret_cast<UseCharts>(r[2])(&LoadChartsModule);
    return m;
}

namespace {

const PrintModule* LoadPrintModule(std::string* error) {
    static const auto loaded = LoadProgramModule(LoadPrintModuleFrom, "libJentrixPrint.so");
    *error = loaded.error;
    // One pointer answers for all the routines, since LoadModuleRoutines returns every address or
    // none.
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
