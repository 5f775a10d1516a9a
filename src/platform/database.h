#pragma once
// A relational database as the register needs it: prepared statements with bound values only,
// transactions and typed columns. The statement texts are the program's own; values from files or
// users are always bound, never written into a statement.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace jx {

// Text, and read back from a BLOB or BYTEA column its bytes as they are.
using DbValue = std::variant<std::monostate, int64_t, double, std::string>;
using DbRow = std::vector<DbValue>;

enum class DbKind { Sqlite, Postgres };

// Where a database is: a SQLite file, or a PostgreSQL server. Never a password: the server's client
// library reads it from ~/.pgpass or PGPASSWORD.
struct RegisterAddress {
    bool postgres = false;
    std::string sqlitePath;  // SQLite
    std::string host, user, dbname, sslmode;
    int port = 5432;
};
// The address as the user may see it.
std::string DescribeAddress(const RegisterAddress& address);

// What went wrong, so a caller can retry a transaction that lost a race.
enum class DbFailure {
    Other,
    Conflict,     // serialization failure, deadlock, unique-key race, busy: retrying may succeed
    Unreachable,  // the server cannot be reached or the connection broke
};

class DatabaseError : public std::runtime_error {
public:
    DatabaseError(DbFailure failure, const std::string& message) : std::runtime_error(message), failure_(failure) {}
    DbFailure failure() const { return failure_; }

private:
    DbFailure failure_;
};

class Database {
public:
    virtual ~Database() = default;
    virtual DbKind Kind() const = 0;
    // Where the database is, for the user; never holds a password.
    virtual std::string Location() const = 0;

    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;

    // Each throws DatabaseError. Placeholders are "?", bound in order.
    virtual std::vector<DbRow> Query(const std::string& sql, const std::vector<DbValue>& values) = 0;
    // Rows changed.
    virtual int64_t Execute(const std::string& sql, const std::vector<DbValue>& values) = 0;
};

// Typed reads of a column; a NULL reads as 0 or "".
int64_t DbInt(const DbValue& v);
double DbDouble(const DbValue& v);
std::string DbText(const DbValue& v);

}  // namespace jx
