#pragma once
// The register's tables and their version. The program creates them on first use and moves an
// older version forward in one transaction; a newer version than it knows is refused untouched.
#include <string>

#include "platform/database.h"

namespace jx {

inline constexpr int kRegisterSchemaVersion = 5;

struct SchemaResult {
    bool ok = false;
    int version = 0;      // the version found (0: none) before anything was done
    std::string message;  // why not ok
};

// Brings the schema to `target` (the program's own version unless a test asks for an older one).
SchemaResult EnsureRegisterSchema(Database& db, int target = kRegisterSchemaVersion);

// The version stored, 0 when the register has no schema yet. Throws DatabaseError.
int StoredSchemaVersion(Database& db);

}  // namespace jx
