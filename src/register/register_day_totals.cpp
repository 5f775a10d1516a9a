#include "register/register_day_totals.h"

#include <algorithm>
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
                               : "string_agg(float8send(points_magnitude) || float8send(points_magnitude_vs) || "
                                 "float8send(exposure_h) || CASE WHEN include_flag = 'Y' THEN '\\x01'::bytea ELSE "
                                 "'\\x00'::bytea END, ''::bytea)";
    return of + " FILTER (WHERE figure_unusual = 0 AND mtype IN (1, 2))";
}

std::string SumsSelect(const Database& db) {
    return "SELECT day, employee, mtype, COUNT(*), SUM(a8_square), SUM(vdv_fourth), SUM(points_default), "
           "SUM(points_default_vs), SUM(figure_unusual), " +
           PointsInputsAggregate(db) + " FROM register_measurements";
}

// Keys per statement, three values each (see the import's chunks).
std::size_t KeyChunk(const Database& db) { return db.Kind() == DbKind::Postgres ? 500 : 32; }

double BigEndianDouble(const unsigned char* p) {
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = bits << 8 | p[i];
    return std::bit_cast<double>(bits);
}

}  // namespace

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
    db.Execute(std::string("INSERT INTO register_day_totals (") + kColumns + ") " + SumsSelect(db) +
                   " GROUP BY day, employee, mtype",
               {});
}

std::string DayTotalsOfRowsSelect(const Database& db) { return SumsSelect(db) + " GROUP BY day, employee, mtype"; }

void RecomputeDayTotals(Database& db, const std::set<DayKey>& keys) {
    if (keys.empty()) return;
    // Taken after the rows are written, and last: whoever holds it has no row lock left to wait
    // for, and its statements, each run after the lock was granted, see what the one before it
    // committed.
    if (db.Kind() == DbKind::Postgres) db.Execute("LOCK TABLE register_day_totals IN SHARE ROW EXCLUSIVE MODE", {});
    // PostgreSQL types the values of a VALUES list from the values alone.
    const std::string key = db.Kind() == DbKind::Postgres
                                ? "(CAST(? AS TEXT), CAST(? AS TEXT), CAST(? AS INTEGER))"
                                : "(?, ?, ?)";
    const std::string insert = std::string("INSERT INTO register_day_totals (") + kColumns + ") " + SumsSelect(db);
    const std::size_t chunk = KeyChunk(db);
    std::vector<DbValue> values;
    std::string list;
    auto flush = [&] {
        if (values.empty()) return;
        const std::string in = " WHERE (day, employee, mtype) IN (VALUES " + list + ")";
        db.Execute("DELETE FROM register_day_totals" + in, values);
        db.Execute(insert + in + " GROUP BY day, employee, mtype", values);
        values.clear();
        list.clear();
    };
    for (const DayKey& k : keys) {
        list += list.empty() ? key : "," + key;
        values.insert(values.end(), {k.day, k.employee, k.type});
        if (values.size() / 3 >= chunk) flush();
    }
    flush();
}

bool ReadPointsInputs(const std::string& bytes, std::vector<PointsInput>& out) {
    out.clear();
    if (bytes.size() % kPointsInputBytes != 0) return false;
    out.reserve(bytes.size() / kPointsInputBytes);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t at = 0; at < bytes.size(); at += kPointsInputBytes) {
        const unsigned char* row = p + at;
        if (row[24] > 1) return false;
        out.push_back({row[24] == 1, BigEndianDouble(row), BigEndianDouble(row + 8), BigEndianDouble(row + 16)});
    }
    return true;
}

}  // namespace jx
