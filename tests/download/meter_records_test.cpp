// The log records read from bytes laid out by hand, independently of the simulated meter's encoder.
#include <bit>
#include <cstring>
#include <initializer_list>

#include <gtest/gtest.h>

#include "download/a8_records.h"
#include "download/instrument_models.h"
#include "download/linear_records.h"

namespace jx {
namespace {

// A record of n zero bytes, written little-endian at given offsets.
struct Bytes {
    // Bytes no call below writes stay zero, so a parser that reads a wrong offset gets zero or a
    // neighbouring field's value instead of the expected one.
    explicit Bytes(std::size_t n) : b(n, '\0') {}
    // Goes through uint32_t so that shifting a negative value is well defined: -2 is stored as FE
    // FF FF FF, lowest byte first. The at() calls throw when a field would run past the record, so
    // a mistyped offset ends the test.
    Bytes& L(std::size_t at, int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        for (std::size_t i = 0; i < 4; ++i) b.at(at + i) = static_cast<char>(u >> (8 * i));
        return *this;
    }
    // Copies the bit pattern of the double, not its numeric value, and stores its eight bytes
    // lowest first.
    Bytes& D(std::size_t at, double v) {
        const auto u = std::bit_cast<uint64_t>(v);
        for (std::size_t i = 0; i < 8; ++i) b.at(at + i) = static_cast<char>(u >> (8 * i));
        return *this;
    }
    // The offset moves on by one for each value, so a list fills consecutive bytes: {1, 2, 3} at
    // 132 sets 132, 133 and 134.
    Bytes& B(std::size_t at, std::initializer_list<int> vs) {
        for (const int v : vs) b.at(at++) = static_cast<char>(v);
        return *this;
    }
    // The count is explicit because the texts may contain zero bytes, at which a string copy would
    // stop. Only the first position is checked by at(), so the caller must keep at + n within the
    // record.
    Bytes& S(std::size_t at, const char* text, std::size_t n) {
        std::memcpy(&b.at(at), text, n);
        return *this;
    }
    std::string b;
};

// Neighbouring fields get different values wherever the field allows it, so two swapped offsets
// show up as a failed comparison.
TEST(A8Records, HeaderFieldsAtTheirOffsets) {
    Bytes h(156);
    h.L(0, 1234).L(4, 205).L(8, 3).L(12, -40127).L(16, 7).L(20, 1).L(24, 2).L(28, 1).L(32, 60).L(36, 1).L(40, 9);
    h.L(44, 10).L(48, 11).L(52, 12).D(56, 1.02).D(64, 0.98).D(72, -1.01);
    h.L(80, 21).L(84, 22).L(88, 23).L(92, 24).L(96, 25).D(100, 2.5).D(108, 5.0).D(116, 9.1).D(124, 21.0);
    // Each time stamp takes six bytes in the order second, minute, hour, day, month, two-digit
    // year. The last one ends at 149, and bytes 150 and 151 belong to no field checked here, since
    // BandPass starts at 152.
    h.B(132, {1, 2, 3, 15, 3, 24}).B(138, {4, 5, 6, 2, 1, 23}).B(144, {7, 8, 9, 14, 2, 24}).L(152, -2);
    const A8Header a = ParseA8Header(h.b);
    EXPECT_EQ(a.ReportedLength, 1234);
    EXPECT_EQ(a.HeaderVersion, 205);
    EXPECT_EQ(a.Model, 3);
    EXPECT_EQ(a.SerialNumber, -40127);
    EXPECT_EQ(a.RangeCode, 7);
    EXPECT_EQ(a.UnitsCode, 1);
    EXPECT_EQ(a.Language, 2);
    EXPECT_EQ(a.EnableTimeInterval, 1);
    EXPECT_EQ(a.Interval, 60);
    EXPECT_EQ(a.Mode, 1);
    EXPECT_EQ(a.Sensitivity, 9);
    EXPECT_EQ(a.Axis, (std::array<int32_t, 3>{10, 11, 12}));
    EXPECT_EQ(a.Scaling, (std::array<double, 3>{1.02, 0.98, -1.01}));
    EXPECT_EQ(a.EnableVectorSum, 21);
    EXPECT_EQ(a.EnableDominantAxis, 22);
    EXPECT_EQ(a.EnableExposurePoints, 23);
    EXPECT_EQ(a.EnableVDV, 24);
    EXPECT_EQ(a.EnableCrestFactor, 25);
    EXPECT_EQ(a.ActionValue, 2.5);
    EXPECT_EQ(a.LimitValue, 5.0);
    EXPECT_EQ(a.VDVActionValue, 9.1);
    EXPECT_EQ(a.VDVlimitValue, 21.0);
    // The bytes 1, 2, 3, 15, 3, 24 give 03:02:01 on 15/03/24. The order key puts the year first
    // with its century, so comparing keys as text also orders them by time.
    EXPECT_EQ(a.Start.TimeText(), "03:02:01");
    EXPECT_EQ(a.Start.DateText(), "15/03/24");
    EXPECT_EQ(a.Start.TimeOrderKey(), "20240315030201");
    EXPECT_EQ(a.FactoryCal.Date(), (MeterDate{2, 1, 23}));
    EXPECT_EQ(a.FactoryCal.Time().Hour, 6);
    EXPECT_EQ(a.FactoryCal.Time().Second, 4);
    EXPECT_EQ(a.UserCal.Date(), (MeterDate{14, 2, 24}));
    EXPECT_EQ(a.UserCal.Time().Minute, 8);
    EXPECT_EQ(a.BandPass, -2);
    // The parser keeps the meter's raw codes and the conversion is a separate step: range code 7
    // becomes 3 and units code 1 becomes 2.
    EXPECT_EQ(ConvertRange(a.RangeCode), 3);
    EXPECT_EQ(ConvertUnits(a.UnitsCode), 2);

    // The Zeph² meters fix the mode whatever the header holds; a short header reads as zeros.
    EXPECT_EQ(ParseA8Header(Bytes(156).L(8, 16777217).L(36, 0).b).Mode, 1);
    // Both model numbers are paired with the opposite stored mode: 16777217 with a stored 0 reads
    // as 1, and 16777216 with a stored 1 reads as 0. A parser that merely copied the field would
    // fail both checks.
    EXPECT_EQ(ParseA8Header(Bytes(156).L(8, 16777216).L(36, 1).b).Mode, 0);
    // 150 bytes end before BandPass at 152, so the field must come out as zero rather than be read
    // from beyond the string.
    EXPECT_EQ(ParseA8Header(Bytes(150).L(36, 1).b).BandPass, 0);
}

// Every double holds its own offset plus a half, so a wrong result names the offset it was read
// from: 32.5 came from byte 32. Halves are exact in binary, which allows comparison with ==.
TEST(A8Records, SampleFieldsAtTheirOffsets) {
    Bytes s(144);
    // The steps are not all eight bytes, because the two direction fields at 88 and 108 take four
    // bytes each and push the doubles after them to 92 and 112.
    for (std::size_t at : {0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 92, 100, 112, 120, 128})
        s.D(at, static_cast<double>(at) + 0.5);
    s.L(88, 2).L(108, -1).B(136, {1, 0, 3, 0, 255, 7});
    const A8HistorySample t = ParseA8Sample(s.b);
    EXPECT_EQ(t.AEq, (std::array<double, 3>{0.5, 8.5, 16.5}));
    EXPECT_EQ(t.Peak, (std::array<double, 3>{24.5, 32.5, 40.5}));
    EXPECT_EQ(t.VDV, (std::array<double, 3>{48.5, 56.5, 64.5}));
    EXPECT_EQ(t.VectorSum, 72.5);
    EXPECT_EQ(t.DominantAxis, 80.5);
    EXPECT_EQ(t.DominantAxisDirection, 2);
    EXPECT_EQ(t.VDVVectorSum, 92.5);
    EXPECT_EQ(t.VDVDominantAxis, 100.5);
    EXPECT_EQ(t.VDVDominantAxisDirection, -1);
    EXPECT_EQ(t.CrestFactor, (std::array<double, 3>{112.5, 120.5, 128.5}));
    // The flags are single unsigned bytes turned into decimal text. The 255 checks the sign: read
    // as a signed char it would come out as -1.
    EXPECT_EQ(t.Overload, (std::array<std::string, 3>{"1", "0", "3"}));
    EXPECT_EQ(t.Underrange, (std::array<std::string, 3>{"0", "255", "7"}));
}

// Uses the same scheme as the sample test, with a quarter added to each offset. The four-byte
// fields in the gaps of the loop are written one by one after it.
TEST(A8Records, FooterFieldsAtTheirOffsets) {
    Bytes f(220);
    f.B(0, {30, 34, 9, 15, 3, 24}).L(8, 240).L(12, 230);
    for (std::size_t at : {16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 96, 128, 136, 148, 156, 164})
        f.D(at, static_cast<double>(at) + 0.25);
    f.L(104, 2).L(108, 42).L(112, 10).L(116, 20).L(120, 40).L(124, 320).L(144, 1);
    f.L(172, 0).L(176, 5).L(180, 0).L(184, 1).L(188, 0).L(192, -3).L(196, 1).L(200, 3);
    // The fourteen name bytes hold a leading space, a zero byte in the middle and a run of spaces
    // before the Z. The two Q bytes right behind them would appear in FileName[14] and [15] if the
    // reader took sixteen cells from the record.
    f.S(204, " GRIND\0ER    Z", 14).B(218, {'Q', 'Q'});
    A8MeasurementData r;
    ReadA8Footer(f.b, r);
    EXPECT_EQ(r.EndDate, (MeterDate{15, 3, 24}));
    EXPECT_EQ(r.EndTime.Hour, 9);
    EXPECT_EQ(r.EndTime.Minute, 34);
    EXPECT_EQ(r.EndTime.Second, 30);
    EXPECT_EQ(r.ElapsedTime, 240);
    EXPECT_EQ(r.ExposureTime, 230);
    EXPECT_EQ(r.AEq, (std::array<double, 3>{16.25, 24.25, 32.25}));
    EXPECT_EQ(r.Peak, (std::array<double, 3>{40.25, 48.25, 56.25}));
    EXPECT_EQ(r.VDV, (std::array<double, 3>{64.25, 72.25, 80.25}));
    EXPECT_EQ(r.VectorSum, 88.25);
    EXPECT_EQ(r.DominantAxis, 96.25);
    EXPECT_EQ(r.DominantAxisDirection, 2);
    EXPECT_EQ(r.ExposurePoints, 42);
    EXPECT_EQ(r.ExposurePoints15m, 10);
    EXPECT_EQ(r.ExposurePoints30m, 20);
    EXPECT_EQ(r.ExposurePoints1hr, 40);
    EXPECT_EQ(r.ExposurePoints8hr, 320);
    EXPECT_EQ(r.VDVVectorSum, 128.25);
    EXPECT_EQ(r.VDVDominantAxis, 136.25);
    EXPECT_EQ(r.VDVDominantAxisDirection, 1);
    EXPECT_EQ(r.CrestFactor, (std::array<double, 3>{148.25, 156.25, 164.25}));
    EXPECT_EQ(r.Overload, (std::array<int32_t, 3>{0, 5, 0}));
    // The letters tell zero from nonzero, not just 1 from 0: the values 0, 5, 0 give N, Y, N,
    // while Overload keeps the 5 itself.
    EXPECT_EQ(r.OverX + r.OverY + r.OverZ, "NYN");
    EXPECT_EQ(r.Underrange, (std::array<int32_t, 3>{1, 0, -3}));
    EXPECT_EQ(r.TransducerRemoved, 1);
    EXPECT_EQ(r.OverloadPercentage, 3);
    // Fourteen cells from the meter, a zero byte an empty cell, the last two always empty.
    EXPECT_EQ(r.FileName[0], " ");
    EXPECT_EQ(r.FileName[6], "");
    EXPECT_EQ(r.FileName[13], "Z");
    EXPECT_EQ(r.FileName[14], "");
    EXPECT_EQ(r.FileName[15], "");
    // Joining the cells drops the empty one, so GRIND and ER close up. The leading space is
    // trimmed, but the four spaces before the Z stay.
    EXPECT_EQ(r.FileNameStr(), "GRINDER    Z");
    EXPECT_EQ(A8FooterFileName(f.b), "GRINDER    Z");
}

TEST(A8Records, BodySplitBySamplesAndFooter) {
    struct Case {
        std::size_t length;
        bool interval;
        bool fault;
        int count;
        std::size_t samples;
    };
    // Without the interval, 220 bytes are a footer alone, 364 are one 144-byte sample plus a
    // footer, and 500 is a fault. With it, the samples are what fits before 220 footer bytes: 702
    // - 220 = 482 holds three. For 300, the 80 bytes left hold none, yet the count is still 1.
    for (const Case c : {Case{220, false, false, 1, 0}, Case{364, false, false, 1, 1}, Case{500, false, true, 1, 0},
                         Case{100, false, false, 1, 0}, Case{220 + 3 * 144, true, false, 3, 3},
                         Case{220 + 3 * 144 + 50, true, false, 3, 3}, Case{364, true, false, 1, 1},
                         Case{300, true, false, 1, 0}}) {
        SCOPED_TRACE(std::to_string(c.length) + (c.interval ? " interval" : ""));
        // Each sample starts with its number; the footer follows the last whole sample.
        Bytes body(c.length);
        for (std::size_t j = 0; (j + 1) * 144 <= c.length; ++j) body.D(j * 144, static_cast<double>(j + 1));
        // The marker goes to footer offset 8, the elapsed time. The sample number written by the
        // loop above may also land in the footer, but it takes only bytes 0 to 7 there and leaves
        // the marker intact.
        if (c.samples * 144 + 12 <= c.length) body.L(c.samples * 144 + 8, 777);
        const A8Body split = SplitA8Body(body.b, c.interval);
        EXPECT_EQ(split.lengthFault, c.fault);
        // After a fault only the flag is checked, so the count and samples in that table row mean
        // nothing.
        if (c.fault) continue;
        EXPECT_EQ(split.sampleCount, c.count);
        ASSERT_EQ(split.samples.size(), c.samples);
        for (std::size_t j = 0; j < c.samples; ++j) EXPECT_EQ(ParseA8Sample(split.samples[j]).AEq[0], j + 1.0);
        // The footer has its full size for every accepted body: a body of 100 bytes is filled up
        // to 220, and one of 702 loses its last 50 bytes.
        ASSERT_EQ(split.footer.size(), 220u);
        A8MeasurementData r;
        ReadA8Footer(split.footer, r);
        EXPECT_EQ(r.ElapsedTime, c.samples * 144 + 12 <= c.length ? 777 : 0);
    }
}

TEST(LinearRecords, HeaderFieldsAtTheirOffsets) {
    Bytes h(56);
    h.L(0, 188).L(4, 123).L(8, 2).L(12, -21044).L(16, 5).L(20, 0).L(24, 2).L(28, 3).L(32, 1);
    // The 99s fill bytes that none of the checked fields may read. The calibration date is only
    // day, month and year, starting at 45, so a reader expecting a six-byte stamp at 42 would be
    // caught.
    h.B(36, {11, 12, 13, 11, 2, 24}).B(42, {99, 99, 99}).B(45, {1, 6, 25}).B(48, {99, 99, 99, 99, 99, 99, 99, 99});
    const LinearHeader a = ParseLinearHeader(h.b);
    EXPECT_EQ(a.ReportedLength, 188);
    EXPECT_EQ(a.Version, 123);
    EXPECT_EQ(a.Model, 2);
    EXPECT_EQ(a.SerialNumber, -21044);
    EXPECT_EQ(a.RangeCode, 5);
    EXPECT_EQ(a.IntegrationCode, 0);
    EXPECT_EQ(a.FilterCode, 2);
    EXPECT_EQ(a.MachineKind, 3);
    EXPECT_EQ(a.UnitsCode, 1);
    EXPECT_EQ(a.Start.DateText(), "11/02/24");
    EXPECT_EQ(a.Start.TimeText(), "13:12:11");
    EXPECT_EQ(a.CalDay, 1);
    EXPECT_EQ(a.CalMonth, 6);
    EXPECT_EQ(a.CalYear, 25);
}

TEST(LinearRecords, CodeConversions) {
    EXPECT_EQ(ConvertRange(0), 0);
    // Range 0 stays 0, while -1 here and 7 in the A(8) header test both end up as 3.
    EXPECT_EQ(ConvertRange(-1), 3);
    EXPECT_EQ(ConvertUnits(0), 0);
    EXPECT_EQ(ConvertUnits(1), 2);
    EXPECT_EQ(ConvertUnits(4), 4);
    // The first three integration codes are reversed, 0 to 2 and 2 to 0, while 3 maps to itself.
    EXPECT_EQ((std::array<int32_t, 4>{ConvertIntegration(0), ConvertIntegration(1), ConvertIntegration(2),
                                      ConvertIntegration(3)}),
              (std::array<int32_t, 4>{2, 1, 0, 3}));
    // Codes 0 to 2 map to 14 to 16 and code 3 to 4. Code 4 shows the result for a value without a
    // filter, -1.
    EXPECT_EQ((std::array<int16_t, 5>{ConvertFilter(0), ConvertFilter(1), ConvertFilter(2), ConvertFilter(3),
                                      ConvertFilter(4)}),
              (std::array<int16_t, 5>{14, 15, 16, 4, -1}));
    EXPECT_EQ(MachineKindText(0) + MachineKindText(1) + MachineKindText(2) + MachineKindText(3) + MachineKindText(4),
              "UserBearingMachinePump");
}

// The cases cover dropped trailing zeros (150 gives 1.5), a kept zero after the point (5 gives
// 0.05), the sign, and large values, which must not switch to exponent form as default stream
// formatting does at 1000000.
TEST(LinearRecords, VersionIsThePlainDecimalTextOfAHundredth) {
    for (const auto& [value, text] : std::initializer_list<std::pair<int32_t, const char*>>{
             {123, "1.23"}, {150, "1.5"}, {100, "1"}, {5, "0.05"}, {-250, "-2.5"}, {10000000, "100000"},
             {100000000, "1000000"}})
        EXPECT_EQ(LinearVersionText(value), text) << value;
}

TEST(LinearRecords, ResultFieldsAtTheirOffsets) {
    Bytes r(136);
    // The measuring period is a count of seconds, split into a time: 3725 is 1 h 2 min 5 s. The
    // 99s again mark bytes that must not reach a checked field.
    r.B(0, {10, 12, 9, 11, 2, 24}).B(6, {99, 99}).L(8, 3725).B(12, {99, 99, 99, 99});
    for (std::size_t at : {16, 24, 32, 40, 48, 56, 64, 72, 80, 104}) r.D(at, static_cast<double>(at) + 0.125);
    r.D(88, 99).D(96, 99).L(112, 0).L(116, 0).L(120, -1).S(124, "  PUMP A", 8).B(132, {'X', 'X', 'X', 'X'});
    MeasurementData m;
    ReadLinearResult(r.b, m);
    EXPECT_EQ(m.EndDate, (MeterDate{11, 2, 24}));
    EXPECT_EQ(m.EndTime.Hour, 9);
    EXPECT_EQ(m.EndTime.Minute, 12);
    EXPECT_EQ(m.EndTime.Second, 10);
    EXPECT_EQ(m.MeasurePeriod.Hour, 1);
    EXPECT_EQ(m.MeasurePeriod.Minute, 2);
    EXPECT_EQ(m.MeasurePeriod.Second, 5);
    EXPECT_EQ(m.AEQAverage, (std::array<double, 3>{16.125, 24.125, 32.125}));
    // The three averages are stored twice, in AEQAverage and in the single values, and both copies
    // must agree.
    EXPECT_EQ(m.ValueX, 16.125);
    EXPECT_EQ(m.ValueY, 24.125);
    EXPECT_EQ(m.ValueZ, 32.125);
    EXPECT_EQ(m.Amax, (std::array<double, 3>{40.125, 48.125, 56.125}));
    EXPECT_EQ(m.Pmax, (std::array<double, 3>{64.125, 72.125, 80.125}));
    EXPECT_EQ(m.CrestFactor, 104.125);
    EXPECT_EQ(m.OverX + m.OverY + m.OverZ, "NNY");
    EXPECT_EQ(LinearLogName(r.b), "PUMP A");
    // Here the name ends at the first zero byte, unlike the A(8) footer, where a zero is just an
    // empty cell and the letters after it still count.
    EXPECT_EQ(LinearLogName(Bytes(136).S(124, "AB\0CDEFG", 8).b), "AB");

    // The measuring period is unsigned: 0xFFFFFFFF seconds is 1193046 h 28 min 15 s.
    MeasurementData big;
    ReadLinearResult(Bytes(136).L(8, -1).b, big);
    // The hours are neither wrapped at 24 nor cut to 16 bits.
    EXPECT_EQ(big.MeasurePeriod.Hour, 1193046);
    EXPECT_EQ(big.MeasurePeriod.Minute, 28);
    EXPECT_EQ(big.MeasurePeriod.Second, 15);
}

}  // namespace
}  // namespace jx
