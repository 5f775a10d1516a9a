#include "register/register_day_totals.h"

#include <bit>

namespace jx {
namespace {

constexpr const char* kColumns =
    "day, employee, mtype, records, a8_squares, vdv_fourths, points_default, points_default_vs, unusual, "
    "points_inputs";

// The rows' points inputs as bytes. SQLite has no aggregate of bytes: the program's adapter gives
// it register_points_inputs, which makes exactly the bytes PostgreSQL's form makes.
std::string PointsInputsAggregate(const Database& db) {
    const std::string of = db.Kind() == DbKind::Sqlite
                               ? "register_points_inputs(include_flag = 'Y', points_magnitude, points_magnitude_vs, "
                                 "exposure_h)"
                               : "string_agg(CASE WHEN points_magnitude_vs = points_magnitude THEN (CASE WHEN "
                                 "include_flag = 'Y' THEN '\\x01'::bytea ELSE '\\x00'::bytea END) || "
                                 "float8send(points_magnitude) ELSE (CASE WHEN include_flag = 'Y' THEN "
                                 "'\\x03'::bytea ELSE '\\x02'::bytea END) || float8send(points_magnitude) || "
                                 "float8send(points_magnitude_vs) END || float8send(exposure_h), ''::bytea)";
    return of + " FILTER (WHERE figure_unusual = 0 AND mtype IN (1, 2))";
}

// The doubles are added in the order of the index of days (SQLite reads them in it, PostgreSQL is
// told), so a key's sums are the same whichever rows were written when, and however it is read.
std::string SumsSelect(const Database& db, const std::string& from = "register_measurements") {
    const std::string order = db.Kind() == DbKind::Postgres ? " ORDER BY a8_square, vdv_fourth" : "";
    return "SELECT day, employee, mtype, COUNT(*), SUM(a8_square" + order + "), SUM(vdv_fourth" + order +
           "), SUM(points_default), SUM(points_default_vs), SUM(figure_unusual), " + PointsInputsAggregate(db) +
           " FROM " + from;
}

// Keys per statement, three values each (see the import's chunks).
std::size_t KeyChunk(const Database& db) { return db.Kind() == DbKind::Postgres ? 500 : 32; }

double BigEndianDouble(const unsigned char* p) {
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = bits << 8 | p[i];
    return std::bit_cast<double>(bits);
}

}  // namespace

std::string DayTotalsOfRowsSelect(const Database& db) { return SumsSelect(db) + " GROUP BY day, employee, mtype"; }

void CreateDayTotals(Database& db) {
    const bool sqlite = db.Kind() == DbKind::Sqlite;
    // SQLite keeps the rows in key order, so a range of days is one run of pages.
    db.Execute(std::string("CREATE TABLE register_day_totals (day TEXT NOT NULL, employee TEXT NOT NULL, mtype "
                           "INTEGER NOT NULL, records BIGINT NOT NULL, a8_squares DOUBLE PRECISION NOT NULL, "
                           "vdv_fourths DOUBLE PRECISION NOT NULL") +
                   (sqlite ? ", points_default INTEGER NOT NULL, points_default_vs INTEGER NOT NULL"
                           : ", points_default DOUBLE PRECISION NOT NULL, points_default_vs DOUBLE PRECISION NOT NULL") +
                   ", unusual BIGINT NOT NULL, points_inputs " + (sqlite ? "BLOB" : "BYTEA") +
                   ", PRIMARY KEY (day, employee, mtype))" + (sqlite ? " WITHOUT ROWID" : ""),
               {});
    // One employee's days.
    db.Execute("CREATE INDEX register_day_totals_by_employee ON register_day_totals (employee, day)", {});
    // The tools of a range read their magnitudes from the same index as the days' rows.
    if (sqlite) {
        db.Execute("DROP INDEX register_day_figures", {});
        db.Execute("CREATE INDEX register_day_figures ON register_measurements (day, employee, mtype, a8_square, "
                   "vdv_fourth, points_default, points_default_vs, include_flag, points_magnitude, "
                   "points_magnitude_vs, exposure_h, figure_unusual, tool)",
                   {});
    } else {
        // Each import reads the rows of the days it touches: from an index holding all they add
        // (in the order of the one it replaces), not from rows scattered over the table's pages.
        db.Execute("DROP INDEX register_day_points", {});
        db.Execute("CREATE INDEX register_day_rows ON register_measurements (day, employee, mtype, a8_square, "
                   "vdv_fourth) INCLUDE (points_default, points_default_vs, figure_unusual, include_flag, "
                   "points_magnitude, points_magnitude_vs, exposure_h, tool)",
                   {});
    }
    db.Execute(std::string("INSERT INTO register_day_totals (") + kColumns + ") " + DayTotalsOfRowsSelect(db), {});
}

DayTotalsStatements DayTotalsStatementsFor(const Database& db, std::size_t keys) {
    // PostgreSQL types the values of a VALUES list from the values alone.
    const std::string key = db.Kind() == DbKind::Postgres
                                ? "(CAST(? AS TEXT), CAST(? AS TEXT), CAST(? AS INTEGER))"
                                : "(?, ?, ?)";
    std::string list = "(VALUES ";
    for (std::size_t i = 0; i < keys; ++i) list += i ? "," + key : key;
    list += ") AS k";
    // A key's row is changed in place, which leaves the index of employees as it is.
    std::string assign;
    for (const char* column : {"records", "a8_squares", "vdv_fourths", "points_default", "points_default_vs", "unusual",
                               "points_inputs"})
        assign += std::string(assign.empty() ? "" : ", ") + column + " = excluded." + column;
    DayTotalsStatements s;
    // The rows of each key are found through the index of days (a join, which SQLite plans so).
    s.recompute = std::string("INSERT INTO register_day_totals (") + kColumns + ") " +
                  SumsSelect(db, list + " JOIN register_measurements ON day = k.column1 AND employee = k.column2 AND "
                                        "mtype = k.column3") +
                  " WHERE 1 = 1 GROUP BY day, employee, mtype ON CONFLICT (day, employee, mtype) DO UPDATE SET " +
                  assign;
    // SQLite searches an index for the keys of a subquery, not for those of a bare VALUES list.
    s.removeEmptied = "DELETE FROM register_day_totals WHERE (day, employee, mtype) IN (SELECT column1, column2, "
                      "column3 FROM " +
                      list +
                      ") AND NOT EXISTS (SELECT 1 FROM register_measurements m WHERE m.day = "
                      "register_day_totals.day AND m.employee = register_day_totals.employee AND m.mtype = "
                      "register_day_totals.mtype)";
    return s;
}

void RecomputeDayTotals(Database& db, const std::set<DayKey>& keys, const std::set<DayKey>& left) {
    if (keys.empty() && left.empty()) return;
    // Taken after the rows are written, and last: whoever holds it has no row lock left to wait
    // for, and its statements, each run after the lock was granted, see what the one before it
    // committed.
    if (db.Kind() == DbKind::Postgres) db.Execute("LOCK TABLE register_day_totals IN SHARE ROW EXCLUSIVE MODE", {});
    auto inChunks = [&](const std::set<DayKey>& which, std::string DayTotalsStatements::*statement) {
        const std::size_t chunk = KeyChunk(db);
        std::vector<DbValue> values;
        auto flush = [&] {
            if (values.empty()) return;
            db.Execute(DayTotalsStatementsFor(db, values.size() / 3).*statement, values);
            values.clear();
        };
        for (const DayKey& k : which) {
            values.insert(values.end(), {k.day, k.employee, k.type});
            if (values.size() / 3 >= chunk) flush();
        }
        flush();
    };
    inChunks(keys, &DayTotalsStatements::recompute);
    // Keys whose last row may have gone.
    inChunks(left, &DayTotalsStatements::removeEmptied);
}

bool ReadPointsInputs(std::string_view bytes, std::vector<PointsInput>& out) {
    out.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t at = 0; at < bytes.size();) {
        const unsigned char flags = p[at];
        if (flags > (kInputIncluded | kInputOwnVectorSum)) return false;
        const bool own = (flags & kInputOwnVectorSum) != 0;
        const std::size_t length = own ? 25 : 17;
        if (bytes.size() - at < length) return false;
        const unsigned char* row = p + at + 1;
        PointsInput input;
        input.included = (flags & kInputIncluded) != 0;
        input.magnitude = BigEndianDouble(row);
        input.magnitudeVs = own ? BigEndianDouble(row + 8) : input.magnitude;
        input.hours = BigEndianDouble(row + (own ? 16 : 8));
        out.push_back(input);
        at += length;
    }
    return true;
}

}  // namespace jx
