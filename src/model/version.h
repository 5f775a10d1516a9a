#pragma once
#include <string>

namespace jx {

// One entry of the firmware version list.
struct FirmwareVersion {
    std::string Instrument, MinVersionRequirement, Version, Location;
};

}  // namespace jx
