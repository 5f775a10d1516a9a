/*
 * Converts criteria values between their stored metric form and the unit shown, and between
 * numbers and the text of an input box. CriteriaUnitsOf and DecibelReference read the settings'
 * texts, and their results steer ToDisplayUnits and its inverse FromDisplayUnits. Both directions
 * need the same unit and reference, or a value changes on its way out and back.
 */
#include "settings/criteria_units.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "app/locale_numbers.h"
#include "model/text_trim.h"

namespace jx {
namespace {

constexpr double kFeetPerMetre = 3.280839895;
constexpr double kStandardGravity = 9.807;

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text cannot loop for ever.
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

}  // namespace

// Any other text, an empty one included, counts as metric.
CriteriaUnits CriteriaUnitsOf(const std::string& displayUnits) {
    const std::string t = TrimLower(displayUnits);
    if (t == "imperial") return CriteriaUnits::Imperial;
    if (t == "db") return CriteriaUnits::dB;
    if (t == "g") return CriteriaUnits::g;
    return CriteriaUnits::Metric;
}

double DecibelReference(const std::string& referenceText) {
    return TrimLower(referenceText) == "e*10 -5" ? 1e-5 : 1e-6;
}

double ToDisplayUnits(double value, CriteriaUnits units, double reference) {
    switch (units) {
        // With a reference of 1e-6, 0.01 is 20 * log10(10000) = 80 dB, and FromDisplayUnits turns
        // 80 back into 0.01.
        case CriteriaUnits::dB: return 20 * Log10OrZero(value / reference);
        case CriteriaUnits::Imperial: return value * kFeetPerMetre;
        case CriteriaUnits::g: return value / kStandardGravity;
        case CriteriaUnits::Metric: break;
    }
    return value;
}

double FromDisplayUnits(double shown, CriteriaUnits units, double reference) {
    switch (units) {
        case CriteriaUnits::dB: return std::pow(10.0, shown / 20) * reference;
        case CriteriaUnits::Imperial: return shown / kFeetPerMetre;
        case CriteriaUnits::g: return shown * kStandardGravity;
        case CriteriaUnits::Metric: break;
    }
    return shown;
}

double RoundTwoDecimalsHalfEven(double v) {
    if (!std::isfinite(v)) return v;
    const double scaled = v * 100;
    const double below = std::floor(scaled);
    const double fraction = scaled - below;
    // A half that the multiplication blurred by an ulp or two is still a half.
    const double tolerance = 1e-9 * std::max(1.0, std::fabs(scaled));
    double whole;
    // A half goes to the even neighbour: 0.125 gives 0.12 and 0.135 gives 0.14. 1.005 * 100 comes
    // out just under 100.5, yet counts as a half and gives 1.0.
    if (std::fabs(fraction - 0.5) <= tolerance) whole = std::fmod(below, 2.0) == 0 ? below : below + 1;
    else whole = fraction < 0.5 ? below : below + 1;
    const double r = whole / 100;
    return r == 0 ? 0.0 : r;  // no "-0"
}

std::string CriteriaBoxText(const EditionContext& ctx, double shown) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, shown);
    std::string text(buf, res.ptr);
    ReplaceAll(text, ".", ctx.DecimalSeparator);
    return text;
}

std::optional<double> ReadCriteriaBoxText(const EditionContext& ctx, const std::string& text) {
    const auto b = text.find_first_not_of(" \t");
    if (b == std::string::npos) return std::nullopt;
    std::string t = text.substr(b, text.find_last_not_of(" \t") - b + 1);
    // Thousands separators must go first. With "." for thousands and "," for decimals, "1.234,5"
    // becomes "1234.5"; the other order would lose the decimal point too.
    if (ctx.ThousandsSeparator != ctx.DecimalSeparator) ReplaceAll(t, ctx.ThousandsSeparator, "");
    ReplaceAll(t, ctx.DecimalSeparator, ".");
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    // from_chars would also accept words such as "inf" and "nan", so the first character is
    // checked.
    if (t.empty() || !(std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '.' || t[0] == '-')) return std::nullopt;
    double v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc{} || r.ptr != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace jx
