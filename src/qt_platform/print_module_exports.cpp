// The routines libJentrixPrint.so exports: printers made for the program, which loads the module by
// print_module.cpp on its first print or PDF export.
#include "qt_platform/qt_printer.h"

extern "C" {

__attribute__((visibility("default"))) jx::Printer* jx_print_dialog_printer(QWidget* dialogParent) {
    return new jx::QtPrinter(dialogParent);
}

__attribute__((visibility("default"))) jx::Printer* jx_print_pdf_printer(const QString* pdfPath) {
    return new jx::QtPrinter(*pdfPath);
}

}
