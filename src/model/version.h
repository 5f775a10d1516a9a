#pragma once
#include <string>

namespace jx {

// One entry of the firmware version list.
struct clsVersion {
    std::string Instrument, MinVersionRequirement, Version, Location;
};

}  // namespace jx
