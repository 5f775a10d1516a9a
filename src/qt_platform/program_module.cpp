/*
 * Finds a module in the library folder and turns its routine names into addresses, all or nothing.
 * A caller therefore needs to test only for an empty result before it indexes the list.
 */
#include "qt_platform/program_module.h"

#include <QDir>
#include <QLibrary>

#include "qt_platform/program_folders.h"

namespace jx {

std::string ProgramModulePath(const std::string& fileName) {
    return QDir(QString::fromStdString(ProgramLibraryFolder())).filePath(QString::fromStdString(fileName)).toStdString();
}

std::vector<QFunctionPointer> LoadModuleRoutines(const std::string& path, const std::string& what,
                                                 std::initializer_list<const char*> routines, std::string* error) {
    // Never unloaded: the routines are used until the program ends.
    QLibrary library(QString::fromStdString(path));
    // QLibrary's destructor does not unload, so the addresses stay valid after this local object
    // is gone.
    if (!library.load()) {
        *error = "The " + what + " module could not be loaded: " + library.errorString().toStdString();
        return {};
    }
    std::vector<QFunctionPointer> found;
    for (const char* name : routines) {
        const QFunctionPointer routine = library.resolve(name);
        if (!routine) {
            *error = "The " + what + " module " + path + " lacks its routines.";
            // Addresses already found are dropped: with two of three names resolved, the caller
            // still gets an empty list.
            return {};
        }
        found.push_back(routine);
    }
    error->clear();
    return found;
}

}  // namespace jx
