#pragma once
// Shell and help-window doubles that record what the program asked them to open.
#include <set>
#include <string>
#include <vector>

#include "platform/help_viewer.h"
#include "platform/shell.h"

namespace jx::test {

class RecordingShell : public Shell {
public:
    void ShellOpen(const std::string& target) override { opened.push_back(target); }
    bool PdfReaderRegistered() override { return pdfReader; }
    bool pdfReader = true;
    std::vector<std::string> opened;
};

class RecordingHelpViewer : public HelpViewer {
public:
    bool ShowContents(const std::string& page) override {
        shown.push_back(page);
        return present.count(page) > 0;
    }
    std::set<std::string> present;  // the contents pages that exist
    std::vector<std::string> shown;
};

}  // namespace jx::test
