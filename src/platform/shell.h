#pragma once
#include <string>

namespace jx {

// What the program hands to the desktop: documents and addresses opened with the user's default
// application, as the "open" verb does. Neither call reports whether the application started.
class Shell {
public:
    virtual ~Shell() = default;
    // A web address, a "mailto:" address or a file path.
    virtual void ShellOpen(const std::string& target) = 0;
    // Whether some application is registered to open PDF documents.
    virtual bool PdfReaderRegistered() = 0;
};

}  // namespace jx
