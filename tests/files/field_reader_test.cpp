/*
 * Checks NumberRule three ways: against a table of hand-picked fields, against a plain
 * std::from_chars conversion on random decimals, and on a number too large for a double. The
 * random test builds each text digit by digit and hands the same string to both readers. Results
 * must match exactly, with no tolerance.
 */
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "files/field_reader.h"

using namespace jx;

namespace {

// The number rule by the full conversion alone: what every reading must keep giving.
double FullConversion(const std::string& number) {
    std::string_view s = number;
    const bool negative = !s.empty() && s.front() == '-';
    // from_chars accepts a minus but no leading plus, so the sign is taken off here and put back
    // at the return, where negating 0 gives -0.0.
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    double v = 0;
    // The fixed format stops at an exponent, so "1e5" gives 1. The error code is dropped: without
    // digits v stays 0.
    std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    return negative ? -v : v;
}

}  // namespace

TEST(NumberRule, ReadsTheLeadingNumberOfAField) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"0", 0},          {"  12.5", 12.5},     {"\t-3", -3},        {"+4.25", 4.25},
        {"7abc", 7},       {"1.5.2", 1.5},       {"abc", 0},          {"", 0},
        {"-", 0},          {".", 0},             {".5", 0.5},         {"5.", 5},
        {"1e5", 1},        {"0.1", 0.1},         {"2.675", 2.675},    {"-0.0001", -0.0001},
        {"123456789012345", 123456789012345.0},  {"1234567890123456", 1234567890123456.0},
        {"0.000000000000001", 1e-15},            {"99999999999999999999.5", 99999999999999999999.5},
        {"1.23456789012345678", 1.23456789012345678},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberRule(c.text), c.value) << '"' << c.text << '"';
    // Needs signbit because -0.0 == 0.0, so EXPECT_EQ cannot tell them apart.
    EXPECT_TRUE(std::signbit(NumberRule("-0.00"))) << "a negative zero stays negative";
}

TEST(NumberRule, EveryPlainDecimalReadsAsTheFullConversionDoes) {
    // Values as the writer puts them (four decimals) and as meters and other tools do (any number
    // of digits up to and beyond the fast path's fifteen).
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int> width(1, 18), decimals(0, 9), sign(0, 3);
    std::uniform_int_distribution<int> digit(0, 9);
    for (int k = 0; k < 200000; ++k) {
        std::string text = sign(rng) == 0 ? "-" : "";
        // Odd rounds get four decimals, even ones 0 to 9, so a text has 1 to 27 digits.
        const int whole = width(rng), frac = k % 2 ? 4 : decimals(rng);
        for (int i = 0; i < whole; ++i) text += static_cast<char>('0' + digit(rng));
        if (frac) {
            text += '.';
            for (int i = 0; i < frac; ++i) text += static_cast<char>('0' + digit(rng));
        }
        const double got = NumberRule(text), want = FullConversion(text);
        ASSERT_EQ(got, want) << text;
        ASSERT_EQ(std::signbit(got), std::signbit(want)) << text;
    }
}

TEST(NumberRule, ANumberBeyondTheDoublesRangeEndsTheRead) {
    // 400 nines is about 1e400, while a double ends near 1.8e308.
    EXPECT_THROW(NumberRule(std::string(400, '9')), FieldReadError);
}
