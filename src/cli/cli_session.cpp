/*
 * Turns view options into a choice, loads one data file into an application state and puts the
 * chosen view in front. The constructor first fills `state` with the edition and stored
 * preferences. Load then moves the file's folders into the workspace, points `folder` at the
 * chosen one and sets the selection. ShowView works from that selection and dereferences `folder`
 * unchecked for locations and snapshots, so a Load that returned an empty string must come before
 * it. Failures come back as text for the caller to report.
 */
#include "cli/cli_session.h"

#include <charconv>
#include <system_error>

#include "analysis/history_view.h"
#include "analysis/location_view.h"
#include "analysis/measurement_view.h"
#include "analysis/octave_view.h"
#include "cli/cli_commands.h"
#include "app/edition_profile.h"
#include "app/locale_numbers.h"
#include "files/data_file_io.h"
#include "shell/main_window_settings.h"

#ifdef JENTRIX_CLI_HAS_QT
#include "qt_platform/qt_locale.h"
#include "qt_platform/qt_picture_probe.h"
#include "qt_platform/qt_settings_store.h"
#endif

namespace jx::cli {
namespace {

#ifndef JENTRIX_CLI_HAS_QT
// Without the Qt adapters there is no settings store to read: every preference has its default.
class DefaultsStore : public SettingsStore {
public:
    std::string GetSetting(const std::string&, const std::string&, const std::string&, const std::string& def) override {
        return def;
    }
    void SaveSetting(const std::string&, const std::string&, const std::string&, const std::string&) override {}
};
// Nor a picture decoder: no tool picture is shown.
class NoPictures : public PictureProbe {
public:
    bool CanLoad(const std::string&) override { return false; }
};
#endif

}  // namespace

// The whole text must be one number from 1 up: "12" passes, while "12a", "+3", " 3" and "0" fail.
// An overflowing number fails too and leaves `value` as it was, but "0" or "12a" has already
// written to it, so `value` counts only after true.
bool PositiveNumber(const std::string& text, int& value) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && r.ec == std::errc{} && r.ptr == text.data() + text.size() && value >= 1;
}

// Several selectors together are no error here, only counted: --group 1 --octave 2 gives `views`
// 2, and the caller decides whether that is allowed.
std::optional<ViewArgs> ParseViewArgs(const Args& args, const std::string& tabs) {
    ViewArgs v;
    const std::string tab = Option(args, "--tab", "0");
    const std::string location = Option(args, "--location");
    const std::string octave = Option(args, "--octave");
    const std::string compare = Option(args, "--compare");
    // Only the presence of --group matters here; Load parses its number.
    v.group = !Option(args, "--group").empty();
    v.choice.chart = HasFlag(args, "--chart");
    v.views = int{v.group} + int{!location.empty()} + int{!octave.empty()};
    // The tab must be a single listed character, so "10" fails even when both digits are listed.
    // --compare is refused without --octave, and --chart without --location.
    if (tab.size() != 1 || tabs.find(tab[0]) == std::string::npos ||
        (!location.empty() && !PositiveNumber(location, v.choice.location)) ||
        (!octave.empty() && !PositiveNumber(octave, v.choice.octave)) ||
        (!compare.empty() && (octave.empty() || !PositiveNumber(compare, v.choice.compare))) ||
        (v.choice.chart && location.empty()))
        return std::nullopt;
    // Relies on `tabs` holding digits only: '3' - '0' gives 3.
    v.choice.tab = tab[0] - '0';
    return v;
}

CliSession::CliSession() {
    // The edition has to be set first: the separator probe is handed it, and the settings are read
    // under its AppName.
    state.edition = MakeEditionContext(JENTRIX_PRODUCT_NAME);
#ifdef JENTRIX_CLI_HAS_QT
    QtLocale locale;
    ProbeSeparators(locale, state.edition);
    QtSettingsStore store;
    pictures_ = std::make_unique<QtPictureProbe>();
#else
    DefaultsStore store;
    pictures_ = std::make_unique<NoPictures>();
#endif
    ReadStartupSettings(state, {store, state.edition.AppName, ""});
}

CliSession::~CliSession() = default;

