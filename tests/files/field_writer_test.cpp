#include <charconv>
#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "files/field_writer.h"

using namespace jx;

namespace {

// Four decimals by the full conversion alone, without the sign of a value that rounds to zero:
// the bytes every save must keep writing.
std::string FullConversion(double v) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
    std::string s(buf, r.ptr);
    if (s.front() == '-' && s.find_first_of("123456789") == std::string::npos) s.erase(0, 1);
    return s;
}

std::string R4(double v) {
    std::string out;
    AppendR4(out, v);
    return out;
}

}  // namespace

TEST(FieldWriter, FourDecimalsAsTheFullConversionWritesThem) {
    const double cases[] = {0,        -0.0,     1,         -1,        0.00005,   -0.00004, 1.03125,
                            1.03135,  2.5e-5,   12.34565,  0.1,       123456.78905, 9.99995, -9.99995,
                            1e10 + 0.00005, 8.7654321e12, 1e15, -1e16, 4.9e-324, 12345.6789};
    for (double v : cases) EXPECT_EQ(R4(v), FullConversion(v)) << v;

    // Time-history magnitudes as meters give them, and exact binary halves at the fourth decimal.
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> magnitude(-2000, 2000);
    std::uniform_int_distribution<long long> tenThousandths(-99999999, 99999999);
    for (int k = 0; k < 300000; ++k) {
        const double v = k % 3 ? magnitude(rng) : (static_cast<double>(tenThousandths(rng)) + 0.5) / 10000.0;
        ASSERT_EQ(R4(v), FullConversion(v)) << v;
    }
}
