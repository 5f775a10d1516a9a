#pragma once
#include <cstdint>
#include <string>

namespace jx {

// A calendar date as the meters give it: two-digit year.
struct CalendarDate {
    int year = 0, month = 0, day = 0;  // full year, 1..12, 1..31
    bool operator==(const CalendarDate&) const = default;
};

struct TimeOfDay {
    int hour = 0, minute = 0, second = 0;
    bool operator==(const TimeOfDay&) const = default;
};

struct MeterDate {
    int16_t Day = 0, Month = 0, Year = 0;

    void Copy(const MeterDate& o) { *this = o; }
    // Six hex digits: day, month, year.
    void CalcDate(const std::string& Data);
    std::string FormDate() const;
    CalendarDate ToDate() const;
    bool operator==(const MeterDate&) const = default;
};

struct MeterTime {
    int32_t Hour = 0;
    int16_t Minute = 0, Second = 0, Hundredths = 0;

    void Copy(const MeterTime& o) { *this = o; }
    // Four hex digits: hour, minute.
    void CalcTime(const std::string& Data);
    std::string FormTime(bool bSeconds) const;
    TimeOfDay ToDateTime() const;
    bool operator==(const MeterTime&) const = default;
};

// Days from 1 Jan 1970 for a proleptic Gregorian date (month and day may overflow).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d);
CalendarDate CivilFromDays(int64_t z);
std::string TwoDigits(long v);

}  // namespace jx
