#include <gtest/gtest.h>

#include "shell/home_page_layout.h"

using namespace jx;

TEST(HomePage, CentredWhenItFitsAndAtTheEdgeWhenNot) {
    const auto big = HomePageLayout(12560, 5685.5, Edition::Ravelle);
    ASSERT_EQ(big.size(), 5u);
    EXPECT_EQ(big[0].left, 1000);
    EXPECT_EQ(big[0].top, 1000);
    EXPECT_EQ(big[2].left, 8260);
    EXPECT_EQ(big[3].key, "imgManual");
    EXPECT_EQ(big[3].left, 2815);
    EXPECT_EQ(big[3].top, 2930.5);
    EXPECT_EQ(big[4].key, "imgProducts");

    const auto small = HomePageLayout(9000, 3000, Edition::Ostrik);
    EXPECT_EQ(small[0].left, 0);
    EXPECT_EQ(small[0].top, 0);
    EXPECT_EQ(small[4].key, "imgProductsOstrik");

    const auto corvale = HomePageLayout(10560, 3685.5, Edition::Corvale);
    ASSERT_EQ(corvale.size(), 4u);
    EXPECT_EQ(corvale[3].left, 3630);
}

TEST(HomePage, SplitterKeptFromEdges) {
    EXPECT_EQ(ClampSplitter(20000, 15000), 14500);
    EXPECT_EQ(ClampSplitter(100, 15000), 500);
    EXPECT_EQ(ClampSplitter(4000, 15000), 4000);
}

TEST(SummaryFrame, PictureKeepsItsPlaceButClearsTheScrollBars) {
    // In twips: 100 twips to spare at the right and bottom, so a thin bar leaves the rule's place alone.
    const auto roomy = LayoutSummaryFrame(12000, 2120, 60, 1);
    EXPECT_EQ(roomy.pictureLeft, 12000 - 2400);
    EXPECT_EQ(roomy.pictureTop, 2120 - 1800);
    EXPECT_EQ(roomy.pictureWidth, 2300);
    EXPECT_EQ(roomy.pictureHeight, 1700);
    EXPECT_EQ(roomy.textRightMargin, 2400);
    // A thicker bar pushes it left and up by the difference, and the text stops at its new left edge.
    const auto bars = LayoutSummaryFrame(12000, 2120, 255, 1);
    EXPECT_EQ(bars.pictureLeft + bars.pictureWidth, 12000 - 255);
    EXPECT_EQ(bars.pictureTop + bars.pictureHeight, 2120 - 255);
    EXPECT_EQ(bars.textRightMargin, 2300 + 255);
    // In pixels at 96 dpi; a frame narrower than the picture puts it at the left edge.
    const auto px = LayoutSummaryFrame(500, 141, 17, 96.0 / 1440);
    EXPECT_EQ(px.pictureWidth, 153);
    EXPECT_EQ(px.pictureLeft, 500 - 17 - 153);
    EXPECT_EQ(px.pictureTop, 141 - 17 - 113);
    const auto narrow = LayoutSummaryFrame(100, 80, 17, 96.0 / 1440);
    EXPECT_EQ(narrow.pictureLeft, 0);
    EXPECT_EQ(narrow.pictureTop, 0);
}
