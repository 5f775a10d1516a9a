/*
 * Holds the state behind the settings dialog: Load copies preferences, column lists and exposure
 * limits into control fields and working copies, the click handlers change those copies, and OK
 * writes them back. Load has to run first, because the handlers rely on the lists and limits it
 * fills. The lists on screen belong to one pair of mode and destination, recorded in
 * state_.SettingsMode and state_.SettingsDataFormat. That pair is written to the application state
 * as soon as it is shown, not at OK. Limits are kept in their stored units, and the box texts are
 * derived from them.
 */
#include "settings/settings_dialog.h"

#include "register/register_address.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "app/string_ids.h"
#include "app/string_table.h"
#include "settings/criteria_units.h"
#include "state/app_state.h"
#include "model/text_trim.h"

namespace jx {
namespace {

// Compared exactly, case included, with the names from the field catalogue, unlike the drop-down
// texts, which are matched by IndexOfTrimmed.
const std::string kExposurePoints = "Exposure Points";
const std::string kNote = "Note";
const std::string kWholeBody = "Whole Body Vibration";
const std::string kReference5 = "e*10 -5";

// Compares trimmed and in lower case, so a stored "metric" finds the item "Metric ". The first
// match wins and -1 means none; callers either keep that as "no selection" or turn it into entry
// 0.
int IndexOfTrimmed(const std::vector<std::string>& items, const std::string& text) {
    const std::string wanted = TrimLower(text);
    for (std::size_t k = 0; k < items.size(); ++k)
        if (TrimLower(items[k]) == wanted) return static_cast<int>(k);
    return -1;
}

// After an item left a list: the item now at its place, the one before when it was the last.
int SelectionAfterRemoval(int removed, std::size_t remaining) {
    // The count is the one after the removal. Removing index 2 of three items leaves two, so
    // min(2, 1) selects index 1; removing index 0 keeps index 0, which is now the next item.
    if (remaining == 0) return -1;
    return std::min(removed, static_cast<int>(remaining) - 1);
}

// Guards the uses of index as a subscript: it is -1 without a selection and could lie past the end
// once items have been replaced.
bool Valid(const ListControl& l) { return l.index >= 0 && l.index < static_cast<int>(l.items.size()); }

}  // namespace

const std::string& ListControl::Text() const {
    // Static, because the method returns a reference that must outlive the call.
    static const std::string none;
    return Valid(*this) ? items[static_cast<std::size_t>(index)] : none;
}

SettingsDialog::SettingsDialog(AppState& state, SettingsServices services)
    : state_(state), services_(std::move(services)) {}

void SettingsDialog::Load() {
    const Preferences& p = state_.prefs;
    // There may be no current group, so the pointer is tested before its flag is read.
    const bool quadrixGroup = state_.workspace.currentGroup() && state_.workspace.currentGroup()->IsQuadrix;

    // While this is set, CritValueEdited only stores the text and leaves workingLimits_ alone, so
    // a rounded box text cannot overwrite the exact value.
    convertingUnits_ = true;
    selectedTab = General;

    cbGroupBy.items = {"Record", "Employee", "Tool", "Location", "Date"};
    // A stored grouping that is not in the list gives -1, and OK then leaves the preference as it
    // was.
    cbGroupBy.index = IndexOfTrimmed(cbGroupBy.items, p.GroupBy);
    txtCompany = p.Company;
    txtLogo = p.Logo;
    txtDataDir = p.DataPath;
    txtImageDir = p.ImagePath;
    txtRegisterDatabase = p.RegisterDatabase;
    chkAddDownloads = p.AddDownloadsToRegister;
    cbSerial.items = {"COM 1", "COM 2", "COM 3", "COM 4"};
    // A port outside the list cannot be chosen here, so it is kept as stored.
    usePortListed_ = p.UsePort >= 1 && p.UsePort <= 4;
    // Port 3 selects index 2. A port of 0 or less shows the first entry and a port above 4 shows
    // none; in both cases usePortListed_ is false and OK does not touch the stored port.
    cbSerial.index = usePortListed_ ? p.UsePort - 1 : p.UsePort <= 0 ? 0 : -1;

    // Units and dB reference can be changed only while no folder is open, unless the edition rule
    // at the end of Load decides otherwise.
    const bool noFileOpen = state_.workspace.FolderCount() == 0;
    cbDisplayUnits.enabled = noFileOpen;
    cbdBReferenceValue.enabled = noFileOpen;
    cbGroupBy.enabled = true;

    // Modes count from 1, so row 0 of the six-row name tables stays unused. All 15 lists are
    // loaded, not just the visible one, because OK rewrites all of them.
    for (int mode = 1; mode <= 5; ++mode)
        for (int d = 0; d <= 2; ++d) {
            auto& current = currentNames_[static_cast<std::size_t>(mode)][static_cast<std::size_t>(d)];
            auto& available = availableNames_[static_cast<std::size_t>(mode)][static_cast<std::size_t>(d)];
            current.clear();
            available.clear();
            // The sign tells the side: a positive number is a current field, a negative one an
            // available field, and 0 ends the list. The entries 3, -5, 0 put field 3 in current
            // and field 5 in available.
            for (int16_t entry : state_.ColumnLists.At(mode, d)) {
                if (entry == 0) break;
                const std::string& name = state_.catalogue.FieldName(mode, entry > 0 ? entry : -entry);
                // A number without a name in the catalogue is passed over, so it is also absent
                // from the list OK writes.
                if (name.empty()) continue;
                (entry > 0 ? current : available).push_back(name);
            }
        }

    cbMode.items = {"Hand-Arm Vibration", kWholeBody};
    // With a Quadrix group the list has only two entries, so a remembered mode of 4 fails the
    // range test below and becomes 1.
    if (!quadrixGroup) cbMode.items.insert(cbMode.items.end(), {"Single Axis", "Custom", "VDV"});
    cbFormat.items = {"Screen", "Clipboard", "Print"};
    int mode = state_.SettingsMode;
    if (mode < 1 || mode > static_cast<int>(cbMode.items.size())) mode = 1;
    int destination = state_.SettingsDataFormat;
    if (destination < 0 || destination > 2) destination = 0;
    cbMode.index = mode - 1;
    cbFormat.index = destination;
    // Also writes the corrected mode and destination back to the state, which storeLists later
    // uses to find the lists' place.
    fillLists(mode, destination);

    chkVSVisible = cbMode.Text() == kWholeBody;
    sliderWidth = std::clamp<int>(p.LineWidth, kLineWidthMin, kLineWidthMax);

    cbDisplayUnits.items = {"Metric ", "Imperial", "dB", "g"};
    // An unknown stored text gives -1, which max turns into the first entry, so there is always a
    // unit to convert with.
    cbDisplayUnits.index = std::max(0, IndexOfTrimmed(cbDisplayUnits.items, p.DisplayUnits));
    cbdBReferenceValue.items = {"e*10 -6", kReference5};
    cbdBReferenceValue.index = std::max(0, IndexOfTrimmed(cbdBReferenceValue.items, p.dBReferenceValue));
    // pop_back works only because kReference5 is the last item in the list.
    if (quadrixGroup && cbdBReferenceValue.Text() == kReference5) {
        cbdBReferenceValue.items.pop_back();
        cbdBReferenceValue.index = 0;
    }

    // Each pair takes two neighbouring boxes, action at the even index and limit at the odd one:
    // pair 3 fills boxes 6 and 7. OK reads them back in the same layout.
    for (std::size_t k = 0; k < state_.ExposureLimits.size(); ++k) {
        workingLimits_[2 * k] = state_.ExposureLimits[k].Action;
        workingLimits_[2 * k + 1] = state_.ExposureLimits[k].Limit;
    }
    // Needs the unit and reference lists filled and selected, since it takes both from their
    // texts.
    showWorkingLimits();
    convertingUnits_ = false;

    const Edition e = state_.edition.edition;
    // Must stay after the general setup, as it replaces the enabled flags set there from the
    // open-folder count.
    if (e != Edition::Ravelle && e != Edition::Ostrik) {
        cbMode.enabled = quadrixGroup;
        fraWholeBodyVisible = quadrixGroup;
        fraCustomVisible = false;
        cbDisplayUnits.enabled = quadrixGroup;
        cbdBReferenceValue.enabled = quadrixGroup;
    }
    notify();
}

// Copies the names kept for this pair into the two list boxes and makes it the current pair. Edits
// not yet saved by storeLists are overwritten, so a caller has to store them first.
void SettingsDialog::fillLists(int mode, int destination) {
    chkVS = state_.prefs.WBV_ExpPoints != 0;
    listAvailable.items = availableNames_[static_cast<std::size_t>(mode)][static_cast<std::size_t>(destination)];
    listCurrent.items = currentNames_[static_cast<std::size_t>(mode)][static_cast<std::size_t>(destination)];
    listAvailable.index = -1;
    listCurrent.index = -1;
    state_.SettingsMode = mode;
    state_.SettingsDataFormat = destination;
}

// Saves the list boxes under the pair held in the state, which must still be the pair they were
// filled for. Calling it after fillLists would file the old edits under the new pair.
void SettingsDialog::storeLists() {
    const auto m = static_cast<std::size_t>(state_.SettingsMode);
    const auto d = static_cast<std::size_t>(state_.SettingsDataFormat);
    availableNames_[m][d] = listAvailable.items;
    currentNames_[m][d] = listCurrent.items;
    listsChanged_ = false;
}

void SettingsDialog::choiceChanged(int mode, int destination) {
    chkVSVisible = cbMode.Text() == kWholeBody;
    // Choosing the same pair again skips the refill, which would drop unsaved moves and the
    // selection.
    if (mode != state_.SettingsMode || destination != state_.SettingsDataFormat) {
        if (listsChanged_) storeLists();
        fillLists(mode, destination);
    }
    notify();
}

void SettingsDialog::ModeChosen(int index) {
    if (index < 0 || index >= static_cast<int>(cbMode.items.size())) return;
    cbMode.index = index;
    // Entry 1, whole body, becomes mode 2; the destination stays as it is.
    choiceChanged(ModeOfEntry(index), state_.SettingsDataFormat);
}

void SettingsDialog::FormatChosen(int index) {
    if (index < 0 || index >= static_cast<int>(cbFormat.items.size())) return;
    cbFormat.index = index;
    choiceChanged(state_.SettingsMode, index);
}

// Destination numbers are the positions in cbFormat: 0 screen, 1 clipboard, 2 print.
bool SettingsDialog::screenFormat() const { return state_.SettingsDataFormat == 0; }
bool SettingsDialog::printFormat() const { return state_.SettingsDataFormat == 2; }

void SettingsDialog::message(const std::string& text) { services_.prompts.MsgBox(text, MsgOkOnly, ""); }

// Moves the selected available field to the end of the current fields, but ahead of a trailing
// Exposure Points. With A and Exposure Points in the list, adding B gives pos 1 and the order A,
// B, Exposure Points.
void SettingsDialog::AddClicked() {
    auto& from = listAvailable.items;
    auto& to = listCurrent.items;
    if (from.empty()) return;
    if (!Valid(listAvailable)) {
        message("Please select an item to Add from the Available Fields list.");
        return;
    }
    const int at = listAvailable.index;
    // A copy, because the erase below shifts or destroys the string in the list.
    const std::string name = from[static_cast<std::size_t>(at)];
    const std::size_t pos = !to.empty() && to.back() == kExposurePoints ? to.size() - 1 : to.size();
    to.insert(to.begin() + static_cast<std::ptrdiff_t>(pos), name);
    listCurrent.index = static_cast<int>(pos);
    from.erase(from.begin() + at);
    // Runs after the erase, so size() is already the remaining count the helper expects.
    listAvailable.index = SelectionAfterRemoval(at, from.size());
    listsChanged_ = true;
    notify();
}

// The reverse of AddClicked, except that the field goes in at the selected available row, or at
// the end without a selection. For the screen, Exposure Points is refused.
void SettingsDialog::RemoveClicked() {
    auto& from = listCurrent.items;
    auto& to = listAvailable.items;
    if (from.empty()) return;
    if (!Valid(listCurrent)) {
        message("Please select an item to Remove from the Current Fields list.");
        return;
    }
    const int at = listCurrent.index;
    const std::string name = from[static_cast<std::size_t>(at)];
    if (name == kExposurePoints && screenFormat()) {
        message("Exposure Points must be selected in Current Fields and cannot be removed.");
        return;
    }
    const std::size_t pos = Valid(listAvailable) ? static_cast<std::size_t>(listAvailable.index) : to.size();
    to.insert(to.begin() + static_cast<std::ptrdiff_t>(pos), name);
    listAvailable.index = static_cast<int>(pos);
    from.erase(from.begin() + at);
    listCurrent.index = SelectionAfterRemoval(at, from.size());
    listsChanged_ = true;
    notify();
}

// Swaps the selected field with the one above and lets the selection follow it. Row 0 is turned
// away first, which keeps the later at - 1 in range.
void SettingsDialog::MoveUpClicked() {
    auto& items = listCurrent.items;
    if (!Valid(listCurrent)) {
        message("Please select an item from Current Fields to Move Up.");
        return;
    }
    const auto at = static_cast<std::size_t>(listCurrent.index);
    if (at == 0) {
        message("The first item in Current Fields cannot be moved higher.");
        return;
    }
    if (items[at] == kExposurePoints && screenFormat()) {
        message("Exposure Points must be the last item in Current Fields and is not moveable.");
        return;
    }
    // From row 1 the swap would make Note the first printed field; from row 2 or lower it may
    // still rise.
    if (items[at] == kNote && printFormat() && at == 1) {
        message("Note cannot be printed first and therefore not advanced any higher in Current Fields.");
        return;
    }
    std::swap(items[at], items[at - 1]);
    listCurrent.index = static_cast<int>(at - 1);
    listsChanged_ = true;
    notify();
}

void SettingsDialog::MoveDownClicked() {
    auto& items = listCurrent.items;
    if (!Valid(listCurrent)) {
        message("Please select an item from Current Fields to Move Down.");
        return;
    }
    const auto at = static_cast<std::size_t>(listCurrent.index);
    // The last row has nothing below to swap with, and at + 1 would be past the end.
    if (at + 1 == items.size()) return;
    // The row just above the last: in a list of four this is row 2, whose swap would lift Exposure
    // Points off the end.
    if (at + 2 == items.size() && items.back() == kExposurePoints && screenFormat()) {
        message("The selection will not move further, Exposure Points must be the last item.");
        return;
    }
    std::swap(items[at], items[at + 1]);
    listCurrent.index = static_cast<int>(at + 1);
    listsChanged_ = true;
    notify();
}

// Works from workingLimits_, not from the old texts, so switching units back and forth does not
// pile up rounding to two decimals.
void SettingsDialog::showWorkingLimits() {
    const CriteriaUnits units = CriteriaUnitsOf(cbDisplayUnits.Text());
    const double reference = DecibelReference(cbdBReferenceValue.Text());
    for (std::size_t k = 0; k < strCritValue.size(); ++k)
        strCritValue[k] = CriteriaBoxText(
            state_.edition, RoundTwoDecimalsHalfEven(ToDisplayUnits(workingLimits_[k], units, reference)));
}

void SettingsDialog::DisplayUnitsChosen(int index) {
    if (index < 0 || index >= static_cast<int>(cbDisplayUnits.items.size())) return;
    // Set before the boxes are redrawn, because showWorkingLimits reads the unit from this list.
    cbDisplayUnits.index = index;
    convertingUnits_ = true;
    showWorkingLimits();
    convertingUnits_ = false;
    notify();
}

void SettingsDialog::ReferenceChosen(int index) {
    if (index < 0 || index >= static_cast<int>(cbdBReferenceValue.items.size())) return;
    cbdBReferenceValue.index = index;
    convertingUnits_ = true;
    showWorkingLimits();
    convertingUnits_ = false;
    notify();
}

// Takes a box's new text and keeps workingLimits_ in step, converted to the stored units. Blank or
// unreadable text sets the value to 0, while the box keeps what was typed.
void SettingsDialog::CritValueEdited(int box, const std::string& text) {
    if (box < 0 || box >= kCritBoxes) return;
    const auto k = static_cast<std::size_t>(box);
    strCritValue[k] = text;
    if (convertingUnits_) return;
    // An emptied box is a value being retyped, not a wrong character.
    if (text.find_first_not_of(" \t") == std::string::npos) {
        workingLimits_[k] = 0;
        return;
    }
    const auto shown = ReadCriteriaBoxText(state_.edition, text);
    if (!shown) {
        message("Error. Invalid character entered");
        workingLimits_[k] = 0;
        return;
    }
    workingLimits_[k] =
        FromDisplayUnits(*shown, CriteriaUnitsOf(cbDisplayUnits.Text()), DecibelReference(cbdBReferenceValue.Text()));
}

void SettingsDialog::BrowseLogoClicked() {
    FileDialogRequest r;
    r.title = LoadEditionString(state_.edition, string_id::kCompanyLogoFileTitle);
    r.filter = "Picture Files (*.wmf;*.bmp)|*.wmf;*.bmp";
    r.initialDir = services_.programFolder;
    const auto chosen = services_.prompts.OpenFileDialog(r);
    // A cancelled dialog or an empty path keeps the present logo.
    if (!chosen || chosen->path.empty()) return;
    txtLogo = chosen->path;
    notify();
}

void SettingsDialog::BrowseFoldersClicked() {
    // A reference, so the same box supplies the starting folder and receives the choice. Until
    // FolderBoxFocused reports the image box, this is the data folder.
    std::string& box = imagesBoxLastFocused_ ? txtImageDir : txtDataDir;
    const std::string title = imagesBoxLastFocused_ ? "Select your default Image File directory"
                                                    : "Select your default Working File directory";
    const auto chosen = services_.folders.BrowseForFolder(title, box);
    if (!chosen || chosen->empty()) return;
    box = *chosen;
    notify();
}

// Writes the working copies to the preferences and state, then marks the dialog closed and
// confirmed. A rejected register address only brings a message; everything else is still stored
// and the dialog closes.
void SettingsDialog::OK() {
    Preferences& p = state_.prefs;
    if (Valid(cbGroupBy)) p.GroupBy = cbGroupBy.Text();
    p.Company = txtCompany;
    p.Logo = txtLogo;
    p.DataPath = txtDataDir;
    p.ImagePath = txtImageDir;
    // An address the register cannot use (one with a password above all) is not stored.
    if (const AddressParse a = ParseRegisterAddress(txtRegisterDatabase, ""); a.address)
        p.RegisterDatabase = txtRegisterDatabase;
    else
        message("The register address was not saved: " + a.error);
    p.AddDownloadsToRegister = chkAddDownloads;
    if (usePortListed_ && Valid(cbSerial)) p.UsePort = static_cast<int16_t>(cbSerial.index + 1);
    // Has to come before the loop, which reads only the name tables and not the list boxes.
    if (listsChanged_) storeLists();
    p.WBV_ExpPoints = chkVS ? 1 : 0;
    for (int mode = 1; mode <= 5; ++mode)
        for (int d = 0; d <= 2; ++d) {
            ColumnListTable::List& list = state_.ColumnLists.At(mode, d);
            // Clearing first leaves zeros behind the last entry, and Load stops at the first of
            // them.
            list.fill(0);
            std::size_t pos = 0;
            // Both calls share pos, so available fields follow the current ones: current 3 and 7
            // with available 5 are stored as 3, 7, -5, 0.
            auto append = [&](const std::vector<std::string>& names, int sign) {
                for (const std::string& name : names) {
                    const int number = state_.catalogue.FieldNumber(mode, name);
                    // A 0 for an unknown name would end the list early when it is next loaded, so
                    // it is skipped; names beyond the list's capacity are dropped.
                    if (number == 0 || pos >= list.size()) continue;
                    list[pos++] = static_cast<int16_t>(sign * number);
                }
            };
            append(currentNames_[static_cast<std::size_t>(mode)][static_cast<std::size_t>(d)], 1);
            append(availableNames_[static_cast<std::size_t>(mode)][static_cast<std::size_t>(d)], -1);
        }
    p.Use3D = false;
    p.LineWidth = static_cast<int16_t>(sliderWidth);
    p.DisplayUnits = cbDisplayUnits.Text();
    p.dBReferenceValue = cbdBReferenceValue.Text();
    for (std::size_t k = 0; k < state_.ExposureLimits.size(); ++k)
        state_.ExposureLimits[k] = {workingLimits_[2 * k], workingLimits_[2 * k + 1]};
    // Both flags are set before notify, so a listener already sees the final state.
    closed_ = true;
    confirmed_ = true;
    notify();
}

// Leaves confirmed_ false and drops the working copies unsaved. The mode and destination last
// shown remain in the state.
void SettingsDialog::Cancel() {
    closed_ = true;
    notify();
}

}  // namespace jx
