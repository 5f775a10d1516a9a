#pragma once
// The two editing dialogs of the group menu, and today's date for the date prompts.
#include <optional>
#include <string>

#include "model/date_time.h"

namespace jx {

// What LogDetailsDialog shows and gives back.
struct LogDetails {
    std::string sRecord, sEmployee, sTool, sLocation;
    MeterDate dDate;
};

class EditDialogs {
public:
    virtual ~EditDialogs() = default;
    // ExposureDialog with its box set to `hhmm`; the box's text after OK, nullopt after Cancel.
    virtual std::optional<std::string> EditExposureTime(const std::string& hhmm) = 0;
    // LogDetailsDialog filled from `start`; the dialog's values after OK, nullopt after Cancel.
    virtual std::optional<LogDetails> EditLogInformation(const LogDetails& start) = 0;
    virtual CalendarDate Today() = 0;
};

}  // namespace jx
