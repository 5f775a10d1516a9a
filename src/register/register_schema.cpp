#include "register/register_schema.h"

#include <functional>
#include <vector>

#include "register/register_day_totals.h"
#include "register/register_record.h"
#include "register/register_stored_figures.h"

namespace jx {
namespace {

bool TableExists(Database& db, const std::string& table) {
    const char* sql = db.Kind() == DbKind::Sqlite
                          ? "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"
                          : "SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() AND "
                            "table_name = ?";
    return !db.Query(sql, {table}).empty();
}

// A column added here would not reach a register already at version 1, where this step no longer
// runs; it needs a step of its own.
void CreateMeasurements(Database& db) {
    const std::string id = db.Kind() == DbKind::Sqlite ? "id INTEGER PRIMARY KEY" : "id BIGSERIAL PRIMARY KEY";
    // ident joins the identity (serial, record name, start, type): one row per measurement.
    db.Execute("CREATE TABLE register_measurements (" + id +
                   ", ident TEXT NOT NULL UNIQUE"
                   ", serial TEXT NOT NULL, record_name TEXT NOT NULL, start_at TEXT NOT NULL, mtype INTEGER NOT NULL"
                   ", day TEXT NOT NULL, a8 INTEGER NOT NULL, instrument TEXT NOT NULL, metric INTEGER NOT NULL"
                   ", units INTEGER NOT NULL, include_flag TEXT NOT NULL, enable_vector_sum INTEGER NOT NULL"
                   ", enable_vdv INTEGER NOT NULL, exposure_s BIGINT NOT NULL, measured_s BIGINT NOT NULL"
                   ", rms_x DOUBLE PRECISION NOT NULL, rms_y DOUBLE PRECISION NOT NULL, rms_z DOUBLE PRECISION NOT NULL"
                   ", vdv_x DOUBLE PRECISION NOT NULL, vdv_y DOUBLE PRECISION NOT NULL, vdv_z DOUBLE PRECISION NOT NULL"
                   ", vector_sum DOUBLE PRECISION NOT NULL, dominant_axis DOUBLE PRECISION NOT NULL"
                   ", vdv_dominant_axis DOUBLE PRECISION NOT NULL"
                   ", employee TEXT NOT NULL, tool TEXT NOT NULL, location TEXT NOT NULL, note TEXT NOT NULL"
                   ", file_path TEXT NOT NULL, file_hash TEXT NOT NULL, folder_name TEXT NOT NULL"
                   ", group_name TEXT NOT NULL, record_number INTEGER NOT NULL"
                   ", imported_at TEXT NOT NULL, imported_by TEXT NOT NULL, row_hash TEXT NOT NULL)",
               {});
}

// The queries read a range of days, per employee or per tool.
void CreateQueryIndexes(Database& db) {
    // The leading column decides the use: day first for a range over all workers, employee or tool
    // first for the range of one of them. Days as year-month-day text sort in date order.
    db.Execute("CREATE INDEX register_by_day ON register_measurements (day, employee)", {});
    db.Execute("CREATE INDEX register_by_employee ON register_measurements (employee, day)", {});
    db.Execute("CREATE INDEX register_by_tool ON register_measurements (tool, day)", {});
}

// Makes the stored figures of every row already there, `assign` naming the columns set.
void FillFigures(Database& db, const std::string& assign,
                 const std::function<void(const StoredFigures&, std::vector<DbValue>&)>& append) {
    const std::string update = "UPDATE register_measurements SET " + assign + " WHERE id = ?";
    for (int64_t last = 0;;) {
        const auto rows = db.Query("SELECT id, " + StoredColumns() +
                                       " FROM register_measurements WHERE id > ? ORDER BY id LIMIT 1000",
                                   {last});
        if (rows.empty()) break;
        for (const DbRow& r : rows) {
            last = DbInt(r[0]);
            std::vector<DbValue> values;
            values.reserve(static_cast<std::size_t>(FigureColumnCount()) + 1);
            append(FiguresOf(ReadStored(r, 1)), values);
            values.emplace_back(last);
            db.Execute(update, values);
        }
    }
}

// The figures a worker day adds up (register_stored_figures.h), made for the rows already there. A
// covering index in day order lets the database total a range of days from it alone; the tool
// filters match anywhere in a name, which no index serves, so the tool index goes.
void AddStoredFigures(Database& db) {
    for (const char* column : {"a8_square DOUBLE PRECISION", "vdv_fourth DOUBLE PRECISION",
                               "points_magnitude DOUBLE PRECISION", "points_magnitude_vs DOUBLE PRECISION",
                               "exposure_h DOUBLE PRECISION", "figure_unusual INTEGER"})
        db.Execute(std::string("ALTER TABLE register_measurements ADD COLUMN ") + column + " NOT NULL DEFAULT 0", {});
    FillFigures(db, "a8_square = ?, vdv_fourth = ?, points_magnitude = ?, points_magnitude_vs = ?, exposure_h = ?, "
                    "figure_unusual = ?",
                [](const StoredFigures& f, std::vector<DbValue>& values) {
                    values.insert(values.end(), {f.a8Square, f.vdvFourth, f.pointsMagnitude, f.pointsMagnitudeVs,
                                                 f.exposureHours, f.unusual});
                });
    db.Execute("DROP INDEX register_by_tool", {});
    db.Execute("DROP INDEX register_by_day", {});
    db.Execute("CREATE INDEX register_day_figures ON register_measurements (day, employee, mtype, include_flag, "
               "a8_square, vdv_fourth, points_magnitude, points_magnitude_vs, exposure_h, figure_unusual)",
               {});
}

// Each row's points at the default action values (register_stored_figures.h). PostgreSQL adds up
// BIGINT as NUMERIC, slowly: there they are doubles, exact for whole numbers far beyond any sum.
void AddPointsAtDefaults(Database& db) {
    const std::string type = db.Kind() == DbKind::Sqlite ? " INTEGER" : " DOUBLE PRECISION";
    for (const char* column : {"points_default", "points_default_vs"})
        db.Execute(std::string("ALTER TABLE register_measurements ADD COLUMN ") + column + type + " NOT NULL DEFAULT 0",
                   {});
    FillFigures(db, "points_default = ?, points_default_vs = ?",
                [](const StoredFigures& f, std::vector<DbValue>& values) {
                    values.insert(values.end(), {f.pointsAtDefaults, f.pointsAtDefaultsVs});
                });
    if (db.Kind() == DbKind::Sqlite) {
        // SQLite reaches an index row's columns in order: the common question's come first.
        db.Execute("DROP INDEX register_day_figures", {});
        db.Execute("CREATE INDEX register_day_figures ON register_measurements (day, employee, mtype, a8_square, "
                   "vdv_fourth, points_default, points_default_vs, include_flag, points_magnitude, "
                   "points_magnitude_vs, exposure_h, figure_unusual)",
                   {});
    } else {
        // PostgreSQL reads the wide index's pages through its buffers, more of them than its default
        // buffers hold: the common question has a narrow index of its own. (SQLite would gain
        // little from one and lose a quarter of its import rate.)
        db.Execute("CREATE INDEX register_day_points ON register_measurements (day, employee, mtype, a8_square, "
                   "vdv_fourth, points_default, points_default_vs)",
                   {});
    }
}

// Step n moves version n - 1 to n.
const std::vector<std::function<void(Database&)>>& Steps() {
    static const std::vector<std::function<void(Database&)>> steps = {CreateMeasurements, CreateQueryIndexes,
                                                                      AddStoredFigures, AddPointsAtDefaults,
                                                                      CreateDayTotals};
    return steps;
}

}  // namespace

int StoredSchemaVersion(Database& db) {
    // Asked first because selecting from a missing table is an error, and on Postgres an error
    // inside a transaction makes the statements after it fail too.
    if (!TableExists(db, "register_schema")) return 0;
    const auto rows = db.Query("SELECT version FROM register_schema", {});
    return rows.empty() ? 0 : static_cast<int>(DbInt(rows[0][0]));
}

SchemaResult EnsureRegisterSchema(Database& db, int target) {
    SchemaResult result;
    try {
        // Cheap check first, so a current register is never locked for writing.
        result.version = StoredSchemaVersion(db);
        if (result.version > kRegisterSchemaVersion) {
            result.message = "the register " + db.Location() + " has schema version " +
                             std::to_string(result.version) + ", newer than this program knows (" +
                             std::to_string(kRegisterSchemaVersion) + "): update the program; nothing was written";
            return result;
        }
        if (result.version >= target) {
            result.ok = true;
            return result;
        }
        db.Begin();
        try {
            // Two programs starting at once: one creates, the other waits and then finds it done.
            if (db.Kind() == DbKind::Postgres) db.Query("SELECT pg_advisory_xact_lock(58230417)", {});
            // Read again inside the transaction, as another program may have moved the register on
            // since the first check.
            int version = StoredSchemaVersion(db);
            if (version == 0 && !TableExists(db, "register_schema")) {
                db.Execute("CREATE TABLE register_schema (version INTEGER NOT NULL)", {});
                db.Execute("INSERT INTO register_schema (version) VALUES (0)", {});
            }
            if (version > kRegisterSchemaVersion) {
                // A newer program got here first. The rollback ends this transaction before the
                // second call, whose first check then returns the refusal.
                db.Rollback();
                return EnsureRegisterSchema(db, target);
            }
            // From version 0 to target 2 entries 0 and 1 run, from version 1 just entry 1. If the
            // target is already reached, none runs and the update writes the same number back. A
            // target beyond the list makes at() throw std::out_of_range, which reaches the caller
            // after the rollback.
            for (; version < target; ++version) Steps().at(static_cast<std::size_t>(version))(db);
            db.Execute("UPDATE register_schema SET version = ?", {static_cast<int64_t>(version)});
            db.Commit();
        } catch (...) {
            db.Rollback();
            throw;
        }
        result.ok = true;
    } catch (const DatabaseError& e) {
        result.message = "cannot prepare the register " + db.Location() + ": " + e.what();
    }
    return result;
}

}  // namespace jx
