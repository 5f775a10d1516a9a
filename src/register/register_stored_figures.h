#pragma once
// What a worker day's totals need of one row that no setting changes, kept beside the row so the
// database can add up a day without handing every record back. The limits and "WBV_ExpPoints"
// still act when the figures are asked for: the points are made from the stored magnitude then.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/database.h"
#include "register/register_record.h"

namespace jx {

struct StoredFigures {
    double a8Square = 0;           // the partial A(8)² the day's total adds (0 when not included)
    double vdvFourth = 0;          // the shift VDV⁴ the day's total adds (whole-body records)
    double pointsMagnitude = 0;    // what the points rate with "WBV_ExpPoints" off, and on
    double pointsMagnitudeVs = 0;
    double exposureHours = 0;
    // A figure fails, or a value is out of the range in which the database's arithmetic is sure to
    // equal the program's: such a day is totalled record by record.
    int64_t unusual = 0;
    // The points the record adds to its day at the default action values, with "WBV_ExpPoints" off
    // and on, so the most common question needs no arithmetic per row; kPointsOutOfRange when the
    // day is to be totalled from its records.
    int64_t pointsAtDefaults = 0;
    int64_t pointsAtDefaultsVs = 0;
};

// Beyond any day's total of points: a day that adds it is totalled record by record.
inline constexpr int64_t kPointsOutOfRange = int64_t{1} << 32;

// Made by the program's own exposure calculations, as a Calculator table makes its cells.
StoredFigures FiguresOf(const StoredMeasurement& row);

// The columns in the order of AppendFigureValues.
const std::string& FigureColumns();
int FigureColumnCount();
void AppendFigureValues(const StoredFigures& f, std::vector<DbValue>& values);

// The range of magnitudes and hours the database's totals are trusted with.
bool WithinSureRange(double v);

}  // namespace jx
