#pragma once
#include <optional>
#include <string>

#include "model/date_time.h"

namespace jx {

// The user's locale: number and date notation.
class Locale {
public:
    virtual ~Locale() = default;
    // value with `decimals` decimals, thousands grouping when `grouping`; UTF-8.
    virtual std::string FormatNumber(double value, int decimals, bool grouping) = 0;
    // A date written in the user's short date notation (or dd/mm/yy); nullopt when it is none.
    virtual std::optional<CalendarDate> ParseDate(const std::string& text) = 0;
};

}  // namespace jx
