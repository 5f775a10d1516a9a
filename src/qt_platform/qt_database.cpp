#include "qt_platform/qt_database.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

#include <sqlite3.h>

namespace jx {
namespace {

DbFailure Classify(const QSqlError& error, bool postgres) {
    const QString code = error.nativeErrorCode();
    if (postgres) {
        // Serialization failure, deadlock, unique violation: another importer won a race.
        if (code == "40001" || code == "40P01" || code == "23505") return DbFailure::Conflict;
        if (code.startsWith("08") || code == "57P01" || code == "57P02" || code == "57P03" ||
            error.type() == QSqlError::ConnectionError)
            return DbFailure::Unreachable;
        return DbFailure::Other;
    }
    // SQLITE_BUSY, SQLITE_LOCKED (extended codes keep the low byte).
    const int n = code.toInt() & 0xff;
    if (n == 5 || n == 6) return DbFailure::Conflict;
    return DbFailure::Other;
}

QVariant ToVariant(const DbValue& v) {
    if (const auto* i = std::get_if<int64_t>(&v)) return QVariant(static_cast<qlonglong>(*i));
    if (const auto* d = std::get_if<double>(&v)) return QVariant(*d);
    if (const auto* s = std::get_if<std::string>(&v)) return QVariant(QString::fromStdString(*s));
    return QVariant();
}

DbValue FromVariant(const QVariant& v) {
    if (v.isNull()) return std::monostate{};
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return static_cast<int64_t>(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::QByteArray: {
        // A BLOB or BYTEA: its bytes as they are.
        const QByteArray bytes = v.toByteArray();
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    default:
        return v.toString().toStdString();
    }
}

// register_points_inputs(included, magnitude, magnitude with "WBV_ExpPoints", hours): per row the
// bytes the register's PostgreSQL form makes (register_day_totals.cpp), so one reader serves both:
// a byte of flags (1 included, 2 the second magnitude differs), the magnitude, the second one if it
// differs, the hours, each float8send's big-endian double. NULL without rows.
void PointsInputsStep(sqlite3_context* context, int, sqlite3_value** args) {
    auto** bytes = static_cast<std::string**>(sqlite3_aggregate_context(context, sizeof(std::string*)));
    if (!bytes) return sqlite3_result_error_nomem(context);
    for (int i = 0; i < 4; ++i)
        if (sqlite3_value_type(args[i]) == SQLITE_NULL) return;
    if (!*bytes) *bytes = new std::string;
    std::string& out = **bytes;
    const double magnitude = sqlite3_value_double(args[1]), vectorSum = sqlite3_value_double(args[2]);
    const bool differs = !(vectorSum == magnitude);
    out.push_back(static_cast<char>((sqlite3_value_int64(args[0]) != 0 ? 1 : 0) | (differs ? 2 : 0)));
    auto put = [&](double v) {
        const auto bits = std::bit_cast<uint64_t>(v);
        for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<char>(bits >> shift & 0xff));
    };
    put(magnitude);
    if (differs) put(vectorSum);
    put(sqlite3_value_double(args[3]));
}

void PointsInputsFinal(sqlite3_context* context) {
    auto** bytes = static_cast<std::string**>(sqlite3_aggregate_context(context, 0));
    if (!bytes || !*bytes) return sqlite3_result_null(context);
    sqlite3_result_blob64(context, (*bytes)->data(), (*bytes)->size(), SQLITE_TRANSIENT);
    delete *bytes;
    *bytes = nullptr;
}

// Qt's SQLite driver is built on the system's library, which this program links too.
void AddRegisterFunctions(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return;
    sqlite3* sqlite = *static_cast<sqlite3* const*>(handle.constData());
    if (sqlite)
        sqlite3_create_function_v2(sqlite, "register_points_inputs", 4, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   nullptr, PointsInputsStep, PointsInputsFinal, nullptr);
}

class QtDatabase final : public Database {
public:
    QtDatabase(const RegisterAddress& address) : address_(address) {
        static std::atomic<int> counter{0};
        name_ = QStringLiteral("jentrix-register-%1").arg(++counter);
        QSqlDatabase db = QSqlDatabase::addDatabase(address.postgres ? "QPSQL" : "QSQLITE", name_);
        if (!db.isValid())
            Fail(DbFailure::Other, std::string("the ") + (address.postgres ? "PostgreSQL" : "SQLite") +
                                       " driver of Qt SQL is not installed");
        if (address.postgres) {
            db.setHostName(QString::fromStdString(address.host));
            db.setPort(address.port);
            db.setDatabaseName(QString::fromStdString(address.dbname));
            if (!address.user.empty()) db.setUserName(QString::fromStdString(address.user));
            QString options = "connect_timeout=10";
            if (!address.sslmode.empty()) options += ";sslmode=" + QString::fromStdString(address.sslmode);
            db.setConnectOptions(options);
        } else {
            const QFileInfo info(QString::fromStdString(address.sqlitePath));
            if (!QDir().mkpath(info.absolutePath()))
                Fail(DbFailure::Other, "cannot create the folder " + info.absolutePath().toStdString());
            db.setDatabaseName(info.absoluteFilePath());
            // Two programs on one file wait for each other instead of failing.
            db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=30000");
        }
        if (!db.open()) {
            const QSqlError e = db.lastError();
            Fail(address.postgres ? DbFailure::Unreachable : DbFailure::Other,
                 "cannot open the register " + Location() + ": " + e.text().toStdString());
        }
        if (!address.postgres) {
            AddRegisterFunctions(db);
            // Switching a new file to WAL takes it whole, and SQLite answers "locked" at once, without
            // waiting, while another program holds it: wait here as the busy timeout would.
            for (int attempt = 0;; ++attempt) {
                try {
                    Execute("PRAGMA journal_mode=WAL", {});
                    break;
                } catch (const DatabaseError& e) {
                    if (e.failure() != DbFailure::Conflict || attempt >= 1500) throw;
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            }
            // A register of a million rows keeps its indexes' pages in memory (64 MB at most).
            Execute("PRAGMA cache_size=-65536", {});
            Execute("PRAGMA foreign_keys=ON", {});
        }
    }

    ~QtDatabase() override {
        cache_.clear();
        plain_ = QSqlQuery();
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            if (db.isOpen()) db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }

    DbKind Kind() const override { return address_.postgres ? DbKind::Postgres : DbKind::Sqlite; }
    std::string Location() const override { return DescribeAddress(address_); }

    void Begin() override {
        if (address_.postgres) {
            if (!Connection().transaction()) Throw(Connection().lastError());
        } else {
            // IMMEDIATE takes the write lock up front, so two writers wait in turn rather than one
            // failing when it upgrades a read to a write.
            Direct("BEGIN IMMEDIATE");
        }
    }
    void Commit() override {
        if (!address_.postgres) return Direct("COMMIT");
        if (!Connection().commit()) Throw(Connection().lastError());
    }
    void Rollback() override {
        // A broken connection has no transaction left to end: nothing to report.
        if (address_.postgres) {
            Connection().rollback();
            plannedGeneric_.reset();  // a SET in the transaction is undone with it
        } else {
            QSqlQuery(Connection()).exec("ROLLBACK");
        }
    }

    std::vector<DbRow> Query(const std::string& sql, const std::vector<DbValue>& values) override {
        QSqlQuery& q = Run(sql, values);
        std::vector<DbRow> rows;
        const int columns = q.record().count();
        while (q.next()) {
            DbRow row;
            row.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c) row.push_back(FromVariant(q.value(c)));
            rows.push_back(std::move(row));
        }
        q.finish();
        return rows;
    }

