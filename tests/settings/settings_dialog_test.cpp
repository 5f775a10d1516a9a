// The settings dialog driven through its model, as the Qt dialog drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/edition_profile.h"
#include "app/preferences_io.h"
#include "settings/criteria_units.h"
#include "settings/settings_dialog.h"
#include "state/app_state.h"
#include "support/memory_settings_store.h"
#include "support/recording_folder_browser.h"
#include "support/scripted_prompts.h"

using namespace jx;

namespace {

class SettingsDialogTest : public ::testing::Test {
protected:
    explicit SettingsDialogTest(const std::string& product = "Ostrik_Hexamon") {
        state.edition = MakeEditionContext(product);
        // The defaults a fresh installation starts with.
        LoadPreferences({store, state.edition.AppName, "/opt/j"}, RunningVersionText(), state.prefs, state.catalogue,
                        state.ColumnLists, state.ExposureLimits);
    }
    ~SettingsDialogTest() override { prompts.VerifyAllAsked(); }

    SettingsDialog& Open() {
        dialog = std::make_unique<SettingsDialog>(state, SettingsServices{prompts, folders, "/opt/j"});
        dialog->Load();
        return *dialog;
    }
    // A folder with one group, the current one.
    void SelectGroup(bool quadrix) {
        Folder& f = state.workspace.AddFolder();
        Group& g = f.Groups.Add();
        g.IsQuadrix = quadrix;
        state.workspace.SelectFolder(state.workspace.PositionOf(&f));
        state.workspace.ShowGroup(&g);
        state.workspace.SelectFolder(1);
        state.workspace.SetNodePosition(1);
    }
    static int IndexOf(const ListControl& l, const std::string& name) {
        const auto it = std::find(l.items.begin(), l.items.end(), name);
        return it == l.items.end() ? -1 : static_cast<int>(it - l.items.begin());
    }
    void SelectCurrent(const std::string& name) {
        dialog->listCurrent.index = IndexOf(dialog->listCurrent, name);
        ASSERT_GE(dialog->listCurrent.index, 0) << name;
    }
    void SelectAvailable(const std::string& name) {
        dialog->listAvailable.index = IndexOf(dialog->listAvailable, name);
        ASSERT_GE(dialog->listAvailable.index, 0) << name;
    }
    std::vector<std::string> Names(int mode, int destination) const {
        std::vector<std::string> out;
        for (int16_t e : state.ColumnLists.At(mode, destination)) {
            if (e == 0) break;
            out.push_back((e < 0 ? "-" : "") + state.catalogue.FieldName(mode, std::abs(e)));
        }
        return out;
    }

    test::MemorySettingsStore store;
    test::ScriptedPrompts prompts;
    test::RecordingFolderBrowser folders;
    AppState state;
    std::unique_ptr<SettingsDialog> dialog;
};

class MarrickSettingsDialogTest : public SettingsDialogTest {
protected:
    MarrickSettingsDialogTest() : SettingsDialogTest("Marrick_Hexamon") {}
};

}  // namespace

TEST_F(SettingsDialogTest, OpensOnGeneralWithThePreferencesAndTheRememberedLists) {
    state.prefs.GroupBy = "Tool";
    state.prefs.Company = "Acme";
    state.SettingsMode = 2;
    state.SettingsDataFormat = 2;
    SettingsDialog& d = Open();
    EXPECT_EQ(d.selectedTab, SettingsDialog::General);
    EXPECT_EQ(d.cbGroupBy.Text(), "Tool");
    EXPECT_EQ(d.txtCompany, "Acme");
    EXPECT_EQ(d.cbSerial.Text(), "COM 1");
    EXPECT_EQ(d.cbMode.items.size(), 5u);
    EXPECT_EQ(d.cbMode.Text(), "Whole Body Vibration");
    EXPECT_EQ(d.cbFormat.Text(), "Print");
    EXPECT_TRUE(d.chkVSVisible);
    EXPECT_EQ(d.listCurrent.items.front(), "No");
    EXPECT_EQ(d.listCurrent.items.back(), "Exposure Points");
    EXPECT_EQ(IndexOf(d.listAvailable, "Points [15m]"), 0);
    EXPECT_EQ(d.cbDisplayUnits.Text(), "Metric ");  // the stored "Metric" matches after trimming
    EXPECT_EQ(d.cbdBReferenceValue.Text(), "e*10 -5");
    EXPECT_TRUE(d.cbDisplayUnits.enabled);  // no file open
    EXPECT_EQ(d.strCritValue[0], "2.5");
    EXPECT_EQ(d.strCritValue[3], "1.15");
    EXPECT_EQ(d.strCritValue[9], "21");
}

