#pragma once
#include "platform/locale.h"

namespace jx {

// The user's locale from QLocale::system().
class QtLocale : public Locale {
public:
    std::string FormatNumber(double value, int decimals, bool grouping) override;
    std::optional<CalendarDate> ParseDate(const std::string& text) override;
};

}  // namespace jx
