#pragma once
// The records of a linear log: header and result. Parsers check sizes first.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "download/meter_stamp.h"
#include "model/measurement_data.h"

namespace jx {

inline constexpr std::size_t kLinearHeaderBytes = 56;
inline constexpr int32_t kLinearBodyOffset = 52;
inline constexpr std::size_t kLinearResultBytes = 136;

struct LinearHeader {
    int32_t ReportedLength = 0, Version = 0, Model = 0, SerialNumber = 0, RangeCode = 0, IntegrationCode = 0;
    int32_t FilterCode = 0, MachineKind = 0, UnitsCode = 0;
    MeterStamp Start;
    int CalDay = 0, CalMonth = 0, CalYear = 0;
};

LinearHeader ParseLinearHeader(std::string_view bytes);
// Fills the result members of `rec` (end, period, values, overloads); missing bytes read as zero.
void ReadLinearResult(std::string_view bytes, MeasurementData& rec);
// Characters up to the first zero byte, trimmed.
std::string LinearLogName(std::string_view result);

int32_t ConvertIntegration(int32_t code);
// -1 for a code outside 0..3.
int16_t ConvertFilter(int32_t code);
// "User", "Bearing", "Machine", "Pump"; "" otherwise.
std::string MachineKindText(int32_t code);
// 123 gives "1.23", whatever the user's locale.
std::string LinearVersionText(int32_t versionTimes100);

}  // namespace jx
