/*
 * Builds the bytes of a meter log in memory for two families, each with a header, a closing record
 * and a field table of its own. Set finds a field by name, parses its text and writes it low byte
 * first at the table's offset. Image joins the header, the generated samples of an A8 log and the
 * closing record, with the length in the first four bytes. A length given through Set replaces the
 * computed one and also sets the size of the image. The byte writers do not check offsets, so each
 * table entry must fit its record.
 */
#include "sim_log.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <sstream>

namespace jx::sim {

namespace {

using K = FieldKind;

// Accepts leading spaces, which from_chars does not skip itself, and then needs a number that runs
// to the end: " 12" passes, while "", "12x" and "12 " fail. A value too large for 64 bits fails
// too.
bool ParseLong(const std::string& s, int64_t& v) {
    const char* b = s.data();
    const char* e = b + s.size();
    while (b < e && *b == ' ') ++b;
    const auto r = std::from_chars(b, e, v);
    return r.ec == std::errc() && r.ptr == e;
}

// Follows the same rule as ParseLong. The decimal sign is a point whatever the locale, because
// from_chars ignores it.
bool ParseDouble(const std::string& s, double& v) {
    const char* b = s.data();
    const char* e = b + s.size();
    while (b < e && *b == ' ') ++b;
    const auto r = std::from_chars(b, e, v);
    return r.ec == std::errc() && r.ptr == e;
}

// Splits at any run of white space, so empty text gives no words and Set's count check refuses it.
std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> w;
    for (std::string x; in >> x;) w.push_back(x);
    return w;
}

}  // namespace

// Each row gives the name, whether the field is in the header, its offset there, its kind and, for
// text, its size. Offsets start again at 0 for the closing record. The tables are static, so
// pointers into them stay valid.
const std::vector<FieldSpec>& FieldTable(Family family) {
    // A field's width follows from its kind: Axis at 44 holds three 4-byte numbers and ends at 56,
    // where Scaling begins. Gaps stay zero, such as the two bytes between UserCal, which ends at
    // 150, and BandPass at 152.
    static const std::vector<FieldSpec> a8 = {
        {"length", true, 0, K::Long},
        {"HeaderVersion", true, 4, K::Long},
        {"Model", true, 8, K::Long},
        {"SerialNumber", true, 12, K::Long},
        {"Range", true, 16, K::Long},
        {"Units", true, 20, K::Long},
        {"Language", true, 24, K::Long},
        {"EnableTimeInterval", true, 28, K::Long},
        {"Interval", true, 32, K::Long},
        {"Mode", true, 36, K::Long},
        {"Sensitivity", true, 40, K::Long},
        {"Axis", true, 44, K::Long3},
        {"Scaling", true, 56, K::Double3},
        {"EnableVectorSum", true, 80, K::Long},
        {"EnableDominantAxis", true, 84, K::Long},
        {"EnableExposurePoints", true, 88, K::Long},
        {"EnableVDV", true, 92, K::Long},
        {"EnableCrestFactor", true, 96, K::Long},
        {"ActionValue", true, 100, K::Double},
        {"LimitValue", true, 108, K::Double},
        {"VDVActionValue", true, 116, K::Double},
        {"VDVlimitValue", true, 124, K::Double},
        {"Start", true, 132, K::DateTime6},
        {"FactoryCal", true, 138, K::DateTime6},
        {"UserCal", true, 144, K::DateTime6},
        {"BandPass", true, 152, K::Long},
        {"End", false, 0, K::DateTime6},
        {"ElapsedTime", false, 8, K::Long},
        {"ExposureTime", false, 12, K::Long},
        {"AEq", false, 16, K::Double3},
        {"Peak", false, 40, K::Double3},
        {"VDV", false, 64, K::Double3},
        {"VectorSum", false, 88, K::Double},
        {"DominantAxis", false, 96, K::Double},
        {"DominantAxisDirection", false, 104, K::Long},
        {"ExposurePoints", false, 108, K::Long},
        {"ExposurePoints15m", false, 112, K::Long},
        {"ExposurePoints30m", false, 116, K::Long},
        {"ExposurePoints1hr", false, 120, K::Long},
        {"ExposurePoints8hr", false, 124, K::Long},
        {"VDVVectorSum", false, 128, K::Double},
        {"VDVDominantAxis", false, 136, K::Double},
        {"VDVDominantAxisDirection", false, 144, K::Long},
        {"CrestFactor", false, 148, K::Double3},
        {"Overload", false, 172, K::Long3},
        {"Underrange", false, 184, K::Long3},
        {"TransducerRemoved", false, 196, K::Long},
        {"OverloadPercentage", false, 200, K::Long},
        {"FileName", false, 204, K::Text, 14},
    };
    // CalibrationDue starts at the odd offset 45, which works because values are written byte by
    // byte and need no alignment.
    static const std::vector<FieldSpec> linear = {
        {"length", true, 0, K::Long},
        {"Version", true, 4, K::Long},
        {"Model", true, 8, K::Long},
        {"SerialNumber", true, 12, K::Long},
        {"Range", true, 16, K::Long},
        {"Integration", true, 20, K::Long},
        {"Filter", true, 24, K::Long},
        {"MachineKind", true, 28, K::Long},
        {"Units", true, 32, K::Long},
        {"Start", true, 36, K::DateTime6},
        {"CalibrationDue", true, 45, K::Date3},
        {"End", false, 0, K::DateTime6},
        {"MeasurePeriod", false, 8, K::ULong},
        {"AEQAverage", false, 16, K::Double3},
        {"Amax", false, 40, K::Double3},
        {"Pmax", false, 64, K::Double3},
        {"CrestFactor", false, 104, K::Double},
        {"Overload", false, 112, K::Long3},
        {"LogName", false, 124, K::Text, 8},
    };
    return family == Family::A8 ? a8 : linear;
}