TEST_F(SettingsDialogTest, UnitsShowTheHandArmActionValueRoundedToTwoDecimals) {
    struct Case { const char* units; const char* reference; const char* shown; };
    const Case cases[] = {{"Imperial", "e*10 -5", "8.2"}, {"dB", "e*10 -6", "127.96"}, {"dB", "e*10 -5", "107.96"},
                          {"g", "e*10 -5", "0.25"},       {"Metric ", "e*10 -6", "2.5"}};
    for (const Case& c : cases) {
        state.prefs.DisplayUnits = c.units;
        state.prefs.dBReferenceValue = c.reference;
        SettingsDialog& d = Open();
        EXPECT_EQ(d.strCritValue[0], c.shown) << c.units << " " << c.reference;
    }
    // Choosing other units rewrites every box from the same values, without reading them back.
    SettingsDialog& d = Open();
    d.DisplayUnitsChosen(IndexOf(d.cbDisplayUnits, "Imperial"));
    EXPECT_EQ(d.strCritValue[0], "8.2");
    d.DisplayUnitsChosen(IndexOf(d.cbDisplayUnits, "Metric "));
    EXPECT_EQ(d.strCritValue[0], "2.5");
    EXPECT_DOUBLE_EQ(d.WorkingLimits()[0], 2.5);
}

TEST(CriteriaUnits, HalvesRoundToEvenAndBothWaysAgree) {
    EXPECT_DOUBLE_EQ(RoundTwoDecimalsHalfEven(0.125), 0.12);
    EXPECT_DOUBLE_EQ(RoundTwoDecimalsHalfEven(0.375), 0.38);
    EXPECT_DOUBLE_EQ(RoundTwoDecimalsHalfEven(-0.125), -0.12);
    EXPECT_DOUBLE_EQ(RoundTwoDecimalsHalfEven(8.2021), 8.2);
    for (auto u : {CriteriaUnits::Metric, CriteriaUnits::Imperial, CriteriaUnits::dB, CriteriaUnits::g})
        EXPECT_NEAR(FromDisplayUnits(ToDisplayUnits(1.15, u, 1e-6), u, 1e-6), 1.15, 1e-12);
    EXPECT_EQ(ToDisplayUnits(0, CriteriaUnits::dB, 1e-6), 0);  // no logarithm of 0
}

TEST_F(SettingsDialogTest, TypedValuesAreReadBackInTheShownUnits) {
    state.prefs.DisplayUnits = "dB";
    state.prefs.dBReferenceValue = "e*10 -6";
    SettingsDialog& d = Open();
    d.CritValueEdited(0, "130");
    EXPECT_NEAR(d.WorkingLimits()[0], 3.16228, 1e-5);
    prompts.ExpectMsgBox("Error. Invalid character entered");
    d.CritValueEdited(1, "abc");
    EXPECT_EQ(d.WorkingLimits()[1], 0);
    EXPECT_EQ(prompts.shown.back().title, "");  // the application title
    d.CritValueEdited(2, "");  // emptied to retype: no message
    EXPECT_EQ(d.WorkingLimits()[2], 0);
    d.OK();
    EXPECT_NEAR(state.ExposureLimits[0].Action, 3.16228, 1e-5);
    EXPECT_EQ(state.ExposureLimits[0].Limit, 0);
}

TEST_F(SettingsDialogTest, TypedValuesFollowTheUsersNotation) {
    state.edition.DecimalSeparator = ",";
    state.edition.ThousandsSeparator = ".";
    SettingsDialog& d = Open();
    EXPECT_EQ(d.strCritValue[3], "1,15");
    d.CritValueEdited(0, "2,75");
    EXPECT_DOUBLE_EQ(d.WorkingLimits()[0], 2.75);
    d.CritValueEdited(1, "1.000,5");
    EXPECT_DOUBLE_EQ(d.WorkingLimits()[1], 1000.5);
    prompts.ExpectMsgBox("Error. Invalid character entered");
    d.CritValueEdited(2, "2,5x");
}

