#pragma once
// The register's figures, each made by the program's own exposure calculations: a worker's day is
// totalled as the Calculator totals a group of those records; a tool's figures rate its mean
// magnitude as one record would be rated.
#include <optional>
#include <string>
#include <vector>

#include "platform/database.h"
#include "register/register_record.h"
#include "state/preferences.h"

namespace jx {

inline constexpr const char* kNoEmployee = "(no employee)";

// Days "yyyy-mm-dd", both ends included; empty texts select nothing by them. Texts match anywhere
// in the name, ignoring case.
struct RegisterFilter {
    std::string from, to;
    std::string employee, tool;
    // Exactly this employee ("" with exactEmployee: the records without one).
    bool exactEmployee = false;
};

// The limits and the "WBV_ExpPoints" choice as they stand when the figures are asked for.
struct FigureRules {
    ExposureLimitsTable limits{};
    bool wbvVectorSum = false;
};

// Ordered by employee, day and start. Throws DatabaseError.
std::vector<StoredMeasurement> LoadMeasurements(Database& db, const RegisterFilter& filter);
// Only what the figures read (employee, day, tool and the exposure members), ordered by employee and
// day (bytewise): the worker days, tools and exceedances of a large range in a fraction of the time.
std::vector<StoredMeasurement> LoadFigureRows(Database& db, const RegisterFilter& filter);

enum class ExposureLevel { Below, Action, Limit };

struct WorkerDay {
    std::string employee;  // kNoEmployee for records without one
    std::string day;
    int records = 0;
    int unrated = 0;  // records with a figure that could not be made (as the Calculator's failed cells)
    // Hand-arm records (type 1) and whole-body records (type 2), each totalled as one group.
    std::optional<int32_t> havPoints, wbvPoints;
    std::optional<double> havA8, wbvA8, vdv;
    ExposureLevel level = ExposureLevel::Below;
};

std::vector<WorkerDay> WorkerDays(std::vector<StoredMeasurement>& records, const FigureRules& rules);

// The worker days of the filter, equal to WorkerDays of its records, read from the day totals (by
// the database from the stored figures of the rows when the filter names a tool); a day whose
// figures cannot be totalled so as the program does (a figure that fails, a value out of the sure
// range, points beyond range) is totalled from its records. Ordered by employee and day
// (bytewise). Throws DatabaseError.
std::vector<WorkerDay> LoadWorkerDays(Database& db, const RegisterFilter& filter, const FigureRules& rules);

struct DbStatement {
    std::string sql;
    std::vector<DbValue> values;
    // The rows hold their points inputs (register_day_totals.h) in place of the points: the action
    // values are not those whose points are stored.
    bool pointsInputs = false;
};
// The statement LoadWorkerDays totals the days with; none when every day is totalled from its records.
std::optional<DbStatement> WorkerDaysStatement(const Database& db, const RegisterFilter& filter,
                                               const FigureRules& rules);

struct ToolFigures {
    std::string tool;  // "" for records without one
    int type = 0;      // 1 hand-arm, 2 whole-body
    int records = 0;   // included records
    double mean = 0, maximum = 0;
    std::optional<double> standardDeviation;  // from 4 records on
    std::optional<int32_t> pointsPerHour;
    std::string timeToAction, timeToLimit;
};

std::vector<ToolFigures> ToolTable(const std::vector<StoredMeasurement>& records, const FigureRules& rules);
// The tools of the filter, equal to ToolTable of its records, from the magnitudes stored at import.
// Throws DatabaseError.
std::vector<ToolFigures> LoadToolFigures(Database& db, const RegisterFilter& filter, const FigureRules& rules);
// The statement LoadToolFigures reads the stored magnitudes with.
DbStatement ToolFiguresStatement(const RegisterFilter& filter, const FigureRules& rules);

struct Exceedance {
    std::string employee;
    int actionDays = 0;  // days at or over the action value (the limit days included)
    int limitDays = 0;   // days at or over the limit value
    std::string firstDay, lastDay;
};

std::vector<Exceedance> Exceedances(const std::vector<WorkerDay>& days);

// The employee as the figures name it.
std::string EmployeeLabel(const std::string& employee);

}  // namespace jx
