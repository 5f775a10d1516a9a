/*
 * Drives the loading and saving of preferences against a settings store held in memory. Load fills
 * fresh objects from a store, and its version text decides whether the stored grouping and column
 * lists count: with any text tested other than the running version they fall back to defaults,
 * while values such as LineWidth are still read. The version is itself a stored window setting, so
 * a full round trip saves the window settings as well and reads them before the preferences.
 */
#include <gtest/gtest.h>

#include "app/preferences_io.h"
#include "support/memory_settings_store.h"

using namespace jx;

namespace {

struct Loaded {
    Preferences prefs;
    FieldCatalogue cat;
    ColumnListTable lists;
    ExposureLimitsTable limits{};
};

// Each call starts from new objects, so two loads of one store differ only through the version
// text or what was stored in between.
Loaded Load(test::MemorySettingsStore& store, const std::string& version) {
    Loaded l;
    LoadPreferences({store, "App", "/opt/j"}, version, l.prefs, l.cat, l.lists, l.limits);
    return l;
}

}  // namespace

TEST(Preferences, FreshInstallUsesDefaultsAndGroupsByTool) {
    test::MemorySettingsStore store;
    const auto w = LoadWindowSettings({store, "App", "/opt/j"});
    EXPECT_EQ(w.MainWidth, 6000);
    EXPECT_EQ(w.MainLeft, 1000);
    EXPECT_EQ(w.SplitterPosition, 2500);
    auto l = Load(store, w.Version);
    EXPECT_EQ(l.prefs.GroupBy, "Tool");
    // The data path gains a closing slash, the image path does not.
    EXPECT_EQ(l.prefs.DataPath, "/opt/j/");
    EXPECT_EQ(l.prefs.ImagePath, "/opt/j/Images");
    EXPECT_DOUBLE_EQ(l.limits[0].Action, 2.5);
    EXPECT_DOUBLE_EQ(l.limits[1].Limit, 1.15);
    EXPECT_DOUBLE_EQ(l.limits[4].Limit, 21.0);
    EXPECT_EQ(l.lists.Columns(1, 0).size(), 16u);
}

TEST(Preferences, StoredListsAreIgnoredOnAnotherVersion) {
    test::MemorySettingsStore store;
    store.SaveSetting("App", "Preferences\\Fields", "HARM_Screen", "3,1");
    store.SaveSetting("App", "Preferences", "GroupBy", "Employee");
    auto other = Load(store, "099");
    EXPECT_EQ(other.prefs.GroupBy, "Tool");
    EXPECT_EQ(other.lists.Columns(1, 0).size(), 16u);
    // The second load still finds the stored values, so falling back to defaults did not overwrite
    // them.
    auto same = Load(store, RunningVersionText());
    EXPECT_EQ(same.prefs.GroupBy, "Employee");
    EXPECT_EQ(same.lists.Columns(1, 0), (std::vector<int>{3, 1}));
}

