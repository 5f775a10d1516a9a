#pragma once

#include <string>

#include "ftcspi.h"

namespace kinterel {

// The one table of FTCSPI entry points; the library is loaded by name at run
// time because it lies outside this component.
class FtcspiLibrary {
public:
    FtcspiLibrary() = default;
    FtcspiLibrary(const FtcspiLibrary&) = delete;
    FtcspiLibrary& operator=(const FtcspiLibrary&) = delete;
    ~FtcspiLibrary();

    // Loads the library named by KINTEREL_FTCSPI, else libFTCSPI.so. Returns
    // an empty text on success, otherwise a sentence saying what failed.
    std::string load();
    bool loaded() const { return handle_ != nullptr; }

    PFN_SPI_GetNumDevices getNumDevices = nullptr;
    PFN_SPI_GetDeviceNameLocID getDeviceNameLocId = nullptr;
    PFN_SPI_OpenEx openEx = nullptr;
    PFN_SPI_Close close = nullptr;
    PFN_SPI_GetClock getClock = nullptr;
    PFN_SPI_InitDevice initDevice = nullptr;
    PFN_SPI_Write write = nullptr;
    PFN_SPI_Read read = nullptr;
    PFN_SPI_GetErrorCodeString getErrorCodeString = nullptr;

private:
    void* handle_ = nullptr;
};

}  // namespace kinterel
