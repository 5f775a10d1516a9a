#pragma once
// The modules the windowed program loads by path from its library folder on first use, so that the
// libraries behind them are not loaded and bound before its first window: what every loader shares.
#include <QtGlobal>
#include <initializer_list>
#include <string>
#include <vector>

namespace jx {

// The module file `fileName` in the program's library folder.
std::string ProgramModulePath(const std::string& fileName);

// Loads the module at `path` and resolves `routines` by name: their addresses in that order, or none,
// with the reason in `error` ("The <what> module could not be loaded: <reason>", or that it lacks its
// routines). `error` is cleared when all are found.
std::vector<QFunctionPointer> LoadModuleRoutines(const std::string& path, const std::string& what,
                                                 std::initializer_list<const char*> routines, std::string* error);

// What a loader keeps of its module: the module, or the reason why it could not be loaded.
template <class Module>
struct KeptModule {
    Module module{};
    std::string error;
};

// The module file `fileName` of the program's library folder, loaded by `loadFrom` (a loader keeps the
// first attempt, in a function-local static, so that the module is loaded once, by whichever thread asks first).
template <class Module>
KeptModule<Module> LoadProgramModule(Module (*loadFrom)(const std::string&, std::string*), const std::string& fileName) {
    KeptModule<Module> kept;
    kept.module = loadFrom(ProgramModulePath(fileName), &kept.error);
    return kept;
}

}  // namespace jx