    int64_t Execute(const std::string& sql, const std::vector<DbValue>& values) override {
        QSqlQuery& q = Run(sql, values);
        const int64_t n = q.numRowsAffected();
        q.finish();
        return n;
    }

private:
    QSqlDatabase Connection() const { return QSqlDatabase::database(name_, false); }

    void Direct(const char* sql) {
        QSqlQuery q(Connection());
        if (!q.exec(QString::fromLatin1(sql))) Throw(q.lastError());
    }

    // Statements are prepared once per connection, often while the register is still empty. A
    // lookup's plan cached then (a scan of the whole table) would be kept as the table grows, so
    // lookups are planned afresh each time; an insert's plan does not depend on the table, and
    // planning thousands of values afresh costs more than it brings.
    void PlanFor(const QString& sql) {
        const bool generic = sql.startsWith("INSERT");
        if (plannedGeneric_ && *plannedGeneric_ == generic) return;
        Direct(generic ? "SET plan_cache_mode = force_generic_plan" : "SET plan_cache_mode = force_custom_plan");
        plannedGeneric_ = generic;
    }

    [[noreturn]] void Fail(DbFailure f, const std::string& message) const { throw DatabaseError(f, message); }

    QSqlQuery& Run(const std::string& sql, const std::vector<DbValue>& values) {
        const QString text = QString::fromStdString(sql);
        if (values.empty()) {
            // A statement without values (the schema's, PRAGMA) runs as it is: PostgreSQL cannot
            // prepare DDL.
            plain_ = QSqlQuery(Connection());
            plain_.setForwardOnly(true);
            if (!plain_.exec(text)) Throw(plain_.lastError());
            return plain_;
        }
        auto it = cache_.find(text);
        if (it == cache_.end()) {
            // Statements differ only in their count of rows: a few dozen texts at most.
            if (cache_.size() > 64) cache_.clear();
            QSqlQuery q(Connection());
            q.setForwardOnly(true);
            if (!q.prepare(text)) Throw(q.lastError());
            it = cache_.insert(text, q);
        }
        if (address_.postgres) PlanFor(text);
        QSqlQuery& q = it.value();
        for (std::size_t i = 0; i < values.size(); ++i) q.bindValue(static_cast<int>(i), ToVariant(values[i]));
        if (!q.exec()) {
            const QSqlError e = q.lastError();
            cache_.erase(it);
            Throw(e);
        }
        return q;
    }

    [[noreturn]] void Throw(const QSqlError& e) const {
        QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
        if (!e.driverText().isEmpty() && !e.databaseText().isEmpty() && e.type() == QSqlError::ConnectionError)
            text = e.driverText() + ": " + e.databaseText();
        text = text.trimmed();
        if (text.endsWith("()")) text = text.chopped(2).trimmed();  // no SQLSTATE to show
        Fail(Classify(e, address_.postgres), text.toStdString());
    }

    RegisterAddress address_;
    QString name_;
    QHash<QString, QSqlQuery> cache_;
    QSqlQuery plain_;
    std::optional<bool> plannedGeneric_;
};

}  // namespace

std::unique_ptr<Database> OpenQtDatabase(const RegisterAddress& address) {
    return std::make_unique<QtDatabase>(address);
}

}  // namespace jx
