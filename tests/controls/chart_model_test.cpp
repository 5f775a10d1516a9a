// The chart control's data: single-precision readings as the figures written, label spacing and
// the data as copied text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "controls/chart_model.h"

namespace jx {
namespace {

// The expected double is the one nearest to the shortest decimal that still identifies the float.
// Widening 12.3456f gives about 12.3456001, so the comparison has to be exact.
TEST(ChartModel, AReadingIsTheDoubleOfTheFigureWritten) {
    const struct {
        float reading;
        double shown;
    } cases[] = {
        {12.3456f, 12.3456}, {0.1f, 0.1},  {-3.7f, -3.7},     {1e-7f, 1e-7},
        {16777216.f, 16777216.0}, {3.4028235e38f, 3.4028235e38}, {0.f, 0.0},
    };
    for (const auto& c : cases) EXPECT_EQ(ShortestDouble(c.reading), c.shown) << c.reading;
    EXPECT_NE(static_cast<double>(12.3456f), 12.3456) << "a plain widening would show the binary tail";
    // EXPECT_EQ treats 0.0 and -0.0 as equal, so only signbit can show that the sign is kept.
    EXPECT_TRUE(std::signbit(ShortestDouble(-0.f)));

    for (const float none : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity()})
        EXPECT_EQ(ShortestDouble(none), 0.0) << none;
}

TEST(ChartModel, SpacingRoundsHalvesToEvenAndIsNeverBelowOne) {
    // 25/10 is 2.5 and goes to 2, while 35/10 is 3.5 and goes to 4. 5/10 is 0.5, which rounds to 0
    // and is then raised to 1.
    const struct {
        int count, divisor, spacing;
    } cases[] = {
        {25, 10, 2}, {35, 10, 4}, {15, 10, 2}, {24, 10, 2}, {26, 10, 3},
        {200, 10, 20}, {501, 50, 10}, {5, 10, 1}, {4, 10, 1}, {0, 10, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(ChartSpacing(c.count, c.divisor), c.spacing) << c.count << "/" << c.divisor;
}

TEST(ChartModel, DataTextHasAHeadingLineAndOneLinePerRow) {
    ChartModel chart;
    chart.rowLabels = {"08:00 01/02/19", "09:00 01/02/19"};
    // Y has one value for two rows. Its tab is still written in the second, and no line break
    // follows the last row.
    chart.series = {{"X", kRed, {ShortestDouble(12.3456f), 2}}, {"Y", std::nullopt, {-0.5}}};
    EXPECT_EQ(chart.DataText(), "\tX\tY\r\n08:00 01/02/19\t12.3456\t-0.5\r\n09:00 01/02/19\t2\t")
        << "a series short of a row leaves its cell empty";
    EXPECT_EQ(ChartModel{}.DataText(), "");

    chart.revision = 7;
    chart.Clear();
    EXPECT_EQ(chart.revision, 8) << "a cleared chart is still drawn again";
    // Clear counts the revision up, so it is set back by hand before the comparison with a new
    // chart.
    chart.revision = 0;
    EXPECT_EQ(chart, ChartModel{});
}

}  // namespace
}  // namespace jx