// The same folder number is checked against the file and then used on the workspace, so the two
// agree only if the workspace was empty before the call. After a bad group or record number the
// folders stay in the workspace.
std::string CliSession::Load(const std::string& path, const Args& args) {
    int folderIndex = 0, groupIndex = 0, recordIndex = 1;
    // A missing --folder arrives as an empty string and fails here, which makes the option
    // mandatory; a missing --group leaves groupIndex 0, meaning folder only.
    if (!PositiveNumber(Option(args, "--folder"), folderIndex)) return "--folder needs a position from 1";
    const std::string group = Option(args, "--group");
    if (!group.empty() && !PositiveNumber(group, groupIndex)) return "--group needs a position from 1";
    if (const std::string r = Option(args, "--record"); !r.empty() && !PositiveNumber(r, recordIndex))
        return "--record needs a position from 1";

    auto file = std::make_shared<DataFile>();
    file->File_Name = path;
    FolderReadResult read;
    try {
        read = ReadDataFile(path, file);
    } catch (const std::system_error& e) {
        return "cannot read " + path + ": " + e.code().message();
    }
    // Checked before anything is moved into `state`, so an incomplete file adds no folders.
    if (!read.complete) return IncompleteFileText(path, read.fault);
    if (folderIndex > static_cast<int>(read.folders.size()))
        return "no folder " + std::to_string(folderIndex) + " in " + path;
    for (auto& f : read.folders) state.workspace.AddFolder(std::move(f));
    folder = &state.workspace.folder(folderIndex);
    state.workspace.SelectFolder(folderIndex);
    if (!groupIndex) return "";
    if (groupIndex > folder->Groups.Count())
        return "no group " + std::to_string(groupIndex) + " in folder " + std::to_string(folderIndex);
    state.workspace.SetNodePosition(groupIndex);
    // Must precede the count below, which goes through currentGroup().
    state.workspace.ShowGroup(&folder->Groups(groupIndex));
    const int records = state.workspace.currentGroup()->Measurements.Count();
    // Record 1 is also the default, so it is accepted for an empty group; record 2 of an empty
    // group is an error.
    if (recordIndex > records && !(recordIndex == 1 && records == 0))
        return "no record " + std::to_string(recordIndex) + " in group " + std::to_string(groupIndex);
    state.workspace.SelectMeasurement(recordIndex);
    state.workspace.SetNodeKind("E");
    return "";
}

// SetupMeasurementDisplay's outcome is read back from `state.view`: first the view kind, then
// whether the tab is visible. `tab` indexes TabVisible directly, so it must be within that range.
std::string CliSession::ShowMeasurementView(int tab) {
    if (!state.workspace.currentGroup() || state.workspace.currentGroup()->Measurements.Count() == 0) return "the group has no records";
    ViewServices services{prompts, *pictures_};
    SetupMeasurementDisplay(state, services, tab, 0);
    if (state.view.CurrentViewKind != 20) return "the group cannot be shown";
    if (!state.view.Display.TabVisible[static_cast<std::size_t>(tab)])
        return "the record has no tab " + std::to_string(tab);
    return "";
}

namespace {

// A comparison asked for on the command line: the question whether to compare snapshots of
// different filters is answered yes (and still shown on stderr).
class CompareAnywayPrompts : public StderrPrompts {
public:
    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override {
        StderrPrompts::MsgBox(prompt, buttons, title);
        // The mask drops the higher bits of `buttons`, such as an icon: 36 & 7 is 4. Questions
        // other than yes/no are answered with OK.
        return (buttons & 7) == MsgYesNo ? AnswerYes : AnswerOk;
    }
};

}  // namespace

// A location wins over a snapshot, and a snapshot over a tab; with neither number set, `tab` is
// shown.
std::string CliSession::ShowView(const ViewChoice& choice) {
    if (choice.location) {
        if (choice.location > folder->Locations->Count())
            return "no location " + std::to_string(choice.location) + " in the folder";
        // The chart and table calls receive no location number, so the node kind and position have
        // to be in `state` before them.
        state.workspace.SetNodeKind("R");
        state.workspace.SetNodePosition(choice.location);
        const PaneOutcome shown = choice.chart ? ShowLocationChart(state, prompts) : ShowLocationTable(state, prompts);
        if (shown != PaneOutcome::Shown) return "the location has no readings";
    } else if (choice.octave) {
        auto& octaves = *folder->Octaves;
        // Both numbers are checked before the selection changes. A `compare` of 0 passes because 0
        // is never above the count; with 3 snapshots, 4 is refused.
        for (const int o : {choice.octave, choice.compare})
            if (o > octaves.Count()) return "no octave " + std::to_string(o) + " in the folder";
        state.workspace.SetNodeKind("S");
        state.workspace.SetCurrentOctave(&octaves(choice.octave));
        if (choice.compare) {
            // Both snapshots come from the current folder, so its index serves for the compared
            // one as well.
            state.view.CompareFolderIndex = state.workspace.currentFolderIndex();
            state.view.CompareOctaveIndex = choice.compare;
            state.view.CompareNodeText = octaves(choice.compare).Name;
            CompareAnywayPrompts answers;
            if (CompareOctaves(state, answers) != PaneOutcome::Shown) return "the snapshots cannot be compared";
        } else {
            ShowOctave(state);
        }
    } else {
        if (const std::string error = ShowMeasurementView(choice.tab); !error.empty()) return error;
        // As the window lays out a history or trend tab when it comes to the front.
        if (choice.tab >= kTabHistoryTable && choice.tab <= kTabTrend) PrepareHistoryTab(state, prompts, choice.tab);
    }
    return "";
}

}  // namespace jx::cli
