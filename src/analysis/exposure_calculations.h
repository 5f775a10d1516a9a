#pragma once
// Daily-exposure figures of one record: partial A(8), exposure points, shift VDV, time to the
// action or limit value. Results that are not finite (an action value of 0, corrupt data) throw,
// so the cell that asked reports a failure.
#include <cstdint>
#include <optional>
#include <string>

#include "model/measurement_data.h"
#include "state/preferences.h"

namespace jx {

double MaxOfThree(double a, double b, double c);

double ExposureHours(const MeasurementBase& record);
double MeasuredHours(const MeasurementBase& record);
double ExposureSeconds(const MeasurementBase& record);
double MeasuredSeconds(const MeasurementBase& record);

// √(X² + Y² + Z²) of the r.m.s. values (A(8): AEq of the three channels).
double RmsVectorSum(const MeasurementBase& record);

// Stores sHarm (single precision) and returns the double-precision figure.
double ComputePartialA8(MeasurementBase& record);

// Whole points for `hours` against the action values of `limits`; nullopt for records of types
// other than 1 and 2. `wbvVectorSum` is the WBV_ExpPoints preference: linear whole-body records
// are rated by their vector sum instead of the dominant axis.
std::optional<int32_t> ComputeExposurePoints(const ExposureLimitsTable& limits, bool wbvVectorSum,
                                             const MeasurementBase& record, double hours);

// Stores sShiftVDV; nullopt (nothing stored) when the measured time is not positive.
std::optional<double> ComputeShiftVDV(MeasurementBase& record);

enum class LimitLevel { Action, Limit };
enum class DurationBasis { Rms, Vdv };
// "hh:mm", ">24 hrs", or "00:00" for a magnitude of at most 0.001.
std::string MaxDurationText(const ExposureLimitsTable& limits, const MeasurementBase& record, LimitLevel level,
                            DurationBasis basis);

}  // namespace jx
