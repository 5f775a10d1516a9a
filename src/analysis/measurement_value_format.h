#pragma once
// The one formatter of magnitudes shown in tables, summaries, reports and the clipboard.
#include <string>

namespace jx {

struct AppState;

// How magnitudes are written: the user's separators, and whether the shown group is an A(8)
// group, where every magnitude is "#0.00".
struct NumberFormat {
    std::string DecimalSeparator = ".";
    std::string ThousandsSeparator = ",";
    bool A8Group = false;
};
// The edition's separators and the current group's family.
NumberFormat CurrentNumberFormat(const AppState& state);

// `value` rounded half away from zero to `decimals` decimals (taken at 15 significant digits, so
// 2.675 gives 2.68), at least one integer digit, "-" for a negative result that does not round
// to zero, the integer digits grouped by `thousands` when `grouping`. Throws std::domain_error
// for a value that is not finite.
std::string FormatFixedNumber(double value, int decimals, bool grouping, const std::string& decimal,
                              const std::string& thousands);

// A location reading or octave band level as FormatFixedNumber writes it; a value that is no number
// (a file's field beyond single precision, a meter's NaN) is shown as the 0 a save writes for it.
std::string FormatReadingValue(double value, int decimals, const std::string& decimal, const std::string& thousands);

// "#0.00" in the user's decimal separator, no grouping.
std::string TwoDecimalText(const NumberFormat& format, double value);

// The display text of a magnitude. In an A(8) group always "#0.00"; otherwise converted by unit code and integration and rounded with the user's
// grouping and separators. `instrument` is the record's Instrument text or empty.
std::string FormatMeasurementValue(const NumberFormat& format, double value, int decimals, int integration, int unitCode,
                                   const std::string& instrument);

// The number FormatMeasurementValue's text stands for, separators aside: what a chart plots. Found
// without the text wherever the rounding is plain, as a chart asks it for every sample.
double MeasurementValueShown(const NumberFormat& format, double value, int decimals, int integration, int unitCode,
                             const std::string& instrument);

// A count of exposure points as cells, totals and the clipboard write it: never converted to the
// group's units, grouped like every magnitude ("#0.00" in an A(8) group).
std::string ExposurePointsText(const NumberFormat& format, double points);

}  // namespace jx
