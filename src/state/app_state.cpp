/*
 * Builds a time stamp text from the local clock.
 */
#include "state/app_state.h"

#include <ctime>

#include "model/date_time.h"

namespace jx {

// tm_mon counts from 0 and tm_year from 1900, so 2024 is 124 and gives "24". Calls within one
// second return equal texts.
std::string MakeFileId() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return TwoDigits(tm.tm_mday) + "/" + TwoDigits(tm.tm_mon + 1) + "/" + TwoDigits(tm.tm_year % 100) + " " +
           TwoDigits(tm.tm_hour) + ":" + TwoDigits(tm.tm_min) + ":" + TwoDigits(tm.tm_sec);
}

}  // namespace jx
