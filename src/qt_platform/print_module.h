#pragma once
// The printer adapter of the windowed program (Qt PrintSupport), in the module libJentrixPrint.so:
// loaded from the program's library folder on the first print or PDF export, so that Qt PrintSupport
// is not loaded and bound before the first window. jentrix-cli and the tests make QtPrinters
// themselves.
#include <QString>
#include <memory>
#include <string>

#include "platform/printer.h"

class QWidget;

namespace jx {

struct PrintModule {
    Printer* (*makeDialogPrinter)(QWidget* dialogParent) = nullptr;
    Printer* (*makePdfPrinter)(const QString* pdfPath) = nullptr;
};

// The module at `path`; all routines null, and the reason in `error`, when it cannot be loaded.
PrintModule LoadPrintModuleFrom(const std::string& path, std::string* error);

// A QtPrinter made by the module from the program's library folder (loaded once): one that asks
// for a printer over `dialogParent`, or one writing the PDF file `pdfPath`. Null, with the reason
// in `error`, when the module cannot be loaded.
std::unique_ptr<Printer> MakeDialogPrinter(QWidget* dialogParent, std::string* error);
std::unique_ptr<Printer> MakePdfPrinter(const QString& pdfPath, std::string* error);

}  // namespace jx
