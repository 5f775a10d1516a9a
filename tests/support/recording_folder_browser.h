#pragma once
// A folder browser double: records each request and answers the next scripted folder.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/folder_browser.h"

namespace jx::test {

class RecordingFolderBrowser : public FolderBrowser {
public:
    std::optional<std::string> BrowseForFolder(const std::string& title, const std::string& start) override {
        titles.push_back(title);
        starts.push_back(start);
        if (answers.empty()) return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> titles, starts;
};

}  // namespace jx::test