TEST_F(SettingsDialogTest, AddGoesBeforeExposurePointsInEveryFormat) {
    for (int format = 0; format <= 2; ++format) {
        SettingsDialog& d = Open();
        d.FormatChosen(format);
        SelectAvailable("Points [15m]");
        const std::size_t before = d.listCurrent.items.size();
        d.AddClicked();
        ASSERT_EQ(d.listCurrent.items.size(), before + 1);
        EXPECT_EQ(d.listCurrent.items[before - 1], "Points [15m]") << format;
        EXPECT_EQ(d.listCurrent.items.back(), "Exposure Points");
        EXPECT_EQ(d.listCurrent.index, static_cast<int>(before - 1));
        EXPECT_EQ(d.listAvailable.Text(), "Points [1h]");  // the item now at the same place
        EXPECT_TRUE(d.ListsChanged());
    }
    // Without "Exposure Points" at the end, the field goes last.
    SettingsDialog& d = Open();
    d.ModeChosen(2);  // Single Axis
    SelectAvailable("Tool");
    d.AddClicked();
    EXPECT_EQ(d.listCurrent.items.back(), "Tool");
}

TEST_F(SettingsDialogTest, ExposurePointsStaysLastOnScreenOnly) {
    SettingsDialog& d = Open();
    SelectCurrent("Exposure Points");
    prompts.ExpectMsgBox("Exposure Points must be selected in Current Fields and cannot be removed.");
    d.RemoveClicked();
    prompts.ExpectMsgBox("Exposure Points must be the last item in Current Fields and is not moveable.");
    d.MoveUpClicked();
    SelectCurrent("Inc");
    prompts.ExpectMsgBox("The selection will not move further, Exposure Points must be the last item.");
    d.MoveDownClicked();
    EXPECT_FALSE(d.ListsChanged());

    for (int format : {1, 2}) {
        d.FormatChosen(format);
        const std::size_t n = d.listCurrent.items.size();
        SelectCurrent("Exposure Points");
        d.MoveUpClicked();
        EXPECT_EQ(d.listCurrent.items[n - 2], "Exposure Points") << format;
        EXPECT_EQ(d.listCurrent.index, static_cast<int>(n - 2));
        d.RemoveClicked();
        EXPECT_EQ(IndexOf(d.listCurrent, "Exposure Points"), -1);
        EXPECT_EQ(d.listAvailable.items.back(), "Exposure Points");  // nothing selected there: at the end
        EXPECT_EQ(d.listAvailable.Text(), "Exposure Points");
    }
}

TEST_F(SettingsDialogTest, NoteSecondCannotMoveUpInPrintButCanOnScreen) {
    SettingsDialog& d = Open();
    d.FormatChosen(2);
    SelectCurrent("Note");
    while (d.listCurrent.index > 1) d.MoveUpClicked();
    EXPECT_EQ(d.listCurrent.items[1], "Note");
    prompts.ExpectMsgBox("Note cannot be printed first and therefore not advanced any higher in Current Fields.");
    d.MoveUpClicked();
    EXPECT_EQ(d.listCurrent.items[1], "Note");

    d.FormatChosen(0);
    SelectCurrent("Note");
    while (d.listCurrent.index > 0) d.MoveUpClicked();
    EXPECT_EQ(d.listCurrent.items[0], "Note");
    prompts.ExpectMsgBox("The first item in Current Fields cannot be moved higher.");
    d.MoveUpClicked();
}

TEST_F(SettingsDialogTest, EachListButtonAsksForASelection) {
    SettingsDialog& d = Open();
    prompts.ExpectMsgBox("Please select an item to Add from the Available Fields list.");
    d.AddClicked();
    prompts.ExpectMsgBox("Please select an item to Remove from the Current Fields list.");
    d.RemoveClicked();
    prompts.ExpectMsgBox("Please select an item from Current Fields to Move Up.");
    d.MoveUpClicked();
    prompts.ExpectMsgBox("Please select an item from Current Fields to Move Down.");
    d.MoveDownClicked();
    // The last item does not move down; a list emptied by Add stays silent.
    d.FormatChosen(1);
    SelectCurrent("Exposure Points");
    d.MoveDownClicked();
    EXPECT_EQ(d.listCurrent.items.back(), "Exposure Points");
    while (!d.listAvailable.items.empty()) {
        d.listAvailable.index = static_cast<int>(d.listAvailable.items.size()) - 1;
        d.AddClicked();
        EXPECT_EQ(d.listAvailable.index, static_cast<int>(d.listAvailable.items.size()) - 1);  // the previous one
    }
    d.AddClicked();
    EXPECT_EQ(d.listAvailable.index, -1);
}

