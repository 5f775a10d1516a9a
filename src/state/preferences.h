#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace jx {

// Five action/limit pairs: 0 hand-arm, 1 whole-body r.m.s., 2 whole-body VDV, 3 custom r.m.s., 4 custom VDV.
struct ExposureLimitPair {
    double Action = 0;
    double Limit = 0;
    bool operator==(const ExposureLimitPair&) const = default;
};
using ExposureLimitsTable = std::array<ExposureLimitPair, 5>;

// What a user has who never changed them, in hundredths as the settings keep them.
struct ExposureLimitDefault {
    double Action, Limit;
};
inline constexpr std::array<ExposureLimitDefault, 5> kExposureLimitDefaults = {
    {{250, 500}, {50, 115}, {1700, 1700}, {50, 115}, {910, 2100}}};

inline ExposureLimitsTable DefaultExposureLimits() {
    ExposureLimitsTable limits;
    for (std::size_t i = 0; i < limits.size(); ++i)
        limits[i] = {kExposureLimitDefaults[i].Action / 100, kExposureLimitDefaults[i].Limit / 100};
    return limits;
}

struct Preferences {
    std::string GroupBy = "Date";
    std::string DisplayUnits = "Metric";
    std::string dBReferenceValue = "e*10 -5";
    std::string Company;
    std::string Logo;
    std::string DataPath;
    std::string ImagePath;
    int16_t UsePort = 1;
    int16_t DefaultIntegrationType = 2;
    bool Use3D = false;
    int16_t LineWidth = 1;
    int16_t WBV_ExpPoints = 0;
    // The register: "" for the SQLite file in the user's data folder, or a postgresql:// address
    // (never with a password).
    std::string RegisterDatabase;
    bool AddDownloadsToRegister = false;
    bool operator==(const Preferences&) const = default;
};

// Window geometry and version of the "Settings" section, in twips.
struct WindowSettings {
    float MainLeft = 1000, MainTop = 1000, MainWidth = 6000, MainHeight = 6000;
    float SplitterPosition = 0;
    std::string Version;
    bool Toolbar = true;  // kept under "Preferences"
};

}  // namespace jx
