#pragma once
// The register's database adapter (Qt SQL and SQLite) of the windowed program, in the module
// libJentrixDatabase.so: loaded from the program's library folder when the register is first opened,
// so that Qt SQL and SQLite are not loaded and bound before the first window. jentrix-cli and the
// tests call OpenQtDatabase themselves.
#include <memory>
#include <string>

#include "platform/database.h"

namespace jx {

using OpenDatabaseRoutine = Database* (*)(const RegisterAddress*);

// The opening routine of the module at `path`; null, with the reason in `error`, when it cannot be loaded.
OpenDatabaseRoutine LoadDatabaseModuleFrom(const std::string& path, std::string* error);

// Opens the register as OpenQtDatabase does, through the module from the program's library folder
// (loaded once). Throws DatabaseError with the reason, also when the module cannot be loaded.
std::unique_ptr<Database> OpenRegisterDatabase(const RegisterAddress& address);

}  // namespace jx
