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
