#pragma once
#include <QUrl>

#include "platform/shell.h"

namespace jx {

// Hands targets to the desktop (QDesktopServices, so xdg-open and the user's defaults); no
// command line is ever built from a target.
class QtShell : public Shell {
public:
    void ShellOpen(const std::string& target) override;
    // A default application for application/pdf, as `xdg-mime query default application/pdf` reports it.
    bool PdfReaderRegistered() override;
};

// "mailto:" and "scheme://" targets as they are, an absolute path as a file, anything else as an
// address typed by a user ("www.example.com" is a web address).
QUrl ShellTargetUrl(const QString& target);

}  // namespace jx
