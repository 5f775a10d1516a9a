#include "register/register_figures.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "analysis/exposure_calculations.h"
#include "model/codes.h"
#include "state/preferences.h"
#include "register/register_day_totals.h"
#include "register/register_stored_figures.h"

namespace jx {
namespace {

std::string LikePattern(const std::string& text) {
    std::string out = "%";
    for (char c : text) {
        // The user's own wildcards must match literally, and so must the backslash, as it is the
        // ESCAPE character. "5%_a" becomes "%5\%\_a%".
        if (c == '%' || c == '_' || c == '\\') out += '\\';
        out += c;
    }
    return out + "%";
}

ExposureLevel LevelOf(const WorkerDay& d, const ExposureLimitsTable& l) {
    auto over = [&](const std::optional<double>& v, std::size_t row, bool limit) {
        // A missing figure never counts as over, and a value equal to the threshold does. Table
        // rows 0, 1 and 2 hold the hand-arm, whole-body and VDV thresholds.
        return v && *v >= (limit ? l[row].Limit : l[row].Action);
    };
    // The limit is tried for all three figures before the action value, so one figure at its limit
    // decides the day even if the others only reach action.
    for (bool limit : {true, false})
        if (over(d.havA8, 0, limit) || over(d.wbvA8, 1, limit) || over(d.vdv, 2, limit))
            return limit ? ExposureLevel::Limit : ExposureLevel::Action;
    return ExposureLevel::Below;
}

}  // namespace

std::string EmployeeLabel(const std::string& employee) { return employee.empty() ? kNoEmployee : employee; }

namespace {

std::string FilterClause(const RegisterFilter& f, std::vector<DbValue>& values) {
    // The always-true condition lets each filter start with AND. Every '?' is added together with
    // its value, joined by the comma operator under one if, so the values keep the order of the
    // placeholders.
    std::string sql = " WHERE 1 = 1";
    if (!f.from.empty()) sql += " AND day >= ?", values.push_back(f.from);
    if (!f.to.empty()) sql += " AND day <= ?", values.push_back(f.to);
    // With exactEmployee an empty name is compared as a value and finds the records without an
    // employee; without it an empty name adds no condition.
    if (f.exactEmployee) sql += " AND employee = ?", values.push_back(f.employee);
    else if (!f.employee.empty())
        sql += " AND LOWER(employee) LIKE LOWER(?) ESCAPE '\\'", values.push_back(LikePattern(f.employee));
    if (!f.tool.empty()) sql += " AND LOWER(tool) LIKE LOWER(?) ESCAPE '\\'", values.push_back(LikePattern(f.tool));
    return sql;
}

}  // namespace

std::vector<StoredMeasurement> LoadMeasurements(Database& db, const RegisterFilter& f) {
    std::vector<DbValue> values;
    // FilterClause also fills the values, so the statement must be built before Query runs.
    const std::string sql = "SELECT " + StoredColumns() + " FROM register_measurements" + FilterClause(f, values) +
                            " ORDER BY employee, day, start_at, ident";
    std::vector<StoredMeasurement> out;
    for (const DbRow& r : db.Query(sql, values)) out.push_back(ReadStored(r));
    return out;
}

std::vector<StoredMeasurement> LoadFigureRows(Database& db, const RegisterFilter& f) {
    std::vector<DbValue> values;
    const std::string sql =
        "SELECT employee, day, tool, mtype, a8, include_flag, enable_vector_sum, enable_vdv, exposure_s, measured_s, "
        "rms_x, rms_y, rms_z, vdv_x, vdv_y, vdv_z, vector_sum, dominant_axis, vdv_dominant_axis "
        "FROM register_measurements" +
        FilterClause(f, values);
    std::vector<StoredMeasurement> out;
    const auto rows = db.Query(sql, values);
    out.reserve(rows.size());
    for (const DbRow& r : rows) {
        StoredMeasurement m;
        // The indexes follow the SELECT list above: 10 to 12 are the rms axes, 13 to 15 the vdv
        // axes, and 16 onward the sums and dominant axes. A column inserted in the middle shifts
        // everything after it.
        m.employee = DbText(r[0]), m.day = DbText(r[1]), m.tool = DbText(r[2]), m.type = DbInt(r[3]);
        m.a8 = DbInt(r[4]) != 0, m.include = DbText(r[5]), m.enableVectorSum = DbInt(r[6]);
        m.enableVdv = DbInt(r[7]), m.exposureSeconds = DbInt(r[8]), m.measuredSeconds = DbInt(r[9]);
        for (std::size_t k = 0; k < 3; ++k) m.rms[k] = DbDouble(r[10 + k]), m.vdv[k] = DbDouble(r[13 + k]);
        m.vectorSum = DbDouble(r[16]), m.dominantAxis = DbDouble(r[17]), m.vdvDominantAxis = DbDouble(r[18]);
        out.push_back(std::move(m));
    }
    // Sorted here: a scan and a sort in memory take less than reading the rows in an index's order.
    std::sort(out.begin(), out.end(), [](const StoredMeasurement& a, const StoredMeasurement& b) {
        // Rows of the same employee and day may come out in any order among themselves; WorkerDays
        // only needs them to be adjacent.
        return a.employee != b.employee ? a.employee < b.employee : a.day < b.day;
    });
    return out;
}

// Expects the records grouped by employee and day. A day is closed when either changes, so
// scattered records of one day would produce several entries for it.
std::vector<WorkerDay> WorkerDays(std::vector<StoredMeasurement>& records, const FigureRules& rules) {
    std::vector<WorkerDay> days;
    std::size_t i = 0;
    while (i < records.size()) {
        WorkerDay d;
        d.employee = EmployeeLabel(records[i].employee);
        d.day = records[i].day;
        GroupTotalSums hav, wbv;
        bool anyHav = false, anyWbv = false;
        // The first pass compares record i with itself, so at least one record is consumed and the
        // outer loop always advances.
        for (; i < records.size() && EmployeeLabel(records[i].employee) == d.employee && records[i].day == d.day; ++i) {
            ++d.records;
            auto rec = RestoreMeasurement(records[i]);
            const int type = rec->iMeasurementType;
            // Records of other types are included in d.records but touch no total.
            if (type != kTypeHAV && type != kTypeWBV) continue;
            (type == kTypeHAV ? anyHav : anyWbv) = true;
            GroupTotalSums& sums = type == kTypeHAV ? hav : wbv;
            // As in the Calculator, a figure that cannot be made adds nothing; the others still count.
            bool failed = false;
            auto guarded = [&](auto&& add) {
                try {
                    add();
                } catch (const std::exception&) {
                    failed = true;
                }
            };
            guarded([&] { AddPartialA8(sums, *rec); });
            guarded([&] { AddExposurePoints(sums, rules.limits, rules.wbvVectorSum, *rec); });
            if (type == kTypeWBV) guarded([&] { AddShiftVdv(sums, *rec); });
            // The flag belongs to the record, so one that fails in two or three figures still
            // raises unrated by one.
            if (failed) ++d.unrated;
        }
        // Without records of a type its figures stay empty, which is different from a total of 0.
        // They must be set before LevelOf reads them.
        if (anyHav) d.havPoints = hav.TotalPoints, d.havA8 = hav.TotalA8();
        if (anyWbv) d.wbvPoints = wbv.TotalPoints, d.wbvA8 = wbv.TotalA8(), d.vdv = wbv.TotalVDV();
        d.level = LevelOf(d, rules.limits);
        days.push_back(std::move(d));
    }
    return days;
}

namespace {

// One (employee, day, type) of the database's totals.
struct TypeTotals {
    std::string employee, day;
    int64_t type = 0, records = 0;
    double a8Squares = 0, vdvFourths = 0;
    double points = 0;  // beyond the range of points when the day is to be totalled from its records
};

// The points of a row, made from its stored magnitude and hours exactly as ComputeExposurePoints
// makes them (the same operations in the same order, in double precision), and added up for the
// included rows. An unusual row, or one whose points are out of range, adds at least 2^31, so the
// day's total shows that its day is to be totalled from its records.
std::string PointsSql(const Database& db, bool wbvVectorSum) {
    const bool pg = db.Kind() == DbKind::Postgres;
    const std::string m = wbvVectorSum ? "points_magnitude_vs" : "points_magnitude";
    const std::string av = pg ? "CASE mtype WHEN 1 THEN CAST(? AS DOUBLE PRECISION) ELSE CAST(? AS DOUBLE PRECISION) END"
                              : "CASE mtype WHEN 1 THEN ? ELSE ? END";
    const std::string eight = pg ? "CAST(8 AS DOUBLE PRECISION)" : "8.0";
    const std::string hundred = pg ? "CAST(100 AS DOUBLE PRECISION)" : "100.0";
    const std::string p = "((" + m + " / " + av + ") * (" + m + " / " + av + ") * (exposure_h / " + eight + ") * " +
                          hundred + ")";
    // Whole points, held below 2^32 so that no total can overflow. Within the sure range p is
    // finite: nothing can overflow, underflow or divide by zero.
    const std::string whole =
        pg ? "CAST(LEAST(floor(" + p + "), 4294967296) AS BIGINT)" : "MIN(CAST(" + p + " AS INTEGER), 4294967296)";
    return "SUM(CASE WHEN figure_unusual <> 0 THEN 4294967296 WHEN " + m +
           " > 0 AND exposure_h > 0 THEN (CASE WHEN include_flag = 'Y' THEN " + whole + " + 1 WHEN " + p +
           " >= 2147483647 THEN 4294967296 ELSE 0 END) ELSE 0 END)";
}

// The action value as the database is given it: PostgreSQL reads the shortest exact text.
DbValue ActionValue(const Database& db, double v) {
    if (db.Kind() == DbKind::Sqlite) return v;
    return ExactNumberText(v);
}

// A day total's points at the rules' action values, rated row by row as the Calculator rates its
// records; beyond the range of points when the day is to be totalled from its records.
double RatedPoints(int64_t type, int64_t unusual, const DbValue& inputs, const FigureRules& rules,
                   std::vector<PointsInput>& rows) {
    if (unusual != 0) return static_cast<double>(kPointsOutOfRange);
    if (type != kTypeHAV && type != kTypeWBV) return 0;
    // Read in place: the bytes of every day of a range pass through here.
    const auto* bytes = std::get_if<std::string>(&inputs);
    if (!ReadPointsInputs(bytes ? std::string_view(*bytes) : std::string_view(), rows))
        return static_cast<double>(kPointsOutOfRange);
    const double action = rules.limits[type == kTypeHAV ? 0 : 1].Action;
    int64_t sum = 0;
    for (const PointsInput& row : rows) {
        try {
            // An excluded record adds nothing, but one out of range is unrated on its day.
            const int32_t points = ExposurePoints(rules.wbvVectorSum ? row.magnitudeVs : row.magnitude, action, row.hours);
            if (row.included) sum += points;
        } catch (const std::exception&) {
            return static_cast<double>(kPointsOutOfRange);
        }
    }
    return sum > std::numeric_limits<int32_t>::max() ? static_cast<double>(kPointsOutOfRange) : static_cast<double>(sum);
}

std::vector<WorkerDay> WorkerDaysOfRecords(Database& db, const RegisterFilter& filter, const FigureRules& rules) {
    auto records = LoadFigureRows(db, filter);
    return WorkerDays(records, rules);
}

}  // namespace

std::optional<DbStatement> WorkerDaysStatement(const Database& db, const RegisterFilter& filter,
                                               const FigureRules& rules) {
    const double havAction = rules.limits[0].Action, wbvAction = rules.limits[1].Action;
    if (!(havAction > 0 && WithinSureRange(havAction) && wbvAction > 0 && WithinSureRange(wbvAction)))
        return std::nullopt;
    // At the default action values each row's points are stored; other values rate every row here.
    static const ExposureLimitsTable defaults = DefaultExposureLimits();
    const bool atDefaults = havAction == defaults[0].Action && wbvAction == defaults[1].Action;
    DbStatement s;
    if (filter.tool.empty()) {
        // A day's totals hold all its tools.
        s.pointsInputs = !atDefaults;
        s.sql = std::string("SELECT employee, day, mtype, records, a8_squares, vdv_fourths, ") +
                (atDefaults ? (rules.wbvVectorSum ? "points_default_vs" : "points_default") : "unusual, points_inputs") +
                " FROM register_day_totals" + FilterClause(filter, s.values);
        return s;
    }
    std::string points;
    if (atDefaults) {
        points = rules.wbvVectorSum ? "SUM(points_default_vs)" : "SUM(points_default)";
    } else {
        // Each action value stands four times in the statement, ahead of the filter's values.
        for (int i = 0; i < 4; ++i) {
            s.values.push_back(ActionValue(db, havAction));
            s.values.push_back(ActionValue(db, wbvAction));
        }
        points = PointsSql(db, rules.wbvVectorSum);
    }
    s.sql = "SELECT employee, day, mtype, COUNT(*), SUM(a8_square), SUM(vdv_fourth), " + points +
            " FROM register_measurements" + FilterClause(filter, s.values) + " GROUP BY day, employee, mtype";
    return s;
}

std::vector<WorkerDay> LoadWorkerDays(Database& db, const RegisterFilter& filter, const FigureRules& rules) {
    const auto statement = WorkerDaysStatement(db, filter, rules);
    if (!statement) return WorkerDaysOfRecords(db, filter, rules);
    // In employee, day and type order. Rows gathered per employee (there are few) keep the
    // database's order of days, usually already the one wanted, and are sorted only where not.
    std::vector<TypeTotals> totals;
    {
        std::unordered_map<std::string, std::vector<TypeTotals>> byEmployee;
        const auto rows = db.Query(statement->sql, statement->values);
        totals.reserve(rows.size());
        std::vector<PointsInput> inputs;
        for (const DbRow& r : rows) {
            TypeTotals t;
            t.employee = DbText(r[0]), t.day = DbText(r[1]), t.type = DbInt(r[2]), t.records = DbInt(r[3]);
            t.a8Squares = DbDouble(r[4]), t.vdvFourths = DbDouble(r[5]);
            t.points = statement->pointsInputs ? RatedPoints(t.type, DbInt(r[6]), r[7], rules, inputs) : DbDouble(r[6]);
            auto& those = byEmployee[t.employee];
            those.push_back(std::move(t));
        }
        std::vector<std::string> employees;
        employees.reserve(byEmployee.size());
        for (const auto& [employee, those] : byEmployee) employees.push_back(employee);
        std::sort(employees.begin(), employees.end());
        const auto dayThenType = [](const TypeTotals& a, const TypeTotals& b) {
            return a.day != b.day ? a.day < b.day : a.type < b.type;
        };
        for (const std::string& employee : employees) {
            auto& those = byEmployee[employee];
            if (!std::is_sorted(those.begin(), those.end(), dayThenType))
                std::sort(those.begin(), those.end(), dayThenType);
            std::move(those.begin(), those.end(), std::back_inserter(totals));
        }
    }
    // Records without an employee and an employee named as they are shown would be one day.
    bool unnamed = false, namedAsUnnamed = false;
    for (const auto& t : totals) {
        unnamed = unnamed || t.employee.empty();
        namedAsUnnamed = namedAsUnnamed || t.employee == kNoEmployee;
    }
    if (unnamed && namedAsUnnamed) return WorkerDaysOfRecords(db, filter, rules);

    std::vector<WorkerDay> days;
    for (std::size_t i = 0; i < totals.size();) {
        const std::string employee = totals[i].employee, day = totals[i].day;
        WorkerDay d;
        d.employee = EmployeeLabel(employee);
        d.day = day;
        bool exact = true;
        for (; i < totals.size() && totals[i].employee == employee && totals[i].day == day; ++i) {
            const TypeTotals& t = totals[i];
            d.records += static_cast<int>(t.records);
            if (t.type != kTypeHAV && t.type != kTypeWBV) continue;
            if (!(t.points <= std::numeric_limits<int32_t>::max())) exact = false;
            GroupTotalSums sums;
            sums.SumA8Squares = t.a8Squares;
            sums.SumShiftVdvFourth = t.vdvFourths;
            sums.TotalPoints = exact ? static_cast<int32_t>(t.points) : 0;
            if (t.type == kTypeHAV) {
                d.havPoints = sums.TotalPoints, d.havA8 = sums.TotalA8();
            } else {
                d.wbvPoints = sums.TotalPoints, d.wbvA8 = sums.TotalA8(), d.vdv = sums.TotalVDV();
            }
        }
        if (!exact) {
            RegisterFilter one = filter;
            one.from = one.to = day;
            one.employee = employee;
            one.exactEmployee = true;
            auto again = WorkerDaysOfRecords(db, one, rules);
            if (again.empty()) continue;  // moved to another employee by an import meanwhile
            d = std::move(again.front());
        }
        d.level = LevelOf(d, rules.limits);
        days.push_back(std::move(d));
    }
    return days;
}

namespace {

// The included magnitudes of each tool and type.
using ToolMagnitudes = std::map<std::pair<std::string, int>, std::vector<double>>;

std::vector<ToolFigures> ToolFiguresOf(ToolMagnitudes& magnitudes, const FigureRules& rules) {
    std::vector<ToolFigures> out;
    for (auto& [key, values] : magnitudes) {
        ToolFigures t;
        t.tool = key.first;
        t.type = key.second;
        t.records = static_cast<int>(values.size());
        // Added in one order whatever order the database gives them in.
        std::sort(values.begin(), values.end());
        double sum = 0;
        for (double v : values) sum += v, t.maximum = std::max(t.maximum, v);
        t.mean = sum / static_cast<double>(values.size());
        if (values.size() >= 4) {
            double sq = 0;
            for (double v : values) sq += (v - t.mean) * (v - t.mean);
            t.standardDeviation = std::sqrt(sq / static_cast<double>(values.size() - 1));
        }
        // One record at the mean magnitude, rated as the Calculator rates a record.
        MeasurementData atMean;
        atMean.iMeasurementType = static_cast<int16_t>(t.type);
        atMean.ValueX = t.mean;
        atMean.Include = "Y";
        try {
            t.pointsPerHour = ComputeExposurePoints(rules.limits, rules.wbvVectorSum, atMean, 1);
        } catch (const std::exception&) {
            t.pointsPerHour.reset();
        }
        auto duration = [&](LimitLevel level) {
            try {
                return MaxDurationText(rules.limits, atMean, level, DurationBasis::Rms);
            } catch (const std::exception&) {
                return std::string();
            }
        };
        t.timeToAction = duration(LimitLevel::Action);
        t.timeToLimit = duration(LimitLevel::Limit);
        out.push_back(std::move(t));
    }
    return out;
}

}  // namespace

std::vector<ToolFigures> ToolTable(const std::vector<StoredMeasurement>& records, const FigureRules& rules) {
    ToolMagnitudes magnitudes;
    for (const auto& m : records) {
        if ((m.type != kTypeHAV && m.type != kTypeWBV) || m.include != "Y") continue;
        const auto rec = RestoreMeasurement(m);
        magnitudes[{m.tool, static_cast<int>(m.type)}].push_back(PointsMagnitude(rules.wbvVectorSum, *rec));
    }
    return ToolFiguresOf(magnitudes, rules);
}

DbStatement ToolFiguresStatement(const RegisterFilter& filter, const FigureRules& rules) {
    DbStatement s;
    const std::string magnitude = rules.wbvVectorSum ? "points_magnitude_vs" : "points_magnitude";
    s.sql = "SELECT tool, mtype, figure_unusual, " + magnitude + " FROM register_measurements" +
            FilterClause(filter, s.values) + " AND include_flag = 'Y' AND mtype IN (1, 2)";
    return s;
}

std::vector<ToolFigures> LoadToolFigures(Database& db, const RegisterFilter& filter, const FigureRules& rules) {
    const DbStatement statement = ToolFiguresStatement(filter, rules);
    ToolMagnitudes magnitudes;
    for (const DbRow& r : db.Query(statement.sql, statement.values)) {
        // A figure that failed at import is made again from the record, with its failure.
        if (DbInt(r[2]) != 0) return ToolTable(LoadFigureRows(db, filter), rules);
        magnitudes[{DbText(r[0]), static_cast<int>(DbInt(r[1]))}].push_back(DbDouble(r[3]));
    }
    return ToolFiguresOf(magnitudes, rules);
}

std::vector<Exceedance> Exceedances(const std::vector<WorkerDay>& days) {
    std::map<std::string, Exceedance> by;
    for (const auto& d : days) {
        if (d.level == ExposureLevel::Below) continue;
        Exceedance& e = by[d.employee];
        e.employee = d.employee;
        // A limit day raises both counters: days at Action, Below and Limit give actionDays 2 and
        // limitDays 1.
        ++e.actionDays;
        if (d.level == ExposureLevel::Limit) ++e.limitDays;
        // Days compare correctly as "yyyy-mm-dd" text, in whatever order they come. Only firstDay
        // needs the empty test, because no text sorts before "", while every day sorts after an
        // empty lastDay.
        if (e.firstDay.empty() || d.day < e.firstDay) e.firstDay = d.day;
        if (d.day > e.lastDay) e.lastDay = d.day;
    }
    std::vector<Exceedance> out;
    // The map hands the employees out sorted by label, and those without a day at action or above
    // never entered it.
    for (auto& [name, e] : by) out.push_back(std::move(e));
    return out;
}

}  // namespace jx
