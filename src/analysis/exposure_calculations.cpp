#include "analysis/exposure_calculations.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "model/codes.h"

namespace jx {
namespace {

// Stops infinities and NaN with an exception that names the figure, so callers can wrap a result
// before storing it in the record.
double Checked(double v, const char* what) {
    if (!std::isfinite(v)) throw std::domain_error(what);
    return v;
}

double Hypot3(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }

// Largest r.m.s. axis (A(8): the stored dominant axis).
double DominantRms(const MeasurementBase& record) {
    if (const auto* a8 = AsA8(&record)) return a8->DominantAxis;
    const auto& r = *AsLinear(&record);
    return MaxOfThree(r.ValueX, r.ValueY, r.ValueZ);
}

double DominantVdv(const MeasurementBase& record) {
    if (const auto* a8 = AsA8(&record)) return a8->VDVDominantAxis;
    const auto& r = *AsLinear(&record);
    return MaxOfThree(r.ValueX175, r.ValueY175, r.ValueZ175);
}

// Minutes to the nearest whole number, halves to the even neighbour.
long RoundHalfEven(double v) {
    // With halves going to the even side, 2.5 becomes 2 and 3.5 becomes 4. Comparing with exactly
    // 0.5 works because a double holds that value without rounding.
    const double f = std::floor(v);
    const double diff = v - f;
    if (diff > 0.5) return static_cast<long>(f) + 1;
    if (diff < 0.5) return static_cast<long>(f);
    const long fl = static_cast<long>(f);
    return (fl % 2 == 0) ? fl : fl + 1;
}

}  // namespace

double MaxOfThree(double a, double b, double c) {
    double m = a;
    if (b > m) m = b;
    if (c > m) m = c;
    return m;
}

// Both kinds end in hours: 5400 seconds of an A(8) record and 1 hour 30 minutes of a linear one
// give 1.5. The linear exposure time uses no seconds, unlike the measuring period below.
double ExposureHours(const MeasurementBase& record) {
    if (const auto* a8 = AsA8(&record)) return a8->ExposureTime / 3600.0;
    const auto& t = AsLinear(&record)->ExpTime;
    return t.Hour + t.Minute / 60.0;
}

double MeasuredHours(const MeasurementBase& record) {
    if (const auto* a8 = AsA8(&record)) return a8->ElapsedTime / 3600.0;
    const auto& t = AsLinear(&record)->MeasurePeriod;
    return t.Hour + (t.Minute * 60.0 + t.Second) / 3600.0;
}

double ExposureSeconds(const MeasurementBase& record) {
    if (const auto* a8 = AsA8(&record)) return a8->ExposureTime;
    const auto& t = AsLinear(&record)->ExpTime;
    return t.Hour * 3600.0 + t.Minute * 60.0;
}

double MeasuredSeconds(const MeasurementBase& record) {
    if (const auto* a8 = AsA8(&record)) return a8->ElapsedTime;
    const auto& t = AsLinear(&record)->MeasurePeriod;
    return t.Hour * 3600.0 + t.Minute * 60.0 + t.Second;
}

double RmsVectorSum(const MeasurementBase& record) {
    if (const auto* a8 = AsA8(&record)) return Hypot3(a8->AEq[0], a8->AEq[1], a8->AEq[2]);
    const auto& r = *AsLinear(&record);
    return Hypot3(r.ValueX, r.ValueY, r.ValueZ);
}

double ComputePartialA8(MeasurementBase& record) {
    // Hand-arm exposure is built on the vector sum of the three axes, the other types on the
    // largest single axis.
    const double a = record.iMeasurementType == kTypeHAV ? RmsVectorSum(record) : DominantRms(record);
    // Scales the magnitude to an 8-hour day: 4 over 2 hours gives 4 * sqrt(2 / 8) = 2. The
    // absolute value keeps a negative time from making the root NaN.
    const double a8 = Checked(a * std::sqrt(std::fabs(ExposureHours(record)) / 8), "partial A(8) is not a number");
    record.sHarm = static_cast<float>(a8);
    return a8;
}

double PointsMagnitude(bool wbvVectorSum, const MeasurementBase& record) {
    // An A(8) record follows its own setting, and wbvVectorSum has no effect on it. A setting
    // other than 0 or 1 gives a magnitude of 0, and so no points.
    if (const auto* a8 = AsA8(&record))
        return a8->EnableVectorSum == 0 ? a8->DominantAxis : a8->EnableVectorSum == 1 ? a8->VectorSum : 0;
    if (record.iMeasurementType == kTypeHAV || wbvVectorSum) return RmsVectorSum(record);
    return DominantRms(record);
}

// A boundary belongs to the higher colour: 100 points are orange, 400 are red for hand-arm, and
// 528 are still orange otherwise.
Rgb PointsColour(long points, bool handArm) {
    return points < 100 ? kLightGreen : points < (handArm ? 400 : 529) ? kOrange : kRed;
}

std::optional<int32_t> ComputeExposurePoints(const ExposureLimitsTable& limits, bool wbvVectorSum,
                                             const MeasurementBase& record, double hours) {
    const int type = record.iMeasurementType;
    if (type != kTypeHAV && type != kTypeWBV) return std::nullopt;
    return ExposurePoints(PointsMagnitude(wbvVectorSum, record), limits[type == kTypeHAV ? 0 : 1].Action, hours);
}

int32_t ExposurePoints(double a, double av, double hours) {
    const double p = (a / av) * (a / av) * (hours / 8) * 100;
    if (!std::isfinite(p) || std::fabs(p) >= std::numeric_limits<int32_t>::max())
        throw std::overflow_error("exposure points out of range");
    // Every positive result goes up to the next whole number, an exact whole number too:
    // reports made with this program rely on it.
    if (p > 0) return static_cast<int32_t>(std::floor(p)) + 1;
    return static_cast<int32_t>(p);
}

std::optional<double> ComputeShiftVDV(MeasurementBase& record) {
    const double tm = MeasuredSeconds(record);
    // Without a measuring time there is nothing to scale from. The stored shift value is then left
    // as it was.
    if (tm <= 0) return std::nullopt;
    // The dose grows with the fourth root of time: 30 minutes measured and 8 hours of exposure is
    // a ratio of 16, which doubles the value.
    const double v = Checked(DominantVdv(record) * std::pow(ExposureSeconds(record) / tm, 0.25),
                             "shift VDV is not a number");
    record.sShiftVDV = static_cast<float>(v);
    return v;
}

double AddPartialA8(GroupTotalSums& totals, MeasurementBase& record) {
    ComputePartialA8(record);
    // Reads back the stored float, so the total is built from the same rounded value that the
    // record holds. Partial values combine as squares, hence the squared sum.
    const double v = record.sHarm;
    if (record.Include == "Y") totals.SumA8Squares += v * v;
    return v;
}

// Shift values combine as fourth powers, again taken from the stored float. The value is returned
// even when it is not added to the total.
std::optional<double> AddShiftVdv(GroupTotalSums& totals, MeasurementBase& record) {
    if (!ComputeShiftVDV(record)) return std::nullopt;
    const double v = record.sShiftVDV;
    // A(8) meters decide themselves whether a record's dose counts.
    if (const auto* a8 = AsA8(&record); a8 ? a8->EnableVDV == 1 : record.Include == "Y")
        totals.SumShiftVdvFourth += std::pow(v, 4);
    return v;
}

std::optional<int32_t> AddExposurePoints(GroupTotalSums& totals, const ExposureLimitsTable& limits,
                                         bool wbvVectorSum, const MeasurementBase& record) {
    const auto points = ComputeExposurePoints(limits, wbvVectorSum, record, ExposureHours(record));
    if (points && record.Include == "Y") {
        // Two 32-bit numbers can overflow when added, so the sum is formed in 64 bits and checked.
        // The total is unchanged if this throws.
        const int64_t sum = int64_t{totals.TotalPoints} + *points;
        if (sum > std::numeric_limits<int32_t>::max() || sum < std::numeric_limits<int32_t>::min())
            throw std::overflow_error("exposure points total out of range");
        totals.TotalPoints = static_cast<int32_t>(sum);
    }
    return points;
}

std::string MaxDurationText(const ExposureLimitsTable& limits, const MeasurementBase& record, LimitLevel level,
                            DurationBasis basis) {
    // Treats tiny axis values as zero, so that noise does not add up to a magnitude.
    auto small = [](double v) { return std::fabs(v) <= 0.00001 ? 0.0 : v; };
    double rms[3], vdv[3] = {0, 0, 0};
    if (const auto* a8 = AsA8(&record)) {
        for (int k = 0; k < 3; ++k) rms[k] = small(a8->AEq[static_cast<std::size_t>(k)]);
    } else {
        const auto& r = *AsLinear(&record);
        rms[0] = small(r.ValueX), rms[1] = small(r.ValueY), rms[2] = small(r.ValueZ);
        vdv[0] = small(r.ValueX175), vdv[1] = small(r.ValueY175), vdv[2] = small(r.ValueZ175);
    }
    const int type = record.iMeasurementType;
    const bool isVdv = basis == DurationBasis::Vdv;
    double a = 0;
    if (type == kTypeHAV) {
        a = Hypot3(rms[0], rms[1], rms[2]);
    } else if (type == kTypeWBV || type == kTypeCustom) {
        if (const auto* a8 = AsA8(&record)) a = isVdv ? a8->VDVDominantAxis : a8->DominantAxis;
        else a = isVdv ? MaxOfThree(vdv[0], vdv[1], vdv[2]) : MaxOfThree(rms[0], rms[1], rms[2]);
    }
    // Avoids dividing by a magnitude near zero. Written as a negation, it also catches NaN, and an
    // unhandled type ends here because its magnitude stays 0.
    if (!(a > 0.001)) return "00:00";

    auto value = [&](int row) {
        const auto& pair = limits[static_cast<std::size_t>(row)];
        return level == LimitLevel::Action ? pair.Action : pair.Limit;
    };
    double t = 0;
    if (type == kTypeHAV) {
        t = 8 * std::pow(value(0) / a, 2);
    } else {
        // Row 0 of the limits is for hand-arm. Whole-body uses rows 1 and 2 and the custom type
        // rows 3 and 4, each with the r.m.s. limit first and the VDV limit after it. Hand-arm
        // ignores the basis.
        const int rmsRow = type == kTypeWBV ? 1 : 3;
        // Solves the exposure formula for time. For r.m.s., a limit of 5 and a magnitude of 10
        // give 8 * 0.25 = 2 hours. For VDV the start is the measured time and the power is four,
        // so half the limit allows 16 times the measured time.
        if (isVdv) t = MeasuredHours(record) * std::pow(value(rmsRow + 1), 4) / std::pow(a, 4);
        else t = 8 * std::pow(value(rmsRow) / a, 2);
    }
    Checked(t, "duration is not a number");
    // Returning here also keeps very large times away from the conversion to long below.
    if (std::trunc(t) > 24) return ">24 hrs";
    long h = static_cast<long>(std::trunc(t));
    long m = RoundHalfEven((t - static_cast<double>(h)) * 60);
    // Rounding can reach a full hour: 1.995 hours is 1 hour and 59.7 minutes, which rounds to 60
    // and must read 02:00, not 01:60.
    if (m > 59) {
        h += 1;
        m -= 60;
    }
    return TwoDigits(h) + ":" + TwoDigits(m);
}

}  // namespace jx
