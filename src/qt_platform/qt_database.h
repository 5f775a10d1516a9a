#pragma once
// The register's database on Qt SQL: QSQLITE for a file, QPSQL for a PostgreSQL server.
#include <memory>
#include <string>

#include "platform/database.h"

namespace jx {

// Opens (creating a SQLite file and its folder when missing); throws DatabaseError with the reason.
std::unique_ptr<Database> OpenQtDatabase(const RegisterAddress& address);

}  // namespace jx
