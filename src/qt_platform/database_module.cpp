#include "qt_platform/database_module.h"

#include <QDir>
#include <QLibrary>

#include "qt_platform/program_folders.h"

namespace jx {

OpenDatabaseRoutine LoadDatabaseModuleFrom(const std::string& path, std::string* error) {
    QLibrary library(QString::fromStdString(path));
    if (!library.load()) {
        *error = "The database module could not be loaded: " + library.errorString().toStdString();
        return nullptr;
    }
    auto open = reinterpret_cast<OpenDatabaseRoutine>(library.resolve("jx_open_database"));
    if (!open) {
        *error = "The database module " + path + " lacks its routines.";
        return nullptr;
    }
    error->clear();
    return open;
}

std::unique_ptr<Database> OpenRegisterDatabase(const RegisterAddress& address) {
    struct Loaded {
        OpenDatabaseRoutine open = nullptr;
        std::string error;
    };
    // The register is read on worker threads too: the first of them loads it.
    static const Loaded loaded = [] {
        Loaded l;
        const QString path = QDir(QString::fromStdString(ProgramLibraryFolder())).filePath("libJentrixDatabase.so");
        l.open = LoadDatabaseModuleFrom(path.toStdString(), &l.error);
        return l;
    }();
    if (!loaded.open) throw DatabaseError(DbFailure::Other, loaded.error);
    return std::unique_ptr<Database>(loaded.open(&address));
}

}  // namespace jx
