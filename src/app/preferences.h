#pragma once
#include <array>
#include <string>

#include "analysis/field_catalogue.h"
#include "platform/settings_store.h"

namespace jx {

// Five action/limit pairs: 0 hand-arm, 1 whole-body r.m.s., 2 whole-body VDV, 3 custom r.m.s., 4 custom VDV.
struct ExposureLimitPair {
    double Action = 0;
    double Limit = 0;
    bool operator==(const ExposureLimitPair&) const = default;
};
using ExposureLimitsTable = std::array<ExposureLimitPair, 5>;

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
    bool operator==(const Preferences&) const = default;
};

// Window geometry and version of the "Settings" section, in twips.
struct WindowSettings {
    float MainLeft = 1000, MainTop = 1000, MainWidth = 6000, MainHeight = 6000;
    float SplitterPosition = 0;
    std::string Version;
    bool Toolbar = true;  // kept under "Preferences"
};

// Field-list key names by destination and mode ("HARM_Screen" ...).
const std::string& KeyNames(int destination, int mode);

// "451" for version 4.5.1.
std::string VersionText(int major, int minor, int revision);
std::string RunningVersionText();

struct PreferenceContext {
    SettingsStore& store;
    std::string appName;
    std::string programFolder;  // default base of DataPath and ImagePath
};

// storedVersion is the "Version" the main window read from "Settings".
void LoadPreferences(const PreferenceContext& pc, const std::string& storedVersion, Preferences& prefs,
                     FieldCatalogue& catalogue, ColumnListTable& lists, ExposureLimitsTable& limits);
void SavePreferences(const PreferenceContext& pc, const Preferences& prefs, const ColumnListTable& lists,
                     const ExposureLimitsTable& limits);

WindowSettings LoadWindowSettings(const PreferenceContext& pc);
// Writes geometry (unless `geometry` is false: a minimized window), version and "Toolbar".
void SaveWindowSettings(const PreferenceContext& pc, const WindowSettings& w, bool geometry);

// Text to number helpers of the store; a text that is no such value gives the default.
bool ReadBool(const std::string& text, bool def);
int16_t ReadInt16(const std::string& text, int16_t def);
double ReadDouble(const std::string& text, double def);
// Up to 15 significant digits, "." decimal point.
std::string WriteNumber(double v);

}  // namespace jx
