#include "qt_platform/database_module.h"

#include "qt_platform/program_module.h"

namespace jx {

OpenDatabaseRoutine LoadDatabaseModuleFrom(const std::string& path, std::string* error) {
    const auto r = LoadModuleRoutines(path, "database", {"jx_open_database"}, error);
    return r.empty() ? nullptr : reinterpret_cast<OpenDatabaseRoutine>(r[0]);
}

std::unique_ptr<Database> OpenRegisterDatabase(const RegisterAddress& address) {
    // The register is read on worker threads too: the first of them loads it.
    static const auto loaded = LoadProgramModule(LoadDatabaseModuleFrom, "libJentrixDatabase.so");
    if (!loaded.module) throw DatabaseError(DbFailure::Other, loaded.error);
    return std::unique_ptr<Database>(loaded.module(&address));
}

}  // namespace jx
