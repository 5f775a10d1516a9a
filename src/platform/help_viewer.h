#pragma once
#include <string>

namespace jx {

// The program's help window.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Shows the help set whose contents page is `contentsPage`; false when that page is not there.
    virtual bool ShowContents(const std::string& contentsPage) = 0;
};

}  // namespace jx