TEST_F(SettingsDialogTest, ModeSwitchKeepsTheMovesUntilCancel) {
    const ColumnListTable before = state.ColumnLists;
    SettingsDialog& d = Open();
    SelectCurrent("Note");
    d.MoveUpClicked();
    d.ModeChosen(1);
    EXPECT_EQ(state.SettingsMode, 2);
    d.ModeChosen(0);
    EXPECT_EQ(d.listCurrent.items[3], "Note");  // kept for the hand-arm list
    EXPECT_FALSE(d.ListsChanged());
    d.Cancel();
    EXPECT_TRUE(d.closed());
    EXPECT_EQ(state.ColumnLists, before);
    EXPECT_EQ(state.SettingsMode, 1);  // the remembered choice survives

    SettingsDialog& again = Open();
    EXPECT_EQ(again.listCurrent.items[4], "Note");
    SelectCurrent("Note");
    again.MoveUpClicked();
    again.ModeChosen(4);  // VDV
    SelectCurrent("Inc");
    again.RemoveClicked();
    again.OK();
    const auto harm = Names(1, 0);
    EXPECT_EQ(harm[3], "Note");
    EXPECT_EQ(harm[4], "Duration");
    const auto vdv = Names(5, 0);
    EXPECT_EQ(std::count(vdv.begin(), vdv.end(), "Inc"), 0);
    EXPECT_EQ(vdv.back(), "-Inc");  // the available ones follow, negated
    EXPECT_EQ(state.SettingsMode, 5);
}

TEST_F(SettingsDialogTest, TheVectorSumTickFollowsTheStoredValueOnEverySwitch) {
    state.SettingsMode = 2;
    SettingsDialog& d = Open();
    EXPECT_FALSE(d.chkVS);
    d.chkVS = true;
    d.FormatChosen(1);
    EXPECT_FALSE(d.chkVS);
    d.chkVS = true;
    d.ModeChosen(0);
    EXPECT_FALSE(d.chkVS);
    EXPECT_FALSE(d.chkVSVisible);
    d.ModeChosen(1);
    d.chkVS = true;
    d.OK();
    EXPECT_EQ(state.prefs.WBV_ExpPoints, 1);
}

TEST_F(SettingsDialogTest, OKStoresEveryControlAndSwitchesThreeDimensionalChartsOff) {
    state.prefs.Use3D = true;
    state.prefs.UsePort = 7;  // no entry in the port list
    SettingsDialog& d = Open();
    d.cbGroupBy.index = IndexOf(d.cbGroupBy, "Employee");
    d.txtCompany = "Acme Ltd";
    d.txtDataDir = "/data";
    d.sliderWidth = 4;
    d.DisplayUnitsChosen(IndexOf(d.cbDisplayUnits, "g"));
    d.ReferenceChosen(0);
    d.OK();
    EXPECT_TRUE(d.confirmed());
    EXPECT_EQ(state.prefs.GroupBy, "Employee");
    EXPECT_EQ(state.prefs.Company, "Acme Ltd");
    EXPECT_EQ(state.prefs.DataPath, "/data");
    EXPECT_EQ(state.prefs.UsePort, 7);
    EXPECT_FALSE(state.prefs.Use3D);
    EXPECT_EQ(state.prefs.LineWidth, 4);
    EXPECT_EQ(state.prefs.DisplayUnits, "g");
    EXPECT_EQ(state.prefs.dBReferenceValue, "e*10 -6");
    EXPECT_DOUBLE_EQ(state.ExposureLimits[0].Action, 2.5);  // only shown in g

    state.prefs.UsePort = 3;
    Open().OK();
    EXPECT_EQ(state.prefs.UsePort, 3);
    EXPECT_EQ(state.prefs.DisplayUnits, "g");
}

TEST_F(SettingsDialogTest, TheRegisterAddressIsStoredUnlessItHoldsAPassword) {
    SettingsDialog& d = Open();
    d.txtRegisterDatabase = "postgresql://ann@db.example:5432/vib?sslmode=require";
    d.chkAddDownloads = true;
    d.OK();
    EXPECT_EQ(state.prefs.RegisterDatabase, "postgresql://ann@db.example:5432/vib?sslmode=require");
    EXPECT_TRUE(state.prefs.AddDownloadsToRegister);

    SettingsDialog& again = Open();
    EXPECT_EQ(again.txtRegisterDatabase, state.prefs.RegisterDatabase);
    again.txtRegisterDatabase = "postgresql://ann:secret@db.example/vib";
    prompts.ExpectMsgBox("The register address was not saved: the register address must not hold a password: put it "
                         "in ~/.pgpass or PGPASSWORD");
    again.OK();
    EXPECT_EQ(state.prefs.RegisterDatabase, "postgresql://ann@db.example:5432/vib?sslmode=require");
}

