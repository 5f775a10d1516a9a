#pragma once
#include <string>
#include <vector>

#include "app/edition_profile.h"

namespace jx {

struct HomePageButton {
    std::string key;  // normal picture; its highlighted twin is key + "2"
    double left = 0, top = 0;  // twips inside the home page box
};

constexpr double kHomeButtonWidth = 3300, kHomeButtonHeight = 1755;

// The picture buttons of the home page in a box of the given size (twips): two rows, centred when they fit.
std::vector<HomePageButton> HomePageLayout(double boxWidth, double boxHeight, Edition edition);

// The tool picture inside the summary frame and the text's right margin. Lengths are whole units of
// `unitsPerTwip` (1 for twips, the screen's pixels per twip for pixels). The picture keeps its place
// 1800 twips above the frame's bottom and 2400 twips left of its right edge, moved left and up just
// far enough to stay clear of the text box's scroll bars (`scrollBarExtent` thick); the text stops at
// the picture's left edge so no text lies under it.
struct SummaryFrameLayout {
    long pictureLeft = 0, pictureTop = 0, pictureWidth = 0, pictureHeight = 0;
    long textRightMargin = 0;  // from the frame's right edge to the picture's left edge, scroll bar or not
};
SummaryFrameLayout LayoutSummaryFrame(long frameWidth, long frameHeight, long scrollBarExtent, double unitsPerTwip);

// The vertical splitter stays 500 twips from either window edge.
double ClampSplitter(double x, double windowWidth);

}  // namespace jx