TEST(Preferences, FieldListsRearrangedOnLoad) {
    struct Case { const char* stored; std::vector<int16_t> want; };
    // Positive entries move to the front and negative ones follow, each group in its stored order:
    // -4,2,-5,1 becomes 2,1,-4,-5. Zeros, 99, -40 and texts that are not whole numbers are dropped
    // without spoiling the rest.
    const Case cases[] = {
        {"-4,2,-5,1", {2, 1, -4, -5}},
        {"3,-2,1,0,-5", {3, 1, -2, -5}},
        {"1,99,-40,2", {1, 2}},
        {"1,x,2.5,2", {1, 2}},
    };
    for (const auto& c : cases) {
        test::MemorySettingsStore store;
        store.SaveSetting("App", "Preferences\\Fields", "WBV_Print", c.stored);
        auto l = Load(store, RunningVersionText());
        // At gives the list with its negative entries and unused slots, so the loop also proves
        // that everything after the wanted entries is 0.
        const auto& list = l.lists.At(2, 2);
        for (std::size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(list[i], i < c.want.size() ? c.want[i] : 0) << c.stored << " position " << i;
    }
    test::MemorySettingsStore store;
    store.SaveSetting("App", "Preferences\\Fields", "VDV_Screen", "-1,-2");
    // Columns leaves out negative entries, so a list holding nothing else yields no columns.
    EXPECT_TRUE(Load(store, RunningVersionText()).lists.Columns(5, 0).empty());
}

TEST(Preferences, TypedValuesAndBadTexts) {
    struct Case { const char* text; int16_t want; };
    // A fraction is cut off, not rounded, so 3.7 gives 3; a text without a number gives the
    // default 2.
    const Case cases[] = {{"3.7", 3}, {"letters", 2}, {"", 2}, {"1", 1}};
    for (const auto& c : cases) {
        test::MemorySettingsStore store;
        store.SaveSetting("App", "Preferences", "Default_Integration_Type", c.text);
        EXPECT_EQ(Load(store, "").prefs.DefaultIntegrationType, c.want) << c.text;
    }
    test::MemorySettingsStore store;
    store.SaveSetting("App", "Preferences", "UsePort", "seven");
    store.SaveSetting("App", "Preferences", "Use3D", "maybe");
    store.SaveSetting("App", "Preferences", "LineWidth", "3");
    // Bad texts fall back one by one: the port stays 1 and this limit 5.0, while the good
    // LineWidth between them is taken.
    store.SaveSetting("App", "Preferences", "HAV_LimitValue", "oops");
    auto l = Load(store, "");
    EXPECT_EQ(l.prefs.UsePort, 1);
    EXPECT_FALSE(l.prefs.Use3D);
    EXPECT_EQ(l.prefs.LineWidth, 3);
    EXPECT_DOUBLE_EQ(l.limits[0].Limit, 5.0);
}

TEST(Preferences, SaveWritesEveryKeyAndReadsBackUnchanged) {
    test::MemorySettingsStore store;
    auto l = Load(store, "");
    l.prefs.GroupBy = "Employee";
    // The comma must survive the round trip, although commas separate entries in the field lists.
    l.prefs.Company = "Acme, Ltd";
    l.prefs.Use3D = true;
    l.prefs.WBV_ExpPoints = 1;
    l.limits[1].Limit = 1.15;
    l.limits[0].Action = 2.5;
    l.lists.LoadStoredText(1, 1, "-4,2,-5,1", l.cat.Size(1));
    WindowSettings w;
    // This stores the running version. Without it the reload below would ignore the saved grouping
    // and lists.
    SaveWindowSettings({store, "App", "/opt/j"}, w, true);
    SavePreferences({store, "App", "/opt/j"}, l.prefs, l.lists, l.limits);
    EXPECT_EQ(store.values.at({"App", "Preferences", "MaxDuration"}), "250");
    // This limit is stored in hundredths, so 1.15 is written as 115.
    EXPECT_EQ(store.values.at({"App", "Preferences", "WBV_RMS_LimitValue"}), "115");
    EXPECT_EQ(store.values.at({"App", "Preferences\\Fields", "HARM_Clipboard"}), "2,1,-4,-5");
    EXPECT_EQ(store.values.at({"App", "Settings", "Version"}), RunningVersionText());
    // A load reads this key, but a save does not write it.
    EXPECT_EQ(store.values.count({"App", "Preferences", "Default_Integration_Type"}), 0u);

    auto again = Load(store, LoadWindowSettings({store, "App", "/opt/j"}).Version);
    EXPECT_EQ(again.prefs, l.prefs);
    EXPECT_EQ(again.lists, l.lists);
    EXPECT_EQ(again.limits, l.limits);
}

TEST(Preferences, VersionTextAndNumbers) {
    EXPECT_EQ(VersionText(4, 5, 1), "451");
    // In binary, 1.15 * 100 is slightly under 115 and 0.1 * 3 * 100 slightly over 30; the written
    // text must not show either tail.
    EXPECT_EQ(WriteNumber(1.15 * 100), "115");
    EXPECT_EQ(WriteNumber(0.1 * 3 * 100), "30");
    EXPECT_EQ(KeyNames(1, 3), "SingleAxis_Clipboard");
}
