#pragma once
// Date and time as the meters store them: second, minute, hour, day, month, two-digit year.
#include <string>
#include <string_view>

#include "model/date_time.h"

namespace jx {

struct MeterStamp {
    int second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 0;

    // Six bytes from the start of `b`; missing bytes read as zero.
    static MeterStamp Read(std::string_view b);
    MeterDate Date() const;
    MeterTime Time() const;
    std::string DateText() const;       // dd/mm/yy
    std::string TimeText() const;       // hh:mm:ss
    std::string TimeOrderKey() const;   // 20yymmddhhmmss
};

// Meter texts are 8-bit; the model keeps UTF-8.
std::string MeterText(std::string_view bytes);
// Bytes up to the record's size; a shorter buffer is padded with zeros.
std::string PaddedRecord(std::string_view bytes, std::size_t size);

}  // namespace jx
