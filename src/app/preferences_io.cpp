/*
 * Carries preferences, field lists, exposure limits and window geometry between a SettingsStore
 * and the structures in memory, with each value kept as text. Loading starts with
 * LoadWindowSettings, because the version text it reads is handed to LoadPreferences, which uses
 * it to decide whether the stored field lists still apply. SaveWindowSettings stamps the running
 * version for the next start to compare. The Read helpers turn text that does not parse into the
 * caller's default, and WriteNumber produces text they can read back in whatever locale the
 * program runs.
 */
#include "app/preferences_io.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "model/text_trim.h"

namespace jx {
namespace {

const char* kPrefs = "Preferences";
const char* kFields = "Preferences\\Fields";
const char* kSettings = "Settings";

struct LimitKey {
    const char* action;
    const char* limit;
};
// The order must match ExposureLimitsTable and kExposureLimitDefaults, since one index serves all
// three. "MaxDuration" holds the action value of pair 0, whatever its name suggests. Renaming a
// key cuts users off from the value they have stored under it.
constexpr LimitKey kLimitKeys[5] = {
    {"MaxDuration", "HAV_LimitValue"},
    {"WBV_RMS_ActionValue", "WBV_RMS_LimitValue"},
    {"WBV_VDV_ActionValue", "WBV_VDV_LimitValue"},
    {"Custom_RMS_ActionValue", "Custom_RMS_LimitValue"},
    {"Custom_VDV_ActionValue", "Custom_VDV_LimitValue"},
};

// Accepts the text only if all of it is one finite number with a "." decimal point: "2,5" stops at
// the comma and fails. A leading "+" is removed because from_chars does not take one. `out` may be
// changed even on failure ("12 mm" leaves 12 in it), so callers must go by the result.
bool ParseDouble(const std::string& text, double& out) {
    std::string t = Trim(text, " \t");
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    if (t.empty()) return false;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    return r.ec == std::errc{} && r.ptr == t.data() + t.size() && std::isfinite(out);
}

}  // namespace

// Numbers count as well as words: "-1" gives true and "0.0" gives false.
bool ReadBool(const std::string& text, bool def) {
    const std::string t = TrimLower(text);
    if (t == "true") return true;
    if (t == "false") return false;
    double v = 0;
    if (ParseDouble(t, v)) return v != 0;
    return def;
}

int16_t ReadInt16(const std::string& text, int16_t def) {
    double v = 0;
    // The range is tested before the cast, which is undefined for a double that does not fit.
    // "5.5" and "40000" both give the default.
    if (!ParseDouble(text, v) || v != std::floor(v) || v < -32768 || v > 32767) return def;
    return static_cast<int16_t>(v);
}

double ReadDouble(const std::string& text, double def) {
    double v = 0;
    return ParseDouble(text, v) ? v : def;
}

std::string WriteNumber(double v) {
    char buf[40];
    // Fifteen digits hide binary rounding noise: 1.15 * 100 is 114.99999999999999 as a double but
    // is written as "115".
    std::snprintf(buf, sizeof buf, "%.15g", v);
    std::string s = buf;
    // printf follows the C locale, which a GUI toolkit may have changed.
    for (char& c : s)
        if (c == ',') c = '.';
    return s;
}

const std::string& KeyNames(int destination, int mode) {
    static const auto table = [] {
        // Default-initialised (the strings start empty): clang 14 crashes on `{}` for a nested array of strings.
        std::array<std::array<std::string, 6>, 3> t;
        // Modes count from 1, so slot 0 of each destination stays an empty string.
        for (int d = 0; d < 3; ++d)
            for (int m = 1; m <= 5; ++m) t[d][m] = std::string(ColumnModeWord(m)) + "_" + DestinationWord(d);
        return t;
    }();
    // A negative argument becomes a huge index in the cast, so at() throws for it as for one that
    // is too large. The reference stays valid for the whole run.
    return table.at(static_cast<std::size_t>(destination)).at(static_cast<std::size_t>(mode));
}

// The parts are joined without separators, so the text suits a test for equality but not for which
// version is newer.
std::string VersionText(int major, int minor, int revision) {
    return std::to_string(major) + std::to_string(minor) + std::to_string(revision);
}

std::string RunningVersionText() {
    return VersionText(JENTRIX_VERSION_MAJOR, JENTRIX_VERSION_MINOR, JENTRIX_VERSION_PATCH);
}

void LoadPreferences(const PreferenceContext& pc, const std::string& storedVersion, Preferences& prefs,
                     FieldCatalogue& catalogue, ColumnListTable& lists, ExposureLimitsTable& limits) {
    auto get = [&](const char* section, const char* key, const std::string& def) {
        return pc.store.GetSetting(pc.appName, section, key, def);
    };
    prefs.GroupBy = get(kPrefs, "GroupBy", "Date");
    prefs.DisplayUnits = get(kPrefs, "DisplayUnits", "Metric");
    prefs.dBReferenceValue = get(kPrefs, "dBReferenceValue", "e*10 -5");
    prefs.Company = get(kPrefs, "Company", "");
    prefs.Logo = get(kPrefs, "Logo", "");
    prefs.DataPath = get(kPrefs, "DataPath", (pc.dataFolder.empty() ? pc.programFolder : pc.dataFolder) + "/");
    prefs.ImagePath = get(kPrefs, "ImagePath", pc.programFolder + "/Images");
    prefs.UsePort = ReadInt16(get(kPrefs, "UsePort", "1"), 1);
    {
        double v = 0;
        // Unlike ReadInt16 this takes a fraction and cuts it off: "2.7" gives 2. The bound keeps
        // the cast in range; an empty text gives 2 as well.
        const bool numeric = ParseDouble(get(kPrefs, "Default_Integration_Type", ""), v) && std::fabs(v) < 32768;
        prefs.DefaultIntegrationType = numeric ? static_cast<int16_t>(std::trunc(v)) : int16_t{2};
    }

    // Has to come before the stored lists are read: LoadStoredText needs the catalogue's size for
    // each mode, and after a version change the lists stay as they are built here.
    BuildFieldCatalogue(catalogue, lists);

    prefs.WBV_ExpPoints = 0;
    // Settings stored by another version, or none at all (an empty version text), lose their
    // grouping, whole-body points and field lists; the other preferences are kept.
    if (storedVersion != RunningVersionText()) {
        prefs.GroupBy = "Tool";
    } else {
        prefs.WBV_ExpPoints = ReadInt16(get(kFields, "WBV_ExpPoints", "0"), 0);
        for (int mode = 1; mode <= 5; ++mode)
            for (int dest = 0; dest < 3; ++dest)
                lists.LoadStoredText(mode, dest, get(kFields, KeyNames(dest, mode).c_str(), ""), catalogue.Size(mode));
    }

    prefs.Use3D = ReadBool(get(kPrefs, "Use3D", "False"), false);
    prefs.LineWidth = ReadInt16(get(kPrefs, "LineWidth", "1"), 1);
    prefs.RegisterDatabase = get(kPrefs, "RegisterDatabase", "");
    prefs.AddDownloadsToRegister = ReadBool(get(kPrefs, "AddDownloadsToRegister", "False"), false);

    for (std::size_t i = 0; i < limits.size(); ++i) {
        const LimitKey& k = kLimitKeys[i];
        const ExposureLimitDefault& d = kExposureLimitDefaults[i];
        // The store and the defaults hold a hundred times the value used in memory: "250" becomes
        // 2.5. The default is passed twice, once for a missing key and once for text that is no
        // number.
        limits[i].Action = ReadDouble(get(kPrefs, k.action, WriteNumber(d.Action)), d.Action) / 100;
        limits[i].Limit = ReadDouble(get(kPrefs, k.limit, WriteNumber(d.Limit)), d.Limit) / 100;
    }
}

void SavePreferences(const PreferenceContext& pc, const Preferences& prefs, const ColumnListTable& lists,
                     const ExposureLimitsTable& limits) {
    auto put = [&](const char* section, const std::string& key, const std::string& value) {
        pc.store.SaveSetting(pc.appName, section, key, value);
    };
    put(kPrefs, "GroupBy", prefs.GroupBy);
    put(kPrefs, "DisplayUnits", prefs.DisplayUnits);
    put(kPrefs, "dBReferenceValue", prefs.dBReferenceValue);
    put(kPrefs, "Company", prefs.Company);
    put(kPrefs, "Logo", prefs.Logo);
    put(kPrefs, "DataPath", prefs.DataPath);
    put(kPrefs, "ImagePath", prefs.ImagePath);
    put(kPrefs, "UsePort", std::to_string(prefs.UsePort));
    put(kFields, "WBV_ExpPoints", std::to_string(prefs.WBV_ExpPoints));
    for (int mode = 1; mode <= 5; ++mode)
        for (int dest = 0; dest < 3; ++dest) put(kFields, KeyNames(dest, mode), lists.StoredText(mode, dest));
    put(kPrefs, "LineWidth", std::to_string(prefs.LineWidth));
    put(kPrefs, "Use3D", prefs.Use3D ? "True" : "False");
    put(kPrefs, "RegisterDatabase", prefs.RegisterDatabase);
    put(kPrefs, "AddDownloadsToRegister", prefs.AddDownloadsToRegister ? "True" : "False");
    for (std::size_t i = 0; i < limits.size(); ++i) {
        // Reverses the division by 100 in LoadPreferences; the two must change together.
        put(kPrefs, kLimitKeys[i].action, WriteNumber(limits[i].Action * 100));
        put(kPrefs, kLimitKeys[i].limit, WriteNumber(limits[i].Limit * 100));
    }
}

WindowSettings LoadWindowSettings(const PreferenceContext& pc) {
    auto get = [&](const char* key, double def) {
        return static_cast<float>(ReadDouble(pc.store.GetSetting(pc.appName, kSettings, key, WriteNumber(def)), def));
    };
    WindowSettings w;
    w.MainLeft = get("MainLeft", 1000);
    w.MainTop = get("MainTop", 1000);
    w.MainWidth = get("MainWidth", 6000);
    w.MainHeight = get("MainHeight", 6000);
    // Needs MainLeft and MainWidth read first. With their defaults the splitter falls at 1000 +
    // 6000 / 4 = 2500.
    w.SplitterPosition = get("SplitterPosition", w.MainLeft + w.MainWidth / 4);
    w.Version = pc.store.GetSetting(pc.appName, kSettings, "Version", "");
    w.Toolbar = ReadBool(pc.store.GetSetting(pc.appName, kPrefs, "Toolbar", "True"), true);
    return w;
}

void SaveWindowSettings(const PreferenceContext& pc, const WindowSettings& w, bool geometry) {
    auto put = [&](const char* section, const char* key, const std::string& v) {
        pc.store.SaveSetting(pc.appName, section, key, v);
    };
    // Without geometry the values stored earlier stay in place for the next start.
    if (geometry) {
        put(kSettings, "MainLeft", WriteNumber(w.MainLeft));
        put(kSettings, "MainTop", WriteNumber(w.MainTop));
        put(kSettings, "MainWidth", WriteNumber(w.MainWidth));
        put(kSettings, "MainHeight", WriteNumber(w.MainHeight));
        put(kSettings, "SplitterPosition", WriteNumber(w.SplitterPosition));
    }
    // Writes the running version, not w.Version. From then on LoadPreferences trusts the stored
    // field lists, so SavePreferences should have replaced those of an earlier version.
    put(kSettings, "Version", RunningVersionText());
    put(kPrefs, "Toolbar", w.Toolbar ? "True" : "False");
}

}  // namespace jx
