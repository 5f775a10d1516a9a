#include "analysis/measurement_value_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "state/app_state.h"
#include "app/locale_numbers.h"
#include "model/codes.h"
#include "model/measurement_data.h"

namespace jx {

std::string FormatFixedNumber(double value, int decimals, bool grouping, const std::string& decimal,
                              const std::string& thousands) {
    if (!std::isfinite(value)) throw std::domain_error("value is not a number");
    if (decimals < 0) decimals = 0;
    if (decimals > 15) decimals = 15;

    // 15 significant digits first: the decimal value the user sees, so halves round as written.
    constexpr int kDigits = 15;
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, kDigits - 1);
    const std::string sci(buf, r.ptr);
    std::string digits;
    std::size_t pos = 0;
    for (; pos < sci.size() && sci[pos] != 'e'; ++pos)
        if (sci[pos] != '.') digits += sci[pos];
    int exponent = std::stoi(sci.substr(pos + 1));  // value = d0.d1d2... * 10^exponent

    // Keep the digits up to the wanted decimal; round the rest half away from zero.
    const int keep = exponent + 1 + decimals;
    if (keep < 0) {
        digits.clear();
    } else if (keep < kDigits) {
        const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            int k = keep - 1;
            for (; k >= 0 && digits[static_cast<std::size_t>(k)] == '9'; --k) digits[static_cast<std::size_t>(k)] = '0';
            if (k >= 0) ++digits[static_cast<std::size_t>(k)];
            else { digits.insert(digits.begin(), '1'); ++exponent; }
        }
    }
    // Digit i of `digits` stands at the power 10^(exponent - i).
    std::string whole, frac;
    for (int p = std::max(exponent, 0); p >= -decimals; --p) {
        const int i = exponent - p;
        const char d = (i >= 0 && i < static_cast<int>(digits.size())) ? digits[static_cast<std::size_t>(i)] : '0';
        (p >= 0 ? whole : frac) += d;
    }
    const std::size_t nonZero = whole.find_first_not_of('0');
    whole = nonZero == std::string::npos ? "0" : whole.substr(nonZero);
    const bool zero = whole == "0" && frac.find_first_not_of('0') == std::string::npos;
    if (grouping)
        for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) whole.insert(static_cast<std::size_t>(i), thousands);
    std::string out = (value < 0 && !zero) ? "-" : "";
    out += whole;
    if (decimals > 0) out += decimal + frac;
    return out;
}

std::string FormatReadingValue(double value, int decimals, const std::string& decimal, const std::string& thousands) {
    return FormatFixedNumber(std::isfinite(value) ? value : 0.0, decimals, false, decimal, thousands);
}

NumberFormat CurrentNumberFormat(const AppState& state) {
    return {state.edition.DecimalSeparator, state.edition.ThousandsSeparator,
            state.workspace.currentGroup() && state.workspace.currentGroup()->IsQuadrix};
}

std::string TwoDecimalText(const NumberFormat& format, double value) {
    return FormatFixedNumber(value, 2, false, format.DecimalSeparator, format.ThousandsSeparator);
}

namespace {

// What FormatMeasurementValue writes, before it becomes text.
struct ShownNumber {
    double value = 0;
    int decimals = 0;
    bool grouping = false;
};

ShownNumber NumberToShow(const NumberFormat& format, double value, int decimals, int integration, int unitCode,
                         const std::string& instrument) {
    if (format.A8Group) return {value, 2, false};

    const bool dB = unitCode == kDbRe6 || unitCode == kDbRe5;
    if (integration == kAcceleration) {
        if (unitCode == kImperial) value *= 3.280839895;
        else if (unitCode == kG) value /= 9.807;
        else if (dB) value = 20 * Log10OrZero(value / (unitCode == kDbRe5 ? 0.00001 : 0.000001));
    } else if (dB && integration == kVelocity) {
        value = 20 * Log10OrZero(value / 0.000000001);
    } else if (dB && integration == kDisplacement) {
        value = 20 * Log10OrZero(value / 0.000000000001);
    }
    if ((integration == kDisplacement || integration == kVelocity) && unitCode >= kMetric && unitCode <= kG) {
        if (unitCode == kMetric) decimals = 3;
        // Other makers' meters report these in m/s and m; the linear family already in mm/s and mm.
        if (value < 1 && !StartsWithSolvaneWord(instrument)) value *= 1000;
    }
    return {value, decimals, true};
}

// FormatFixedNumber's rounding without its text, where the value is far enough from a half that
// its first rounding to 15 digits cannot move it across one: that moves it by less than half of
// 1e-14 of the value, below the margin kept here for values of up to 1e11 units of the last decimal.
bool PlainRounding(double value, int decimals, double& rounded) {
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    if (decimals < 0 || decimals > 6) return false;
    const double scaled = std::fabs(value) * kPow10[decimals];
    if (!(scaled < 1e11)) return false;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) < 1e-3) return false;
    const double units = whole + (fraction > 0.5 ? 1 : 0);
    // The text "-0.00" is never written; q / 10^d, both exact, rounds as reading the digits does.
    rounded = units == 0 ? 0.0 : (value < 0 ? -units : units) / kPow10[decimals];
    return true;
}

}  // namespace

std::string FormatMeasurementValue(const NumberFormat& format, double value, int decimals, int integration, int unitCode,
                                   const std::string& instrument) {
    const ShownNumber n = NumberToShow(format, value, decimals, integration, unitCode, instrument);
    return FormatFixedNumber(n.value, n.decimals, n.grouping, format.DecimalSeparator, format.ThousandsSeparator);
}

double MeasurementValueShown(const NumberFormat& format, double value, int decimals, int integration, int unitCode,
                             const std::string& instrument) {
    const ShownNumber n = NumberToShow(format, value, decimals, integration, unitCode, instrument);
    double rounded = 0;
    if (PlainRounding(n.value, n.decimals, rounded)) return rounded;
    const std::string text = FormatFixedNumber(n.value, n.decimals, false, ".", "");
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    return rounded;
}

std::string ExposurePointsText(const NumberFormat& format, double points) {
    return FormatMeasurementValue(format, points, 0, kAcceleration, kMetric, "");
}

}  // namespace jx