TEST_F(SettingsDialogTest, CancelChangesNothing) {
    const Preferences prefs = state.prefs;
    const auto limits = state.ExposureLimits;
    SettingsDialog& d = Open();
    d.txtCompany = "Other";
    d.CritValueEdited(0, "9");
    d.sliderWidth = 8;
    d.Cancel();
    EXPECT_EQ(state.prefs, prefs);
    EXPECT_EQ(state.ExposureLimits, limits);
}

TEST_F(SettingsDialogTest, AnA8GroupShortensTheModesAndDropsTheOtherReference) {
    SelectGroup(true);
    state.SettingsMode = 4;
    SettingsDialog& d = Open();
    EXPECT_EQ(d.cbMode.items, (std::vector<std::string>{"Hand-Arm Vibration", "Whole Body Vibration"}));
    EXPECT_EQ(d.cbMode.index, 0);
    EXPECT_EQ(state.SettingsMode, 1);
    EXPECT_EQ(d.cbdBReferenceValue.items, std::vector<std::string>{"e*10 -6"});
    EXPECT_EQ(d.cbdBReferenceValue.Text(), "e*10 -6");
    EXPECT_FALSE(d.cbDisplayUnits.enabled);  // a file is open
    d.OK();
    EXPECT_EQ(state.prefs.dBReferenceValue, "e*10 -6");

    state.prefs.dBReferenceValue = "e*10 -6";
    EXPECT_EQ(Open().cbdBReferenceValue.items.size(), 2u);
}

TEST_F(MarrickSettingsDialogTest, UnitsAndFramesFollowTheEditionAndTheGroup) {
    SettingsDialog& d = Open();
    EXPECT_FALSE(d.cbMode.enabled);
    EXPECT_FALSE(d.fraWholeBodyVisible);
    EXPECT_FALSE(d.fraCustomVisible);
    EXPECT_FALSE(d.cbDisplayUnits.enabled);
    EXPECT_FALSE(d.cbdBReferenceValue.enabled);

    SelectGroup(true);
    SettingsDialog& a8 = Open();
    EXPECT_TRUE(a8.cbMode.enabled);
    EXPECT_TRUE(a8.fraWholeBodyVisible);
    EXPECT_FALSE(a8.fraCustomVisible);
    EXPECT_TRUE(a8.cbDisplayUnits.enabled);
    EXPECT_TRUE(a8.cbdBReferenceValue.enabled);
}

TEST_F(SettingsDialogTest, RavelleDisablesTheUnitsWhileAFileIsOpen) {
    state.edition = MakeEditionContext("Hexamon");
    SelectGroup(true);
    SettingsDialog& d = Open();
    EXPECT_FALSE(d.cbDisplayUnits.enabled);
    EXPECT_FALSE(d.cbdBReferenceValue.enabled);
    EXPECT_TRUE(d.cbMode.enabled);
    EXPECT_TRUE(d.fraCustomVisible);
}

TEST_F(SettingsDialogTest, BrowseFillsTheBoxesAndCancelLeavesThem) {
    SettingsDialog& d = Open();
    prompts.ExpectOpen(std::nullopt);
    d.BrowseLogoClicked();
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_EQ(prompts.fileRequests[0].title, "Company Logo File");
    EXPECT_EQ(prompts.fileRequests[0].filter, "Picture Files (*.wmf;*.bmp)|*.wmf;*.bmp");
    EXPECT_EQ(prompts.fileRequests[0].initialDir, "/opt/j");
    EXPECT_EQ(d.txtLogo, "");
    prompts.ExpectOpen(FileDialogResult{"/pics/logo.bmp", 1});
    d.BrowseLogoClicked();
    EXPECT_EQ(d.txtLogo, "/pics/logo.bmp");

    const std::string images = d.txtImageDir;
    folders.answers = {std::string("/work/files"), std::nullopt};
    d.BrowseFoldersClicked();
    d.FolderBoxFocused(true);
    d.BrowseFoldersClicked();
    EXPECT_EQ(folders.titles, (std::vector<std::string>{"Select your default Working File directory",
                                                        "Select your default Image File directory"}));
    EXPECT_EQ(d.txtDataDir, "/work/files");
    EXPECT_EQ(d.txtImageDir, images);
}
