#pragma once
// Daily-exposure figures of one record: partial A(8), exposure points, shift VDV, time to the
// action or limit value. Results that are not finite (an action value of 0, corrupt data) throw,
// so the cell that asked reports a failure.
#include <cstdint>
#include <optional>
#include <string>

#include "controls/rgb.h"
#include "model/measurement_data.h"
#include "state/preferences.h"
#include "state/view_state.h"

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

// The magnitude the exposure points rate: A(8) records by EnableVectorSum (0 dominant axis, 1 vector
// sum, otherwise 0); linear hand-arm by the vector sum; linear whole-body by the vector sum when
// `wbvVectorSum`, else the dominant axis.
double PointsMagnitude(bool wbvVectorSum, const MeasurementBase& record);

// Whole points for `hours` against the action values of `limits`; nullopt for records of types
// other than 1 and 2. `wbvVectorSum` is the WBV_ExpPoints preference: linear whole-body records
// are rated by their vector sum instead of the dominant axis.
std::optional<int32_t> ComputeExposurePoints(const ExposureLimitsTable& limits, bool wbvVectorSum,
                                             const MeasurementBase& record, double hours);
// The whole points of a magnitude over `hours` against an action value, as ComputeExposurePoints
// rates a record; throws std::overflow_error when they are out of range.
int32_t ExposurePoints(double magnitude, double actionValue, double hours);

// Stores sShiftVDV; nullopt (nothing stored) when the measured time is not positive.
std::optional<double> ComputeShiftVDV(MeasurementBase& record);

// The Calculator's colour of a points figure: below 100, up to the limit (400 hand-arm, 529
// whole-body), and at or over it.
Rgb PointsColour(long points, bool handArm);

// A record's share of the group totals, as a Calculator table adds it while its cells are made:
// the partial A(8) (stored sHarm) of an included record; the shift VDV of an A(8) record whose
// EnableVDV is 1 or of an included linear record; the exposure points of an included record.
// Each returns the record's own figure (as its cell shows it) or nullopt where the cell is empty.
double AddPartialA8(GroupTotalSums& totals, MeasurementBase& record);
std::optional<double> AddShiftVdv(GroupTotalSums& totals, MeasurementBase& record);
std::optional<int32_t> AddExposurePoints(GroupTotalSums& totals, const ExposureLimitsTable& limits,
                                         bool wbvVectorSum, const MeasurementBase& record);

enum class LimitLevel { Action, Limit };
enum class DurationBasis { Rms, Vdv };
// "hh:mm", ">24 hrs", or "00:00" for a magnitude of at most 0.001.
std::string MaxDurationText(const ExposureLimitsTable& limits, const MeasurementBase& record, LimitLevel level,
                            DurationBasis basis);

}  // namespace jx
