#include "download/meter_stamp.h"

#include "download/byte_conversions.h"
#include "files/cp1252.h"

namespace jx {

MeterStamp MeterStamp::Read(std::string_view b) {
    return {ByteAt(b, 0), ByteAt(b, 1), ByteAt(b, 2), ByteAt(b, 3), ByteAt(b, 4), ByteAt(b, 5)};
}

MeterDate MeterStamp::Date() const {
    return {static_cast<int16_t>(day), static_cast<int16_t>(month), static_cast<int16_t>(year)};
}

MeterTime MeterStamp::Time() const {
    MeterTime t;
    t.Hour = hour;
    // A second byte of 60 or more is carried into the minutes: the same instant, and one the A(8)
    // file, which keeps hours and minutes only, gives back in the same order among its records.
    t.Minute = static_cast<int16_t>(minute + second / 60);
    t.Second = static_cast<int16_t>(second % 60);
    return t;
}

std::string MeterStamp::DateText() const { return TwoDigits(day) + "/" + TwoDigits(month) + "/" + TwoDigits(year); }

std::string MeterStamp::TimeText() const {
    return TwoDigits(hour) + ":" + TwoDigits(minute) + ":" + TwoDigits(second);
}

std::string MeterStamp::TimeOrderKey() const {
    return "20" + TwoDigits(year) + TwoDigits(month) + TwoDigits(day) + TwoDigits(hour) + TwoDigits(minute) +
           TwoDigits(second);
}

std::string MeterText(std::string_view bytes) { return Cp1252ToUtf8(bytes); }

std::string PaddedRecord(std::string_view bytes, std::size_t size) {
    std::string r(bytes.substr(0, std::min(bytes.size(), size)));
    r.resize(size, '\0');
    return r;
}

}  // namespace jx
