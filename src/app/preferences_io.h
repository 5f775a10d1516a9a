#pragma once
#include <array>
#include <string>

#include "state/field_catalogue.h"
#include "state/preferences.h"
#include "platform/settings_store.h"

namespace jx {

// Field-list key names by destination and mode ("HARM_Screen" ...).
const std::string& KeyNames(int destination, int mode);

// "451" for version 4.5.1.
std::string VersionText(int major, int minor, int revision);
std::string RunningVersionText();

struct PreferenceContext {
    SettingsStore& store;
    std::string appName;
    std::string programFolder;  // default base of ImagePath, and of DataPath without a dataFolder
    std::string dataFolder = {};  // default of DataPath: a folder the user can write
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
