#pragma once
// AboutDialog without its window: which labels show what, where, for the running edition.
#include <string>
#include <vector>

#include "state/edition_context.h"

namespace jx {

struct TwipsRect {
    double left = 0, top = 0, width = 0, height = 0;
};

struct AboutLabel {
    std::string name;  // "appLabel", "addressLabel(3)", "webLabel(1)", ...
    std::string text;
    bool visible = true;
    bool bold = false;
    bool link = false;  // underlined, title-bar colour, clickable
    TwipsRect rect;
};

struct AboutBox {
    std::string caption;
    std::string windowIcon;  // artwork alias; "" keeps the program's icon
    std::string logoImage;   // artwork alias
    TwipsRect logo;
    TwipsRect rule;          // the grey line under the two title lines
    TwipsRect ok;
    double width = 5715;
    double height = 0;
    std::vector<AboutLabel> labels;

    const AboutLabel* Find(const std::string& name) const;
    AboutLabel* Find(const std::string& name);
};

AboutBox MakeAboutBox(const EditionContext& edition, int major, int minor, int revision);

// The web label's text: the address without a leading "http://" in any case.
std::string WithoutHttpScheme(const std::string& url);

// WebLabelClicked: labels 0 and 3 open their address, 1 and 2 a new mail to theirs.
std::string AboutWebTarget(int index, const std::string& labelText);

}  // namespace jx
