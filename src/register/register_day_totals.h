#pragma once
// The register's day totals: per day, employee and measurement type the sums a worker day adds of
// its rows, so a range of days is read from one row per key instead of every record. Each import
// makes the totals of the keys it touches afresh from the rows, in its own transaction.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/database.h"

namespace jx {

struct DayKey {
    std::string day, employee;
    int64_t type = 0;
    bool operator<(const DayKey& o) const {
        return std::tie(day, employee, type) < std::tie(o.day, o.employee, o.type);
    }
};

// The schema step: the table and its index, filled from the rows already there.
void CreateDayTotals(Database& db);

// Makes the totals of `keys` afresh from the rows as they stand, and removes those of the `left`
// keys (which rows have left) that have no rows now. On PostgreSQL it first takes a lock that the
// transaction keeps to its end, so two importers making the same key in turn each count what the
// other committed. Throws DatabaseError.
void RecomputeDayTotals(Database& db, const std::set<DayKey>& keys, const std::set<DayKey>& left);

// The statements RecomputeDayTotals runs for a number of keys (three values each): the totals made
// afresh, and those of keys without rows removed.
struct DayTotalsStatements {
    std::string recompute, removeEmptied;
};
DayTotalsStatements DayTotalsStatementsFor(const Database& db, std::size_t keys);

// The totals as made from the rows, in the table's columns (for a check of the table).
std::string DayTotalsOfRowsSelect(const Database& db);

// What the points of one row are made of at any action values (a not unusual hand-arm or
// whole-body row): the include flag, the magnitudes "WBV_ExpPoints" off and on, the hours.
struct PointsInput {
    bool included = false;
    double magnitude = 0, magnitudeVs = 0, hours = 0;
};
// A key's points inputs as the database aggregates them: per row one byte of flags (1: included,
// 2: a magnitude of its own with "WBV_ExpPoints", as only a linear whole-body record has), then
// the magnitude, that other magnitude if flagged, and the hours, each a big-endian IEEE 754
// double. False when the bytes are not of that form.
bool ReadPointsInputs(std::string_view bytes, std::vector<PointsInput>& out);
inline constexpr unsigned char kInputIncluded = 1, kInputOwnVectorSum = 2;

}  // namespace jx
