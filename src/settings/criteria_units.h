#pragma once
// The settings dialog's display units of the action and limit values: "Metric ", "Imperial",
// "dB" (re 1e-6 or 1e-5) and "g". The values themselves stay in m/s² (m/s^1.75 for VDV).
#include <optional>
#include <string>

#include "state/edition_context.h"

namespace jx {

enum class CriteriaUnits { Metric, Imperial, dB, g };

// By the list text, compared trimmed and case-insensitively; anything unknown is metric.
CriteriaUnits CriteriaUnitsOf(const std::string& displayUnits);
// 1e-5 for "e*10 -5", else 1e-6.
double DecibelReference(const std::string& referenceText);

double ToDisplayUnits(double value, CriteriaUnits units, double reference);
double FromDisplayUnits(double shown, CriteriaUnits units, double reference);

// Rounded to 2 decimals, halves to even.
double RoundTwoDecimalsHalfEven(double v);
// The box text of a value already rounded: shortest digits, the user's decimal separator.
std::string CriteriaBoxText(const EditionContext& ctx, double shown);
// A box text read in the user's notation (thousands separators allowed); nullopt when it is no number.
std::optional<double> ReadCriteriaBoxText(const EditionContext& ctx, const std::string& text);

}  // namespace jx
