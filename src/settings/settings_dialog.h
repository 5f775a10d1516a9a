#pragma once
// OptionsDialog, the settings dialog, without its window: what each control shows and what each
// click does. The Qt dialog draws this model and forwards the user's actions to it.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/folder_browser.h"
#include "platform/prompts.h"
#include "state/preferences.h"

namespace jx {

struct AppState;

// A drop-down list or list box: its items and the selected index (-1 for none).
struct ListControl {
    std::vector<std::string> items;
    int index = -1;
    bool enabled = true;
    const std::string& Text() const;  // "" when nothing is selected
};

struct SettingsServices {
    Prompts& prompts;
    FolderBrowser& folders;
    std::string programFolder;
};

class SettingsDialog {
public:
    enum Tab { General, Fields, Display, Criteria };
    static constexpr int kCritBoxes = 10;
    static constexpr int kLineWidthMin = 1, kLineWidthMax = 10;

    SettingsDialog(AppState& state, SettingsServices services);

    // Load: every control from the preferences, in the order the dialog has always done it.
    void Load();

    // General
    int selectedTab = General;
    ListControl cbGroupBy;
    std::string txtCompany, txtLogo, txtDataDir, txtImageDir;
    // The register: "" for this computer's file, or a postgresql:// address without a password.
    std::string txtRegisterDatabase;
    bool chkAddDownloads = false;
    static constexpr std::size_t kCompanyMaxLength = 30, kFolderMaxLength = 100;
    ListControl cbSerial;  // "COM 1" .. "COM 4"; its frame is never shown
    // Fields
    ListControl cbMode, cbFormat, listAvailable, listCurrent;
    bool chkVS = false;
    bool chkVSVisible = false;
    // Display
    int sliderWidth = 1;
    // Criteria
    ListControl cbDisplayUnits, cbdBReferenceValue;
    std::array<std::string, kCritBoxes> strCritValue;
    bool fraWholeBodyVisible = true;  // shown but never editable
    bool fraCustomVisible = true;

    // User actions. Each text edit is the control's whole new text.
    void ModeChosen(int index);
    void FormatChosen(int index);
    void AddClicked();
    void RemoveClicked();
    void MoveUpClicked();
    void MoveDownClicked();
    void DisplayUnitsChosen(int index);
    void ReferenceChosen(int index);
    void CritValueEdited(int box, const std::string& text);
    void FolderBoxFocused(bool imagesBox) { imagesBoxLastFocused_ = imagesBox; }
    void BrowseLogoClicked();
    void BrowseFoldersClicked();
    void OK();
    void Cancel();

    bool closed() const { return closed_; }
    bool confirmed() const { return confirmed_; }
    bool ListsChanged() const { return listsChanged_; }
    const std::array<double, kCritBoxes>& WorkingLimits() const { return workingLimits_; }
    // The mode (1..5) the mode list's entry stands for.
    static int ModeOfEntry(int index) { return index + 1; }

    // Redraw request after an action changed what the controls show.
    std::function<void()> changed;

private:
    using NameLists = std::array<std::array<std::vector<std::string>, 3>, 6>;
    void fillLists(int mode, int destination);
    void storeLists();
    void choiceChanged(int mode, int destination);
    void showWorkingLimits();
    void message(const std::string& text);
    void notify() {
        if (changed) changed();
    }
    bool screenFormat() const;
    bool printFormat() const;

    AppState& state_;
    SettingsServices services_;
    NameLists currentNames_, availableNames_;
    std::array<double, kCritBoxes> workingLimits_{};
    bool listsChanged_ = false;
    bool convertingUnits_ = false;
    bool imagesBoxLastFocused_ = false;
    bool usePortListed_ = false;
    bool closed_ = false;
    bool confirmed_ = false;
};

// Shows the dialog modally and returns once it has closed.
class SettingsDialogRunner {
public:
    virtual ~SettingsDialogRunner() = default;
    virtual void ShowModal(SettingsDialog& dialog) = 0;
};

}  // namespace jx