// Names must match exactly, including case. Returns null for a name the family does not have, even
// if the other family has it.
const FieldSpec* FindField(Family family, const std::string& name) {
    for (const auto& f : FieldTable(family))
        if (name == f.name) return &f;
    return nullptr;
}

// Shifting puts the low byte first on any machine: 300, which is 0x12C, is stored as 2C 01 00 00.
// The record must already reach to offset + 4.
void PutLong(std::string& rec, int offset, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) rec[static_cast<std::size_t>(offset + i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

// Stores the number's bit pattern, unchanged, as eight bytes with the lowest first.
void PutDouble(std::string& rec, int offset, double v) {
    const auto u = std::bit_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i) rec[static_cast<std::size_t>(offset + i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

int32_t GetLong(const std::string& rec, int offset) {
    uint32_t u = 0;
    // Starts at the highest byte and shifts down to the lowest. The unsigned cast matters: a byte
    // of FF read as a signed char would fill the upper bits with ones.
    for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(rec[static_cast<std::size_t>(offset + i)]);
    return static_cast<int32_t>(u);
}

double GetDouble(const std::string& rec, int offset) {
    uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(rec[static_cast<std::size_t>(offset + i)]);
    return std::bit_cast<double>(u);
}

// Both records get their full size at once, filled with zeros, and Set then writes in place;
// fields never set read as zero.
SimLog::SimLog(Family family)
    : family_(family),
      header_(static_cast<std::size_t>(family == Family::A8 ? kA8HeaderSize : kLinearHeaderSize), '\0'),
      record_(static_cast<std::size_t>(family == Family::A8 ? kA8FooterSize : kLinearResultSize), '\0') {}

// Returns false for an unknown name or for text that does not fit the field's kind.
bool SimLog::Set(const std::string& name, const std::string& value) {
    if (name == "samples") {
        int64_t n = 0;
        // The upper limit also makes the cast to int below lossless.
        if (!ParseLong(value, n) || n < 0 || n > 10'000'000) return false;
        samples = static_cast<int>(n);
        return true;
    }
    const FieldSpec* f = FindField(family_, name);
    if (!f) return false;
    std::string& rec = f->inHeader ? header_ : record_;
    const auto words = Words(value);
    int64_t l = 0;
    double d = 0;
    switch (f->kind) {
        case K::Long:
        case K::ULong:
            if (!ParseLong(value, l)) return false;
            // The length is kept apart, because HeaderBytes writes those four bytes afresh each
            // time. A negative value brings back the computed length.
            if (f->inHeader && f->offset == 0) {
                reportedLength = static_cast<int32_t>(l);
                return true;
            }
            // Going through the unsigned type keeps the low 32 bits, so 4294967295 is stored as
            // four FF bytes.
            PutLong(rec, f->offset, static_cast<int32_t>(static_cast<uint32_t>(l)));
            return true;
        case K::Double:
            if (!ParseDouble(value, d)) return false;
            PutDouble(rec, f->offset, d);
            return true;
        case K::Long3:
        case K::Double3:
            if (words.size() != 3) return false;
            for (int i = 0; i < 3; ++i) {
                if (f->kind == K::Long3) {
                    if (!ParseLong(words[static_cast<std::size_t>(i)], l)) return false;
                    PutLong(rec, f->offset + 4 * i, static_cast<int32_t>(l));
                } else {
                    if (!ParseDouble(words[static_cast<std::size_t>(i)], d)) return false;
                    PutDouble(rec, f->offset + 8 * i, d);
                }
            }
            return true;
        case K::DateTime6:
        case K::Date3: {
            int dd = 0, mo = 0, yy = 0, hh = 0, mi = 0, ss = 0;
            // The count of numbers read tells a date from a date with time: a Date3 field needs
            // exactly 3 and so refuses text with a time, while DateTime6 needs all 6.
            const int n = std::sscanf(value.c_str(), "%d/%d/%d %d:%d:%d", &dd, &mo, &yy, &hh, &mi, &ss);
            if (f->kind == K::Date3) {
                if (n != 3) return false;
                rec[static_cast<std::size_t>(f->offset)] = static_cast<char>(dd);
                rec[static_cast<std::size_t>(f->offset + 1)] = static_cast<char>(mo);
                rec[static_cast<std::size_t>(f->offset + 2)] = static_cast<char>(yy % 100);
                return true;
            }
            if (n != 6) return false;
            // The time is stored first, from seconds up, and the year as two digits: 05/03/2024
            // 14:30:15 becomes 15, 30, 14, 5, 3, 24.
            const int parts[6] = {ss, mi, hh, dd, mo, yy % 100};
            for (int i = 0; i < 6; ++i) rec[static_cast<std::size_t>(f->offset + i)] = static_cast<char>(parts[i]);
            return true;
        }
        case K::Text:
            // Text of exactly the field's size is stored without a closing zero. Shorter text is
            // padded with zeros, which also clears what an earlier, longer value left.
            if (value.size() > static_cast<std::size_t>(f->size)) return false;
            for (int i = 0; i < f->size; ++i)
                rec[static_cast<std::size_t>(f->offset + i)] =
                    static_cast<std::size_t>(i) < value.size() ? value[static_cast<std::size_t>(i)] : '\0';
            return true;
    }
    return false;
}

// The value tells which sample and offset it came from: sample 2 at offset 64 gives 3.064, so a
// read from the wrong place shows.
double A8SampleDouble(int j, int offset) { return (j + 1) + offset / 1000.0; }
int32_t A8SampleDirection(int j) { return j % 3; }
int A8SampleFlag(int j, int offset) { return (j + offset) % 2; }

// The fields follow each other without gaps up to byte 142. The 4-byte directions at 88 and 108
// push the doubles after 88 off 8-byte boundaries until the second direction restores them at 112.
std::string A8SampleBytes(int j) {
    std::string s(kA8SampleSize, '\0');
    for (int off : {0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 92, 100, 112, 120, 128}) PutDouble(s, off, A8SampleDouble(j, off));
    PutLong(s, 88, A8SampleDirection(j));
    // Uses the next sample's direction so the two differ within one sample: sample 4 has 1 and 2.
    PutLong(s, 108, A8SampleDirection(j + 1));
    for (int off = 136; off < 142; ++off) s[static_cast<std::size_t>(off)] = static_cast<char>(A8SampleFlag(j, off));
    return s;
}

// The sample count affects only the A8 family; a linear body is just its record.
std::string SimLog::Body() const {
    std::string body;
    if (family_ == Family::A8) {
        body.reserve(static_cast<std::size_t>(samples) * kA8SampleSize + kA8FooterSize);
        for (int j = 0; j < samples; ++j) body += A8SampleBytes(j);
    }
    body += record_;
    return body;
}

// Counts from the body offset and not from the header's size, in step with Image, which cuts the
// header at that offset.
int32_t SimLog::Length() const {
    if (reportedLength >= 0) return reportedLength;
    const int offset = family_ == Family::A8 ? kA8BodyOffset : kLinearBodyOffset;
    const int sampleBytes = family_ == Family::A8 ? samples * kA8SampleSize : 0;
    return offset + sampleBytes + static_cast<int32_t>(record_.size());
}

std::string SimLog::HeaderBytes() const {
    // Works on a copy, so the length is current at each call and header_ is not changed.
    std::string h = header_;
    PutLong(h, 0, Length());
    return h;
}

// A longer reported length pads the image with zeros and a shorter one cuts its end, but the part
// before the body offset is kept even when the reported length is smaller than that.
std::string SimLog::Image() const {
    const int offset = family_ == Family::A8 ? kA8BodyOffset : kLinearBodyOffset;
    std::string image = HeaderBytes().substr(0, static_cast<std::size_t>(offset)) + Body();
    // A log reporting another length than its records give holds exactly that many bytes.
    image.resize(static_cast<std::size_t>(std::max(Length(), offset)), '\0');
    return image;
}

}  // namespace jx::sim
