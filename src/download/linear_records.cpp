/*
 * Decodes the fixed-layout header and result records of a log and translates their codes and
 * texts. The record readers first bring their input to full length with PaddedRecord, because
 * substr throws when its start lies past the end. They then read at fixed offsets through a view,
 * which is valid only while that local copy lives.
 */
#include "download/linear_records.h"

#include <charconv>

#include "download/byte_conversions.h"
#include "model/text_trim.h"

namespace jx {

// Swaps 0 and 2 and leaves other codes, such as 1, unchanged.
int32_t ConvertIntegration(int32_t code) {
    if (code == 0) return 2;
    if (code == 2) return 0;
    return code;
}

int16_t ConvertFilter(int32_t code) {
    switch (code) {
        case 0: return 14;
        case 1: return 15;
        case 2: return 16;
        case 3: return 4;
        default: return -1;
    }
}

std::string MachineKindText(int32_t code) {
    switch (code) {
        case 0: return "User";
        case 1: return "Bearing";
        case 2: return "Machine";
        case 3: return "Pump";
        default: return "";
    }
}

std::string LinearVersionText(int32_t versionTimes100) {
    // Room enough: the longest result, for the lowest 32-bit value, is "-21474836.48" with 12
    // characters. A value of 123 gives "1.23", and 200 gives "2".
    char buf[32];
    // Fixed notation: the shortest form would write 100000 as 1e+05.
    const auto r = std::to_chars(buf, buf + sizeof buf, versionTimes100 / 100.0, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

LinearHeader ParseLinearHeader(std::string_view bytes) {
    const std::string rec = PaddedRecord(bytes, kLinearHeaderBytes);
    const std::string_view b = rec;
    LinearHeader h;
    // Nine 32-bit fields follow one another from offset 0 to 35. The codes are stored as the meter
    // sent them, not yet converted.
    h.ReportedLength = BytesToLong(b.substr(0));
    h.Version = BytesToLong(b.substr(4));
    h.Model = BytesToLong(b.substr(8));
    h.SerialNumber = BytesToLong(b.substr(12));
    h.RangeCode = BytesToLong(b.substr(16));
    h.IntegrationCode = BytesToLong(b.substr(20));
    h.FilterCode = BytesToLong(b.substr(24));
    h.MachineKind = BytesToLong(b.substr(28));
    h.UnitsCode = BytesToLong(b.substr(32));
    h.Start = MeterStamp::Read(b.substr(36));
    h.CalDay = ByteAt(b, 45);
    h.CalMonth = ByteAt(b, 46);
    h.CalYear = ByteAt(b, 47);
    return h;
}

void ReadLinearResult(std::string_view bytes, MeasurementData& rec) {
    const std::string padded = PaddedRecord(bytes, kLinearResultBytes);
    const std::string_view b = padded;
    const MeterStamp end = MeterStamp::Read(b);
    rec.EndDate = end.Date();
    rec.EndTime = end.Time();
    // The period is in seconds: 3725 gives 1 hour, 2 minutes, 5 seconds. Hours are not wrapped at
    // 24, so 90000 gives 25.
    const auto period = static_cast<int64_t>(BytesToULong(b.substr(8)));
    rec.MeasurePeriod = MeterTime{};
    rec.MeasurePeriod.Hour = static_cast<int32_t>(period / 3600);
    rec.MeasurePeriod.Minute = static_cast<int16_t>((period / 60) % 60);
    rec.MeasurePeriod.Second = static_cast<int16_t>(period % 60);
    for (std::size_t a = 0; a < 3; ++a) {
        // The doubles lie quantity by quantity, three axes each: axis 1 is read at offsets 24, 48
        // and 72.
        rec.AEQAverage[a] = BytesToDouble(b.substr(16 + 8 * a));
        rec.Amax[a] = BytesToDouble(b.substr(40 + 8 * a));
        rec.Pmax[a] = BytesToDouble(b.substr(64 + 8 * a));
    }
    rec.ValueX = rec.AEQAverage[0];
    rec.ValueY = rec.AEQAverage[1];
    rec.ValueZ = rec.AEQAverage[2];
    rec.CrestFactor = BytesToDouble(b.substr(104));
    rec.OverX = BytesToLong(b.substr(112)) == 0 ? "N" : "Y";
    rec.OverY = BytesToLong(b.substr(116)) == 0 ? "N" : "Y";
    rec.OverZ = BytesToLong(b.substr(120)) == 0 ? "N" : "Y";
}

std::string LinearLogName(std::string_view result) {
    const std::string padded = PaddedRecord(result, kLinearResultBytes);
    std::string_view name = std::string_view(padded).substr(124, 8);
    // Cuts at the first zero byte, before trimming, so that spaces in front of it go too. Without
    // a zero byte, find gives npos and all eight characters stay.
    name = name.substr(0, name.find('\0'));
    return MeterText(Trim(name));
}

}  // namespace jx
