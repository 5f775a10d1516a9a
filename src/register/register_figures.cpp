/*
 * Stored measurements are selected by a filter, restored to the calculation's own records and
 * condensed into figures by day and by tool. LoadFigureRows supplies the order that WorkerDays
 * relies on, and Exceedances then works on the finished days, not on the records. Figures that
 * cannot be computed stay empty or are counted as unrated in these results, so that one bad record
 * does not cost a whole day.
 */
#include "register/register_figures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "analysis/exposure_calculations.h"
#include "model/codes.h"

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

std::vector<ToolFigures> ToolTable(const std::vector<StoredMeasurement>& records, const FigureRules& rules) {
    // Tool and type form the key together, so a tool used for both types gets two rows, sorted by
    // name and then type.
    std::map<std::pair<std::string, int>, std::vector<double>> magnitudes;
    for (const auto& m : records) {
        // Records not marked "Y" are left out before a group is made, so every group has at least
        // one value and the mean never divides by zero.
        if ((m.type != kTypeHAV && m.type != kTypeWBV) || m.include != "Y") continue;
        const auto rec = RestoreMeasurement(m);
        magnitudes[{m.tool, static_cast<int>(m.type)}].push_back(PointsMagnitude(rules.wbvVectorSum, *rec));
    }
    std::vector<ToolFigures> out;
    for (const auto& [key, values] : magnitudes) {
        ToolFigures t;
        t.tool = key.first;
        t.type = key.second;
        t.records = static_cast<int>(values.size());
        double sum = 0;
        for (double v : values) sum += v, t.maximum = std::max(t.maximum, v);
        t.mean = sum / static_cast<double>(values.size());
        if (values.size() >= 4) {
            double sq = 0;
            for (double v : values) sq += (v - t.mean) * (v - t.mean);
            // Sample deviation, dividing by n - 1. Magnitudes 2, 4, 4, 6 have the mean 4 and
            // squares adding up to 8, so the result is the root of 8 / 3, about 1.63.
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
            // A rating that fails leaves this field empty and the tool stays in the table with its
            // mean and maximum; the durations below become empty texts in the same way.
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
