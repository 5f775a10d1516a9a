/*
 * Builds number text by formatting the absolute value, splitting it at the point and rejoining the
 * parts with the dec and tho strings, which tests may change between calls; dates are read by a
 * strict pattern.
 */
#pragma once
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/locale.h"

namespace jx::test {

// A locale with chosen separators and dd/mm/yy dates.
class FakeLocale : public Locale {
public:
    FakeLocale(std::string decimal = ".", std::string thousands = ",") : dec(std::move(decimal)), tho(std::move(thousands)) {}
    std::string FormatNumber(double value, int decimals, bool grouping) override {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(value));
        std::string s = buf;
        std::string frac;
        if (const auto p = s.find('.'); p != std::string::npos) {
            frac = s.substr(p + 1);
            s = s.substr(0, p);
        }
        // Works from the right so earlier inserts don't shift later positions: 1234567 becomes
        // 1234,567 and then 1,234,567.
        if (grouping)
            for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(static_cast<std::size_t>(i), tho);
        if (!frac.empty()) s += dec + frac;
        return (value < 0 ? "-" : "") + s;
    }
    std::optional<CalendarDate> ParseDate(const std::string& text) override {
        int d = 0, m = 0, y = 0;
        char extra = 0;
        // The trailing %c catches leftover text: 1/2/20x gives four matches and is refused.
        if (std::sscanf(text.c_str(), "%d/%d/%d%c", &d, &m, &y, &extra) != 3) return std::nullopt;
        if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
        // Two-digit years split at 30: 29 becomes 2029, 30 becomes 1930.
        if (y < 100) y += y < 30 ? 2000 : 1900;
        return CalendarDate{y, m, d};
    }
    std::string dec, tho;
};

}  // namespace jx::test
