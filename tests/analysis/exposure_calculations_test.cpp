/*
 * Checks the arithmetic behind exposure cells and the text it is shown as. The first tests call
 * the number formatters directly with values next to rounding edges; a sweep then compares
 * MeasurementValueShown with the number read back from FormatMeasurementValue's text. The rest
 * fill records through CellFixture and read cells whose expected values are worked out beside
 * them. Points totals build up in the shared view state as cells are read, so which cells a test
 * reads decides the total it finds.
 */
#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>
#include <stdexcept>

#include <gtest/gtest.h>

#include "analysis/cell_fixture.h"
#include "analysis/exposure_calculations.h"
#include "analysis/measurement_value_format.h"
#include "model/codes.h"

using namespace jx;
using jx::test::CellFixture;

TEST(FormatFixedNumber, RoundsGroupsAndSigns) {
    struct Case {
        double value;
        int decimals;
        bool grouping;
        const char* dec;
        const char* thou;
        const char* expected;
    };
    const Case cases[] = {
        {1234.567, 2, true, ".", ",", "1,234.57"},
        {0.125, 2, true, ".", ",", "0.13"},  // halves away from zero, as written in decimal
        {2.675, 2, true, ".", ",", "2.68"},
        {-0.001, 2, true, ".", ",", "0.00"},  // no "-0.00"
        {-1234.5, 0, true, ".", ",", "-1,235"},
        {0.999, 2, true, ".", ",", "1.00"},
        {999.995, 2, true, ".", ",", "1,000.00"},
        {0.005, 2, true, ".", ",", "0.01"},
        {0.0049, 2, true, ".", ",", "0.00"},
        {0, 0, true, ".", ",", "0"},
        {1234567.891, 2, true, ",", ".", "1.234.567,89"},
        {1234567.891, 2, false, ",", ".", "1234567,89"},
        {1e20, 0, true, ".", "\xC2\xA0", "100\xC2\xA0" "000\xC2\xA0" "000\xC2\xA0" "000\xC2\xA0" "000\xC2\xA0" "000\xC2\xA0" "000"},
        {0.5, 3, true, ".", ",", "0.500"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFixedNumber(c.value, c.decimals, c.grouping, c.dec, c.thou), c.expected) << c.value;
    // Neither NaN nor infinity has digits to print, so the formatter throws instead of returning a
    // text.
    EXPECT_THROW(FormatFixedNumber(std::nan(""), 2, true, ".", ","), std::domain_error);
    EXPECT_THROW(FormatFixedNumber(INFINITY, 2, true, ".", ","), std::domain_error);
}

TEST_F(CellFixture, FormatMeasurementValueConvertsLinearValues) {
    MakeGroup(false);
    struct Case {
        double value;
        int decimals, integration, unit;
        const char* instrument;
        const char* expected;
    };
    const Case cases[] = {
        {1.0, 2, 2, 1, "", "3.28"},     // ft/s²
        {1.0, 2, 2, 2, "", "0.10"},     // g
        {1.0, 2, 2, 3, "", "120.00"},   // dB re 1e-6
        {1.0, 2, 2, 4, "", "100.00"},   // dB re 1e-5
        {0.0, 2, 2, 3, "", "0.00"},     // log of zero
        {-1.0, 2, 2, 4, "", "0.00"},    // log of a negative number
        {1e-3, 2, 1, 3, "", "120.00"},  // velocity dB re 1e-9
        {1e-6, 2, 0, 4, "", "120.00"},  // displacement dB re 1e-12
        {0.5, 2, 1, 0, "Solvane KT4410H", "0.500"},
        {0.5, 2, 1, 0, "Torvix RV3320S", "0.500"},
        {0.5, 2, 1, 0, "Other meter", "500.000"},
        {0.5, 2, 1, 0, "SolvaneX", "500.000"},  // the word, not the letters
        {0.5, 2, 0, 1, "", "500.00"},           // only unit code 0 forces 3 decimals
        {1.5, 2, 1, 0, "", "1.500"},
        {1.0, 2, 3, 1, "", "1.00"},  // A(8) acceleration never converts
        {1234.567, 2, 2, 0, "", "1,234.57"},
        {101, 0, 2, 0, "", "101"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatMeasurementValue(CurrentNumberFormat(state), c.value, c.decimals, c.integration, c.unit,
                                         c.instrument), c.expected)
            << c.value << " integration " << c.integration << " unit " << c.unit << " " << c.instrument;

    state.edition.DecimalSeparator = ",";
    state.edition.ThousandsSeparator = ".";
    // CurrentNumberFormat is called again after the change, so that the new separators reach the
    // format.
    EXPECT_EQ(FormatMeasurementValue(CurrentNumberFormat(state), 1234.567, 2, 2, 0, ""), "1.234,57");
}

TEST_F(CellFixture, FormatMeasurementValueInA8GroupIsTwoPlainDecimals) {
    MakeGroup(true);
    const NumberFormat format = CurrentNumberFormat(state);
    EXPECT_TRUE(format.A8Group) << "the current group's family";
    // No grouping, and the caller's decimals, unit and instrument make no difference: 101 with 0
    // decimals still prints "101.00", and 1.0 with unit 1 stays "1.00" where a linear group gives
    // "3.28".
    EXPECT_EQ(FormatMeasurementValue(format, 1234.5, 2, 2, 0, ""), "1234.50");
    EXPECT_EQ(FormatMeasurementValue(format, 1.0, 2, 2, 1, ""), "1.00");
    EXPECT_EQ(FormatMeasurementValue(format, 101, 0, 2, 0, ""), "101.00");
    EXPECT_EQ(FormatMeasurementValue(format, 0.5, 2, 1, 0, "Other"), "0.50");
}

// A chart plots the shown text's number; taken without the text, it must be the same number.
TEST(MeasurementValueShown, IsTheNumberOfTheShownText) {
    std::vector<double> values = {0, -0.0, 2.675, 1.005, 0.125, -0.125, 0.004999, -0.004, 0.005, 999.995, 1234.5678,
                                  -98765.4321, 1e-9, 123456789.125, 4.35, 0.285, 1e10, 3e14, -7.5e-3};
    // A fixed seed makes a failure repeatable with the same standard library.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> exponent(-8, 13);
    for (int k = 0; k < 4000; ++k) {
        // Sizes spread evenly over 21 powers of ten, from 1e-8 to 1e13. Every third one is then
        // moved onto a half: 1.2344 becomes 1.234, then 1.2345. Odd k are made negative.
        double v = std::pow(10.0, exponent(rng));
        if (k % 3 == 0) v = std::round(v * 1000) / 1000 + 0.0005;  // halves of the last shown decimal
        values.push_back(k % 2 ? -v : v);
    }
    NumberFormat a8;
    a8.A8Group = true;
    NumberFormat linear;
    // 2 formats, 3 decimal counts, 3 integrations and 5 units make 90 combinations for each value,
    // 361,710 comparisons in all.
    for (const double v : values)
        for (const NumberFormat* format : {&a8, &linear})
            for (const int decimals : {0, 2, 3})
                for (const int integration : {kDisplacement, kVelocity, kAcceleration})
                    for (const int unit : {kMetric, kImperial, kG, kDbRe6, kDbRe5}) {
                        const std::string text =
                            FormatMeasurementValue(*format, v, decimals, integration, unit, "Other");
                        // from_chars stops at the first character that can't belong to a number,
                        // so "1,234.57" would read as 1 unless the commas went first.
                        std::string plain;
                        for (const char c : text)
                            if (c != ',') plain += c;
                        double expected = 0;
                        std::from_chars(plain.data(), plain.data() + plain.size(), expected);
                        const double shown = MeasurementValueShown(*format, v, decimals, integration, unit, "Other");
                        // Exact equality is meant: the chart's number has to be the double nearest
                        // to the shown decimal. ASSERT ends the test at the first mismatch.
                        ASSERT_EQ(shown, expected) << text << " from " << v;
                        // 0 and -0 compare equal, so the sign is checked apart.
                        ASSERT_EQ(std::signbit(shown), std::signbit(expected)) << text;
                    }
}

TEST_F(CellFixture, HandArmWorkedExamples) {
    // 3 · 1.443² = 6.2467, just under 2.5² = 6.25, so the points come to 99.948. The whole part
    // plus 1 is shown: 99 + 1 = 100 here, and 100 + 1 = 101 for record 2.
    auto& triple = AddLinear(1, 1.443, 1.443, 1.443);
    AddLinear(1, 2.5, 0, 0);
    // No exposure time at all, so both Ai(8) and the points are 0; the extra 1 is not added to a
    // zero.
    AddLinear(1, 2.5, 0, 0, 0, 0);
    AddLinear(1, 0.1, 0, 0);
    ExpectCells({
        {1, "Exposure Points", "100"},  // 99.948 -> 100
        {1, "Ai(8)", "2.50"},
        {1, "Max Dur(AV)(rms)", "08:00"},  // 8.0042 h: 0.25 min rounds to 0
        {1, "Vector Sum", "2.50"},
        {2, "Exposure Points", "101"},  // an exact 100 gains 1 as well
        {2, "Points [15m]", "4"},       // 3.125
        {2, "Points [1h]", "13"},       // 12.5
        {2, "Max Dur(AV)(rms)", "08:00"},
        {2, "Max Dur(LV)(rms)", ">24 hrs"},  // 32 h
        {3, "Ai(8)", "0.00"},
        {3, "Exposure Points", "0"},
        {4, "Max Dur(AV)(rms)", ">24 hrs"},  // 5000 h
    });
    // The record keeps the unrounded 2.4994 as a float, although the cell shows "2.50".
    EXPECT_FLOAT_EQ(triple.sHarm, static_cast<float>(std::sqrt(3 * 1.443 * 1.443)));
    // 100 + 101 + 0: only "Exposure Points" cells that were read count. Record 4's was not read,
    // and the [15m] and [1h] columns add nothing.
    EXPECT_EQ(state.view.GroupTotals.TotalPoints, 201);
}

TEST_F(CellFixture, DurationColumns) {
    auto& wbv = AddLinear(2, 0.2, 0.5, 0.1);
    // Equal to the action value for VDV, so (L / a)⁴ is 1 and the allowed time is the measured
    // time itself.
    wbv.ValueZ175 = 17.0;
    wbv.MeasurePeriod.Hour = 24;
    wbv.MeasurePeriod.Minute = 59;
    wbv.MeasurePeriod.Second = 42;  // 24.995 h: 59.7 min come to 60
    auto& single = AddLinear(3, 5, 5, 5);
    auto& custom = AddLinear(4, 0.5, 0.000005, 0);
    custom.ValueX175 = 9.1;
    custom.MeasurePeriod.Hour = 25;
    // Without a cut-off for tiny values, 8 · (0.5 / 0.001)² would be 2,000,000 h and show as ">24
    // hrs" instead of "00:00".
    AddLinear(2, 0.001, 0.0005, 0);
    ExpectCells({
        {1, "Max Dur(AV)(rms)", "08:00"},  // dominant 0.5 = action value
        {4, "Max Dur(AV)(rms)", "00:00"},  // at most 0.001
    });
    EXPECT_EQ(Cell("Max Dur(LV)(rms)", 1), ">24 hrs");  // 8 * (1.15 / 0.5)² = 42.3 h
    for (auto level : {LimitLevel::Action, LimitLevel::Limit})
        for (auto basis : {DurationBasis::Rms, DurationBasis::Vdv})
            EXPECT_EQ(MaxDurationText(state.ExposureLimits, single, level, basis), "00:00");  // single axis: no duration
    // VDV basis: measured time times (L / a)⁴.
    EXPECT_EQ(Cell("Max Dur(AV)(vdv)", 1, 0, 5), "25:00");
    EXPECT_EQ(Cell("Max Dur(AV)(vdv)", 3, 0, 5), ">24 hrs");
    EXPECT_EQ(MaxDurationText(state.ExposureLimits, custom, LimitLevel::Action, DurationBasis::Rms), "08:00");  // row 3: 0.50

    // The record is passed straight to MaxDurationText, so it doesn't matter that it joins the
    // linear group.
    auto& a8 = AddA8(2);
    a8.VDVDominantAxis = 17.0;
    a8.ElapsedTime = 150;  // 2.5 minutes: halves go to the even neighbour
    EXPECT_EQ(MaxDurationText(state.ExposureLimits, a8, LimitLevel::Action, DurationBasis::Vdv), "00:02");
    a8.ElapsedTime = 0;
    EXPECT_EQ(MaxDurationText(state.ExposureLimits, a8, LimitLevel::Action, DurationBasis::Vdv), "00:00");
}

// Figures worked out by hand from the exposure formulas, one record per line of reasoning.
TEST_F(CellFixture, HandWorkedFigures) {
    AddLinear(1, 3.0, 4.0, 0, 2, 30);  // vector sum 5, T = 2.5 h
    AddLinear(2, 0.2, 0.3, 0.6, 4, 0);
    auto& vdv = AddLinear(2, 0, 0, 0);  // 8 h of exposure, 2 h measured
    vdv.ValueZ175 = 10;
    vdv.MeasurePeriod.Hour = 2;
    auto& imp = AddLinear(1, 2.5, 0, 0);
    // Unit 1 changes what is shown, not what is stored: 2.5 prints as 8.20, and with 8 h of
    // exposure Ai(8) is the same.
    imp.Units = 1;
    ExpectCells({
        {1, "Ai(8)", "2.80"},             // 5 · √(2.5 / 8) = 2.7951
        {1, "Exposure Points", "126"},    // (5 / 2.5)² · 2.5 / 8 · 100 = 125 exactly
        {1, "Points [15m]", "13"},        // 4 · 0.25 / 8 · 100 = 12.5
        {1, "Points [1h]", "51"},         // 50
        {1, "Max Dur(AV)(rms)", "02:00"}, // 8 · (2.5 / 5)²
        {1, "Max Dur(LV)(rms)", "08:00"}, // 8 · (5 / 5)²
        {2, "Ai(8)", "0.42"},             // dominant 0.6 · √(4 / 8) = 0.4243
        {2, "Exposure Points", "73"},     // (0.6 / 0.5)² · 4 / 8 · 100 = 72
        {2, "Max Dur(AV)(rms)", "05:33"}, // 8 · (0.5 / 0.6)² = 5.5556 h
        {2, "Max Dur(LV)(rms)", ">24 hrs"}, // 8 · (1.15 / 0.6)² = 29.39 h
        {4, "X", "8.20"},                 // 2.5 · 3.280839895
        {4, "Ai(8)", "8.20"},
    });
    EXPECT_EQ(Cell("Shift VDV", 3, 0, 5), "14.14");         // 10 · (8 h / 2 h)^0.25
    EXPECT_EQ(Cell("Max Dur(AV)(vdv)", 3, 0, 5), "16:42");  // 2 h · 17⁴ / 10⁴ = 16.7042 h
    EXPECT_EQ(FormatMeasurementValue(CurrentNumberFormat(state), 2.5, 2, 2, 2, ""), "0.25");    // 2.5 / 9.807
    EXPECT_EQ(FormatMeasurementValue(CurrentNumberFormat(state), 2.5, 2, 2, 3, ""), "127.96");  // 20 · log10(2.5e6)

    // The new group becomes current, so Cell's default record 1 is now the A(8) record below.
    MakeGroup(true);
    auto& a8 = AddA8(2);
    a8.DominantAxis = 0.6;
    a8.VDVDominantAxis = 10;
    // A(8) records keep these times in seconds, where linear records keep hours and minutes.
    a8.ExposureTime = 4 * 3600;
    a8.ElapsedTime = 2 * 3600;
    EXPECT_EQ(Cell("Ai(8)"), "0.42");
    EXPECT_EQ(Cell("Exposure Points"), "73.00");                  // dominant axis: 72 -> 73
    EXPECT_EQ(Cell("Shift VDV", 1, 0, 5), "11.89");               // 10 · 2^0.25 = 11.892
    EXPECT_EQ(Cell("Max Dur(LV)(vdv)", 1, 0, 5), "16:42");        // both WBV VDV values are 17
}
