#include "register/register_stored_figures.h"

#include <cmath>
#include <exception>

#include "analysis/exposure_calculations.h"
#include "model/codes.h"
#include "state/preferences.h"

namespace jx {

bool WithinSureRange(double v) {
    // Zero, or far from overflow and underflow in the points formula (whose action value is held
    // to the same range), so that no step of it can fail in the database where it would not here.
    return v == 0 || (v >= 1e-30 && v <= 1e30);
}

StoredFigures FiguresOf(const StoredMeasurement& row) {
    StoredFigures f;
    if (row.type != kTypeHAV && row.type != kTypeWBV) return f;
    const auto rec = RestoreMeasurement(row);
    GroupTotalSums sums;
    // Points as a day's total adds them (WorkerDays), after the partial A(8) as it makes them.
    auto pointsAtDefaults = [&](bool wbvVectorSum) -> int64_t {
        static const ExposureLimitsTable defaults = DefaultExposureLimits();
        GroupTotalSums one;
        try {
            AddExposurePoints(one, defaults, wbvVectorSum, *rec);
        } catch (const std::exception&) {
            return kPointsOutOfRange;
        }
        return one.TotalPoints;
    };
    try {
        AddPartialA8(sums, *rec);
        f.pointsAtDefaults = pointsAtDefaults(false);
        f.pointsAtDefaultsVs = pointsAtDefaults(true);
        if (row.type == kTypeWBV) AddShiftVdv(sums, *rec);
        f.pointsMagnitude = PointsMagnitude(false, *rec);
        f.pointsMagnitudeVs = PointsMagnitude(true, *rec);
        f.exposureHours = ExposureHours(*rec);
    } catch (const std::exception&) {
        f.unusual = 1;
    }
    f.a8Square = sums.SumA8Squares;
    f.vdvFourth = sums.SumShiftVdvFourth;
    if (!WithinSureRange(f.pointsMagnitude) || !WithinSureRange(f.pointsMagnitudeVs) ||
        !WithinSureRange(f.exposureHours))
        f.unusual = 1;
    if (f.unusual) f.pointsAtDefaults = f.pointsAtDefaultsVs = kPointsOutOfRange;
    return f;
}

const std::string& FigureColumns() {
    static const std::string columns =
        "a8_square, vdv_fourth, points_magnitude, points_magnitude_vs, exposure_h, figure_unusual, "
        "points_default, points_default_vs";
    return columns;
}

int FigureColumnCount() { return 8; }

void AppendFigureValues(const StoredFigures& f, std::vector<DbValue>& v) {
    v.insert(v.end(), {f.a8Square, f.vdvFourth, f.pointsMagnitude, f.pointsMagnitudeVs, f.exposureHours, f.unusual,
                         f.pointsAtDefaults, f.pointsAtDefaultsVs});
}

}  // namespace jx
