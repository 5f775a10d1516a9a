/*
 * Decodes dates and times sent as hexadecimal text and turns them into calendar values. CalcDate
 * and CalcTime fill the fields without range checks; ToDate and ToDateTime later bring odd values
 * into range. Dates do so by a trip through a day count, in which excess days and months simply
 * carry over.
 */
#include "model/date_time.h"

#include <cstdio>

namespace jx {
namespace {

// Yields 0 when fewer than two characters remain or either is not a hex digit, so bad input looks
// the same as a real zero.
int HexPair(const std::string& s, std::size_t pos) {
    if (pos + 2 > s.size()) return 0;
    int v = 0;
    for (std::size_t k = pos; k < pos + 2; ++k) {
        char c = s[k];
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return 0;
        v = v * 16 + d;
    }
    return v;
}

}  // namespace

std::string TwoDigits(long v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02ld", v);
    return buf;
}

// Counts days from 1970-01-01, which is day 0. The day is added linearly at the end, so 31 April
// comes out as 1 May.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Normalise the month first so that month 13 is January of the next year.
    y += (m - 1) >= 0 ? (m - 1) / 12 : -((12 - m) / 12);
    m = ((m - 1) % 12 + 12) % 12 + 1;
    // Years are counted from March, which puts the leap day at the very end and keeps the month
    // lengths before it regular.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + (d - 1);
}

CalendarDate CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365; otherwise the last days of a long span would
    // fall into the next year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp + (mp < 10 ? 3 : -9);
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

void MeterDate::CalcDate(const std::string& Data) {
    // Day and month come from the front, the year from the last pair: "1F0C18" gives 31, 12 and
    // 24.
    Day = static_cast<int16_t>(HexPair(Data, 0));
    Month = static_cast<int16_t>(HexPair(Data, 2));
    Year = static_cast<int16_t>(Data.size() >= 2 ? HexPair(Data, Data.size() - 2) : 0);
}

std::string MeterDate::FormDate() const {
    return TwoDigits(Day) + "/" + TwoDigits(Month) + "/" + TwoDigits(Year);
}

CalendarDate MeterDate::ToDate() const {
    int64_t y = Year;
    // Two-digit years pivot at 30: 29 becomes 2029 and 30 becomes 1930.
    if (y >= 0 && y < 100) y += (y < 30) ? 2000 : 1900;
    return CivilFromDays(DaysFromCivil(y, Month, Day));
}

void MeterTime::CalcTime(const std::string& Data) {
    Hour = HexPair(Data, 0);
    Minute = static_cast<int16_t>(Data.size() >= 2 ? HexPair(Data, Data.size() - 2) : 0);
}

std::string MeterTime::FormTime(bool bSeconds) const {
    std::string s = TwoDigits(Hour) + ":" + TwoDigits(Minute);
    if (bSeconds) s += ":" + TwoDigits(Second);
    return s;
}

TimeOfDay MeterTime::ToDateTime() const {
    // Wraps within one day without carrying into a date: 25:10:00 becomes 01:10:00, and a negative
    // total counts back from midnight.
    int64_t total = (static_cast<int64_t>(Hour) * 3600 + Minute * 60 + Second) % 86400;
    if (total < 0) total += 86400;
    return {static_cast<int>(total / 3600), static_cast<int>(total / 60 % 60), static_cast<int>(total % 60)};
}

}  // namespace jx
