/*
 * Binds the adapter library at run time by filling a table of function pointers. load either fills
 * all of them or leaves them all null, and the destructor unloads the library, so no pointer may
 * be used after the object is gone.
 */
#include "ftcspi_library.h"

#include <dlfcn.h>

#include <cstdlib>

#include "kinterel/kinterel.h"

namespace kinterel {

FtcspiLibrary::~FtcspiLibrary() {
    if (handle_) dlclose(handle_);
}

std::string FtcspiLibrary::load() {
    // Repeated calls are harmless: once loaded, the library stays in place, even if the
    // environment variable has changed since.
    if (handle_) return {};
    const char* env = std::getenv(kFtcspiEnv);
    // An environment variable that is set but empty counts as unset.
    const std::string name = env && *env ? env : kDefaultFtcspi;
    // RTLD_LOCAL keeps the adapter's SPI_ names out of the global namespace.
    void* h = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        const char* why = dlerror();
        return "The FTCSPI library " + name + " could not be loaded: " + (why ? why : "unknown reason") + ".";
    }
    struct Entry {
        const char* symbol;
        void** slot;
    };
    const Entry entries[] = {
        {"SPI_GetNumDevices", reinterpret_cast<void**>(&getNumDevices)},
        {"SPI_GetDeviceNameLocID", reinterpret_cast<void**>(&getDeviceNameLocId)},
        {"SPI_OpenEx", reinterpret_cast<void**>(&openEx)},
        {"SPI_Close", reinterpret_cast<void**>(&close)},
        {"SPI_GetClock", reinterpret_cast<void**>(&getClock)},
        {"SPI_InitDevice", reinterpret_cast<void**>(&initDevice)},
        {"SPI_Write", reinterpret_cast<void**>(&write)},
        {"SPI_Read", reinterpret_cast<void**>(&read)},
        {"SPI_GetErrorCodeString", reinterpret_cast<void**>(&getErrorCodeString)},
    };
    for (const auto& e : entries) {
        *e.slot = dlsym(h, e.symbol);
        if (!*e.slot) {
            dlclose(h);
            // Entries before the missing one already point into the library just closed, so the
            // whole table is cleared.
            for (const auto& clear : entries) *clear.slot = nullptr;
            return "The FTCSPI library " + name + " has no entry point " + e.symbol + ".";
        }
    }
    // Stored only when every symbol was found, so a failed load can be tried again.
    handle_ = h;
    return {};
}

}  // namespace kinterel
