/*
 * Computes positions for the home page, the summary frame and the splitter from sizes alone,
 * without touching a window.
 */
#include "shell/home_page_layout.h"

#include <algorithm>
#include <cmath>

namespace jx {

// The block is 7260 + 3300 = 10560 wide and 1930.5 + 1755 = 3685.5 high. A 12560 wide box gives
// left = 1000; a smaller box starts at 0.
std::vector<HomePageButton> HomePageLayout(double boxWidth, double boxHeight, Edition edition) {
    const double top = boxHeight >= 3685.5 ? (boxHeight - 3685.5) / 2 : 0;
    const double left = boxWidth >= 10560 ? std::nearbyint((boxWidth - 10560) / 2) : 0;
    const double row2 = top + 1930.5;
    std::vector<HomePageButton> out = {
        {"imgDownload", left, top}, {"imgOpenFile", left + 3630, top}, {"imgSettings", left + 7260, top}};
    const std::string products = ProfileOf(edition).productsPicture;
    if (products.empty()) {
        out.push_back({"imgManual", left + 3630, row2});
    } else {
        // Two buttons span 1815 to 8745, leaving 1815 on both sides; a lone one is centred at
        // 3630.
        out.push_back({"imgManual", left + 1815, row2});
        out.push_back({products, left + 5445, row2});
    }
    return out;
}

SummaryFrameLayout LayoutSummaryFrame(long frameWidth, long frameHeight, long scrollBarExtent, double unitsPerTwip) {
    auto units = [unitsPerTwip](double twips) { return std::lround(twips * unitsPerTwip); };
    SummaryFrameLayout out;
    out.pictureWidth = units(2300);
    out.pictureHeight = units(1700);
    const long right = frameWidth - scrollBarExtent, bottom = frameHeight - scrollBarExtent;
    // In twips, a frame 6000 wide with a bar of 255 gives min(3600, 3445) = 3445. A tiny frame
    // stops at 0.
    out.pictureLeft = std::max(0L, std::min(frameWidth - units(2400), right - out.pictureWidth));
    out.pictureTop = std::max(0L, std::min(frameHeight - units(1800), bottom - out.pictureHeight));
    out.textRightMargin = frameWidth - out.pictureLeft;
    return out;
}

double ClampSplitter(double x, double windowWidth) {
    // The inner max keeps the upper bound from falling below 500, which std::clamp does not allow.
    return std::clamp(x, 500.0, std::max(500.0, windowWidth - 500));
}

}  // namespace jx
