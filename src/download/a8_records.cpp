/*
 * Turns the raw bytes of an A(8) log into header, sample and footer values, reading each field at
 * a fixed byte offset. Each parser first copies its input into a record of full size, so short
 * input gives zeros instead of a read past the end. SplitA8Body cuts a log body into whole samples
 * and a footer, in the form that ParseA8Sample and ReadA8Footer take. Its samples are views into
 * the caller's body, which must outlive them, while the footer is a copy of its own.
 */
#include "download/a8_records.h"

#include "download/byte_conversions.h"
#include "download/instrument_models.h"

namespace jx {

namespace {

// Three doubles lie 8 bytes apart, so a read at 56 covers bytes 56 to 79 and the next field starts
// at 80.
std::array<double, 3> Doubles3(std::string_view b, std::size_t at) {
    return {BytesToDouble(b.substr(at)), BytesToDouble(b.substr(at + 8)), BytesToDouble(b.substr(at + 16))};
}

// Three longs lie 4 bytes apart: a read at 44 covers bytes 44 to 55.
std::array<int32_t, 3> Longs3(std::string_view b, std::size_t at) {
    return {BytesToLong(b.substr(at)), BytesToLong(b.substr(at + 4)), BytesToLong(b.substr(at + 8))};
}

}  // namespace

A8Header ParseA8Header(std::string_view bytes) {
    // The padded copy needs a name of its own, because the view b points into it for the rest of
    // the function.
    const std::string rec = PaddedRecord(bytes, kA8HeaderBytes);
    const std::string_view b = rec;
    A8Header h;
    h.ReportedLength = BytesToLong(b.substr(0));
    h.HeaderVersion = BytesToLong(b.substr(4));
    h.Model = BytesToLong(b.substr(8));
    h.SerialNumber = BytesToLong(b.substr(12));
    h.RangeCode = BytesToLong(b.substr(16));
    h.UnitsCode = BytesToLong(b.substr(20));
    h.Language = BytesToLong(b.substr(24));
    h.EnableTimeInterval = BytesToLong(b.substr(28));
    h.Interval = BytesToLong(b.substr(32));
    // The stored mode is adjusted by model, so Model must have been read before this line.
    h.Mode = A8ModeField(h.Model, BytesToLong(b.substr(36)));
    h.Sensitivity = BytesToLong(b.substr(40));
    h.Axis = Longs3(b, 44);
    h.Scaling = Doubles3(b, 56);
    h.EnableVectorSum = BytesToLong(b.substr(80));
    h.EnableDominantAxis = BytesToLong(b.substr(84));
    h.EnableExposurePoints = BytesToLong(b.substr(88));
    h.EnableVDV = BytesToLong(b.substr(92));
    h.EnableCrestFactor = BytesToLong(b.substr(96));
    h.ActionValue = BytesToDouble(b.substr(100));
    h.LimitValue = BytesToDouble(b.substr(108));
    h.VDVActionValue = BytesToDouble(b.substr(116));
    h.VDVlimitValue = BytesToDouble(b.substr(124));
    // The three stamps start 6 bytes apart. The band-pass field follows at 152 and its 4 bytes end
    // the 156-byte header.
    h.Start = MeterStamp::Read(b.substr(132));
    h.FactoryCal = MeterStamp::Read(b.substr(138));
    h.UserCal = MeterStamp::Read(b.substr(144));
    h.BandPass = BytesToLong(b.substr(152));
    return h;
}

A8HistorySample ParseA8Sample(std::string_view bytes) {
    const std::string rec = PaddedRecord(bytes, kA8SampleBytes);
    const std::string_view b = rec;
    A8HistorySample s;
    s.AEq = Doubles3(b, 0);
    s.Peak = Doubles3(b, 24);
    s.VDV = Doubles3(b, 48);
    s.VectorSum = BytesToDouble(b.substr(72));
    s.DominantAxis = BytesToDouble(b.substr(80));
    s.DominantAxisDirection = BytesToLong(b.substr(88));
    s.VDVVectorSum = BytesToDouble(b.substr(92));
    s.VDVDominantAxis = BytesToDouble(b.substr(100));
    s.VDVDominantAxisDirection = BytesToLong(b.substr(108));
    s.CrestFactor = Doubles3(b, 112);
    // Bytes 136 to 138 are the overload flags of the three axes and 139 to 141 the underrange
    // flags. Each is kept as decimal text, so a byte of 1 becomes "1".
    for (std::size_t a = 0; a < 3; ++a) {
        s.Overload[a] = std::to_string(ByteAt(b, 136 + a));
        s.Underrange[a] = std::to_string(ByteAt(b, 139 + a));
    }
    return s;
}

// Overwrites the footer members of a record the caller may already have filled in part; the other
// members stay as they are.
void ReadA8Footer(std::string_view bytes, A8MeasurementData& rec) {
    const std::string padded = PaddedRecord(bytes, kA8FooterBytes);
    const std::string_view b = padded;
    const MeterStamp end = MeterStamp::Read(b);
    rec.EndDate = end.Date();
    rec.EndTime = end.Time();
    rec.ElapsedTime = BytesToLong(b.substr(8));
    rec.ExposureTime = BytesToLong(b.substr(12));
    rec.AEq = Doubles3(b, 16);
    rec.Peak = Doubles3(b, 40);
    rec.VDV = Doubles3(b, 64);
    rec.VectorSum = BytesToDouble(b.substr(88));
    rec.DominantAxis = BytesToDouble(b.substr(96));
    rec.DominantAxisDirection = BytesToLong(b.substr(104));
    rec.ExposurePoints = BytesToLong(b.substr(108));
    rec.ExposurePoints15m = BytesToLong(b.substr(112));
    rec.ExposurePoints30m = BytesToLong(b.substr(116));
    rec.ExposurePoints1hr = BytesToLong(b.substr(120));
    rec.ExposurePoints8hr = BytesToLong(b.substr(124));
    rec.VDVVectorSum = BytesToDouble(b.substr(128));
    rec.VDVDominantAxis = BytesToDouble(b.substr(136));
    rec.VDVDominantAxisDirection = BytesToLong(b.substr(144));
    rec.CrestFactor = Doubles3(b, 148);
    rec.Overload = Longs3(b, 172);
    rec.Underrange = Longs3(b, 184);
    // Any count other than zero gives "Y".
    rec.OverX = rec.Overload[0] == 0 ? "N" : "Y";
    rec.OverY = rec.Overload[1] == 0 ? "N" : "Y";
    rec.OverZ = rec.Overload[2] == 0 ? "N" : "Y";
    rec.TransducerRemoved = BytesToLong(b.substr(196));
    rec.OverloadPercentage = BytesToLong(b.substr(200));
    for (std::size_t i = 0; i < 16; ++i) {
        // Only 14 characters are stored, in bytes 204 to 217 of the 220; the last two entries are
        // left empty.
        const char c = i < 14 ? b[204 + i] : '\0';
        // A zero byte becomes an empty string. The explicit length of 1 is needed because c has no
        // terminator after it.
        rec.FileName[i] = c == '\0' ? "" : MeterText(std::string_view(&c, 1));
    }
}

std::string A8FooterFileName(std::string_view footer) {
    // Parses the whole footer into a scratch record, so the name is read by the same rules as in a
    // full download.
    A8MeasurementData rec;
    ReadA8Footer(footer, rec);
    return rec.FileNameStr();
}

A8Body SplitA8Body(std::string_view body, bool timeIntervalEnabled) {
    A8Body out;
    const auto len = static_cast<int64_t>(body.size());
    const auto footerLen = static_cast<int64_t>(kA8FooterBytes);
    const auto sampleLen = static_cast<int64_t>(kA8SampleBytes);
    int64_t k = 0;
    // With logging on, every whole sample that fits before a footer counts: 508 bytes give (508 -
    // 220) / 144 = 2 samples, and the footer starts at 288. A remainder of the division stays
    // behind the samples and shifts no sample.
    if (timeIntervalEnabled) {
        // A body too short for one whole sample reads as a log without samples.
        k = len > footerLen ? (len - footerLen) / sampleLen : 0;
    } else if (len == footerLen + sampleLen) {
        // With logging off, exactly 364 bytes mean one sample and a footer.
        k = 1;
    } else if (len > footerLen) {
        // The early return leaves samples and footer empty, so callers must test lengthFault
        // before using them.
        out.lengthFault = true;
        return out;
    }
    for (int64_t j = 0; j < k; ++j) out.samples.push_back(body.substr(static_cast<std::size_t>(j * sampleLen), kA8SampleBytes));
    // Reports 1 even when no sample was found; samples.size() gives the true number.
    out.sampleCount = k >= 1 ? static_cast<int>(k) : 1;
    const auto at = static_cast<std::size_t>(k * sampleLen);
    // Only an empty body fails this test, and its footer then comes out as all zeros.
    out.footer = PaddedRecord(at < body.size() ? body.substr(at) : std::string_view{}, kA8FooterBytes);
    return out;
}

}  // namespace jx
