#pragma once
// The records of an A(8) log: header, time-history samples and footer. Parsers check sizes first.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "download/meter_stamp.h"
#include "model/measurement_data.h"

namespace jx {

inline constexpr std::size_t kA8HeaderBytes = 156;
inline constexpr int32_t kA8BodyOffset = 152;
inline constexpr std::size_t kA8SampleBytes = 144;
inline constexpr std::size_t kA8FooterBytes = 220;

struct A8Header {
    int32_t ReportedLength = 0, HeaderVersion = 0, Model = 0, SerialNumber = 0, RangeCode = 0, UnitsCode = 0;
    int32_t Language = 0, EnableTimeInterval = 0, Interval = 0, Mode = 0, Sensitivity = 0;
    std::array<int32_t, 3> Axis{};
    std::array<double, 3> Scaling{};
    int32_t EnableVectorSum = 0, EnableDominantAxis = 0, EnableExposurePoints = 0, EnableVDV = 0,
            EnableCrestFactor = 0;
    double ActionValue = 0, LimitValue = 0, VDVActionValue = 0, VDVlimitValue = 0;
    MeterStamp Start, FactoryCal, UserCal;
    int32_t BandPass = 0;
};

// Missing bytes read as zero. The Zeph² override of the mode is applied here, before anyone reads it.
A8Header ParseA8Header(std::string_view bytes);
A8HistorySample ParseA8Sample(std::string_view bytes);
// Fills the footer members of `rec`; missing bytes read as zero.
void ReadA8Footer(std::string_view bytes, A8MeasurementData& rec);
// The trimmed sixteen FileName characters of a footer.
std::string A8FooterFileName(std::string_view footer);

struct A8Body {
    bool lengthFault = false;  // time-interval logging off and neither 220 nor 364 bytes (nor shorter)
    int sampleCount = 1;       // 1 when the log has no samples
    std::vector<std::string_view> samples;  // the whole samples, in body order (k of them)
    std::string footer;        // 220 bytes, zero-filled past the body's end
};
A8Body SplitA8Body(std::string_view body, bool timeIntervalEnabled);

}  // namespace jx
