/*
 * Carries out the commands that create, rename, delete and edit groups and measurements. A command
 * finds its target from the current selection, asks the user, and leaves the model alone when the
 * dialog is cancelled; after a change it marks the folder's file unsaved and refreshes the view.
 * Adding, removing or sorting groups shifts their positions, and both node keys and the remembered
 * paste source contain positions. Such commands therefore change the groups first, then call
 * KeepPasteSource, then notify the workspace, and renew the selection last.
 */
#include "editing/measurement_editing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/measurement_view.h"
#include "app/locale_numbers.h"
#include "editing/copy_paste.h"
#include "editing/selection.h"
#include "model/record_order.h"
#include "state/app_state.h"
#include "tree/tree_manager.h"

namespace jx {
namespace {

const char* const kClickFolder = "Error. Please click on a folder in the treeview on the left";

void MarkUnsaved(Folder& folder) {
    if (folder.File) folder.File->DataSaved = false;
}

void Redisplay(EditingServices& s) { s.window.ShowNodeView(NodeView::Measurement); }

// The current measurement of the shown group, nullptr when there is none; `folder` the folder
// that holds it, whose file an edit marks unsaved.
MeasurementBase* CurrentMeasurement(AppState& state, Folder*& folder) {
    const auto shown = FindShownGroup(state);
    const int i = state.workspace.currentMeasurementIndex();
    // `folder` is set just on success, so callers must test the result before they use it.
    if (!shown || i < 1 || i > shown->group->Measurements.Count()) return nullptr;
    folder = shown->folder;
    return &shown->group->Measurements(i);
}

// An empty folder gives 0, so its first group gets number 1.
int32_t HighestGroupNumber(const Folder& folder) {
    int32_t highest = 0;
    for (const auto& g : folder.Groups) highest = std::max(highest, g.Number);
    return highest;
}

std::string DdMmYy(const CalendarDate& d) {
    // The second remainder keeps a negative year within 0 to 99: -1 becomes 99, while 2024 becomes
    // 24.
    return TwoDigits(d.day) + "/" + TwoDigits(d.month) + "/" + TwoDigits(((d.year % 100) + 100) % 100);
}

// After the folder's groups moved, the selection names the shown group by its new position.
void ResyncCurrentGroup(AppState& state, Folder& folder) {
    // IndexOf gives 0 when the current group is not in this folder, and the selection then stays
    // as it is.
    const int g = state.workspace.currentGroup() ? folder.Groups.IndexOf(state.workspace.currentGroup()) : 0;
    if (g == 0) return;
    if (state.workspace.currentFolder() == &folder) state.workspace.SetNodePosition(g);
    // A selected group node of this folder gets a new key: E/7/1/2 becomes E/7/1/3 when its group
    // moves from position 2 to 3. The tree must already have been told of the change, or the new
    // key would not be found in it.
    if (NodeKind(state.workspace.currentNodeKey()) == "E" && KeyElement(state.workspace.currentNodeKey(), 1) == folder.iTreeID) {
        state.tree.nodeGroupIndex = g;
        state.workspace.SetNodeKey(GroupKey(folder.iTreeID, state.workspace.currentGroup()->iMeasurementType, g));
        if (state.tree.tvTreeView.Exists(state.workspace.currentNodeKey()))
            state.tree.tvTreeView.SetSelected(state.workspace.currentNodeKey(), true);
    }
}

// Selects, expands and clicks a group node; the click makes its folder and group current.
void ClickGroupNode(AppState& state, EditingServices& s, const std::string& key) {
    TreeModel& tv = state.tree.tvTreeView;
    if (!tv.Exists(key)) return;
    tv.SetSelected(key, true);
    tv.SetExpanded(key, true);
    NodeClick(state, s.prompts, s.window, key);
}

}  // namespace

std::string ExposureText(int hours, int minutes) { return TwoDigits(hours) + ":" + TwoDigits(minutes); }

// Takes hours from the first two characters and minutes from the last two; what stands between
// them is not checked.
std::pair<int16_t, int16_t> ExposureFromText(const std::string& text) {
    int hours = static_cast<int>(std::lround(Val(text.substr(0, 2))));
    int minutes = static_cast<int>(std::lround(Val(text.size() >= 2 ? text.substr(text.size() - 2) : text)));
    // Surplus minutes are carried: "01:75" gives 1 and 75, then 2 and 15.
    if (minutes >= 60) {
        hours += minutes / 60;
        minutes %= 60;
    }
    return {static_cast<int16_t>(hours), static_cast<int16_t>(minutes)};
}

// An empty result means that the locale could not read the text as a date; NewGroup takes it as
// its error sign.
std::string ShortDateText(Locale& locale, const std::string& text) {
    const auto d = locale.ParseDate(text);
    return d ? DdMmYy(*d) : std::string();
}

// Reads fixed columns: "05/03/24" gives day 5, month 3 and, from the last two characters, year 24.
// The separators are not checked, and a text of fewer than five characters returns the default
// MeterDate.
MeterDate DateFromShortText(const std::string& text) {
    MeterDate d;
    if (text.size() < 5) return d;
    d.Day = static_cast<int16_t>(std::lround(Val(text.substr(0, 2))));
    d.Month = static_cast<int16_t>(std::lround(Val(text.substr(3, 2))));
    d.Year = static_cast<int16_t>(std::lround(Val(text.substr(text.size() - 2))));
    return d;
}

void NewGroup(AppState& state, EditingServices& s) {
    const std::string kind = NodeKind(state.workspace.currentNodeKey());
    int position = 0;
    int m = 0;
    // Keys of both kinds carry the folder's tree id in element 1 and the measurement type in
    // element 2. The id is not a position, so it has to be looked up, and 0 means that no folder
    // has it.
    if (kind == "T" || kind == "E") {
        position = FolderFromNode(state.workspace, KeyElement(state.workspace.currentNodeKey(), 1));
        m = KeyElement(state.workspace.currentNodeKey(), 2);
        if (position == 0) {
            s.prompts.MsgBox(kClickFolder, MsgExclamation, "Error");
            return;
        }
    } else {
        // Reached from the tool picture after a click on a node without a type: the shown group's.
        int g = 0;
        if (!LocateShownGroup(state, position, g)) return;
        m = state.workspace.folder(position).Groups(g).iMeasurementType;
    }
    Folder& folder = state.workspace.folder(position);

    std::optional<std::string> answer;
    if (folder.GroupBy == "Date") {
        answer = s.prompts.InputBox("Enter the new date (e.g " + DdMmYy(s.dialogs.Today()) + ")", "Date", "");
        if (!answer || answer->empty()) return;
        // The name is stored in one form whatever form was typed, so an answer read as 5 March
        // 2024 becomes 05/03/24.
        const std::string date = ShortDateText(s.locale, *answer);
        if (date.empty()) {
            s.prompts.MsgBox("Error. Invalid date entered", MsgExclamation, "Error");
            return;
        }
        answer = date;
    } else {
        answer = s.prompts.InputBox("Enter a name for the new " + folder.GroupBy, folder.GroupBy + " Name", "");
        if (!answer || answer->empty()) return;
    }

    auto group = std::make_unique<Group>();
    group->Name = *answer;
    group->iIntegration = kind == "E" && (m == 1 || m == 2) ? int16_t{2} : state.prefs.DefaultIntegrationType;
    group->Number = HighestGroupNumber(folder) + 1;
    group->IsQuadrix = folder.IsQuadrix;
    group->iMeasurementType = static_cast<int16_t>(m);
    // Units come from the first group of the same type, because CheckPasteCompatible refuses
    // groups whose units differ. If there is none, the new group keeps its default units.
    for (const auto& g : folder.Groups)
        if (g.iMeasurementType == m) {
            group->Units = g.Units;
            break;
        }
    folder.Groups.Add(std::move(group));
    // Sorting can move the existing groups, so stored positions are out of date until
    // KeepPasteSource and ResyncCurrentGroup have run. The resync follows the notification because
    // it selects a node by its new key.
    SortGroups(folder);
    KeepPasteSource(state);
    state.workspace.NotifyFolderChanged(folder, FolderChange::GroupsChanged);
    ResyncCurrentGroup(state, folder);
    MarkUnsaved(folder);
}

void RenameGroupCommand(AppState& state, EditingServices& s) {
    const int position = FolderIndexFromNode(state.workspace, state.workspace.currentNodeKey());
    if (position < 1) {
        s.prompts.MsgBox(kClickFolder, MsgExclamation, "Error");
        return;
    }
    Folder& folder = state.workspace.folder(position);
    Group* group = state.workspace.currentGroup();
    // The folder comes from the clicked node and the group from the selection; if the group is not
    // in that folder, nothing is renamed.
    const int g = group ? folder.Groups.IndexOf(group) : 0;
    if (g == 0) return;
    const std::string& by = folder.GroupBy;
    const std::string prompt = by == "Date" ? "Enter the value or name of this Date group in format dd/mm/yy"
                                            : "Enter the name of this " + by + " group";
    std::string answer;
    MeterDate date;
    // Repeats until the answer can be used or the user gives up; an empty answer counts as giving
    // up. Day -1 marks a text that holds no date.
    while (true) {
        const auto a = s.prompts.InputBox(prompt, "Rename " + by, group->Name);
        if (!a || a->empty()) return;
        answer = *a;
        if (by != "Date") break;
        date = DateFromGroupName(s.locale, answer);
        if (date.Day != -1) break;
        s.prompts.MsgBox("Invalid date Format - Enter dd/mm/yy", MsgExclamation, "");
    }
    group->Name = answer;
    // The records take the new value as well, so that they still agree with the name of the group
    // they are in.
    for (auto& m : group->Measurements) {
        if (by == "Date") m.StartDate = date;
        else SetGroupingValue(by, m, answer);
    }
    // The groups are not sorted here, so position g still holds and the node just needs a new
    // text.
    const std::string key = GroupKey(folder.iTreeID, group->iMeasurementType, g);
    if (state.tree.tvTreeView.Exists(key)) state.tree.tvTreeView.SetText(key, answer);
    MarkUnsaved(folder);
    if (state.tree.tvTreeView.Exists(key)) NodeClick(state, s.prompts, s.window, key);
}

// The question is kept apart from DeleteGroup, because DeleteMeasurement calls that function after
// asking its own.
void DeleteGroupCommand(AppState& state, EditingServices& s) {
    int position = 0, g = 0;
    if (!LocateShownGroup(state, position, g)) return;
    const std::string name = state.workspace.folder(position).Groups(g).Name;
    if (s.prompts.MsgBox("Are you sure you wish to delete '" + name + "'?", MsgOkCancel | MsgQuestion,
                         "Delete Employee") != AnswerOk)
        return;
    DeleteGroup(state, s);
}

void DeleteGroup(AppState& state, EditingServices& s) {
    // Always the group on screen, whatever position the last clicked node names.
    int position = 0, g = 0;
    if (!LocateShownGroup(state, position, g)) return;
    Folder& folder = state.workspace.folder(position);
    // The position to show afterwards. Removing group 3 of 5 keeps 3, where the former group 4 now
    // stands; removing group 5 gives 4.
    const int select = g == folder.Groups.Count() ? g - 1 : g;
    // Has to come before the removal, while the group still exists to be compared.
    ForgetPasteSourceIf(state, &folder.Groups(g));
    // No selection may point at the removed group, whatever is clicked next.
    state.workspace.ForgetGroup();
    folder.Groups.Remove(g);
    KeepPasteSource(state);
    state.workspace.NotifyFolderChanged(folder, FolderChange::GroupsChanged);
    MarkUnsaved(folder);

    // The neighbour in the same folder: another folder's group at that position is not what the
    // user was looking at.
    std::string key;
    // The closing slash keeps folder 1 from matching the keys of folder 12. The neighbour's type
    // may differ from the removed group's, so nodes are matched by folder and position instead of
    // by a complete key.
    const std::string prefix = "E/" + std::to_string(folder.iTreeID) + "/";
    for (const TreeNode* n : state.tree.tvTreeView.InTreeOrder())
        if (n->Key.rfind(prefix, 0) == 0 && KeyElement(n->Key, 3) == select) {
            key = n->Key;
            break;
        }
    // With no group left, or no node for the neighbour, there is nothing to click and the window
    // goes home.
    if (folder.Groups.empty() || key.empty()) {
        s.window.GoHome();
        state.view.CurrentViewKind = 9;
        return;
    }
    ClickGroupNode(state, s, key);
}

void DeleteMeasurement(AppState& state, EditingServices& s) {
    int position = 0, g = 0;
    if (!LocateShownGroup(state, position, g)) return;
    Folder& folder = state.workspace.folder(position);
    Group& group = folder.Groups(g);
    const auto [first, last] = SelectedRecordRange(state);
    if (first < 1 || first > last) return;
    const std::string question = first == last ? "Are you sure you wish to delete this measurement?"
                                               : "Are you sure you wish to delete these measurements?";
    if (s.prompts.MsgBox(question, MsgOkCancel | MsgQuestion, "Delete?") != AnswerOk) return;
    // A range that covers the whole group removes the group too, so no empty one stays behind. The
    // user has already agreed, so DeleteGroup is called directly.
    if (first == 1 && last == group.Measurements.Count()) {
        MarkUnsaved(folder);
        DeleteGroup(state, s);
        return;
    }
    ForgetPasteSourceIf(state, &group);
    RemoveSelectedRecords(state);
    // The current row may now lie past the end: with rows 4 and 5 of 5 removed, index 5 becomes 3.
    // At least one record is left, as the full range was handled above.
    if (state.workspace.currentMeasurementIndex() > group.Measurements.Count())
        state.workspace.SelectMeasurement(group.Measurements.Count());
    MarkUnsaved(folder);
    Redisplay(s);
}

void IncludeExclude(AppState& state, EditingServices& s) {
    Folder* folder = nullptr;
    MeasurementBase* m = CurrentMeasurement(state, folder);
    if (!m) return;
    // A value other than "Y" counts as excluded and becomes "Y".
    m->Include = m->Include == "Y" ? "N" : "Y";
    MarkUnsaved(*folder);
    Redisplay(s);
}

void EditExposureTime(AppState& state, EditingServices& s) {
    Folder* folder = nullptr;
    MeasurementBase* m = CurrentMeasurement(state, folder);
    if (!m) return;
    auto* a8 = AsA8(m);
    auto* linear = AsLinear(m);
    int hours = 0, minutes = 0;
    if (a8) {
        // ExposureTime is in seconds: 9000 gives 2 hours, and the remaining 1800 give 30 minutes.
        hours = a8->ExposureTime / 3600;
        // Halves to even, as the original rounding did: 30.5 minutes show as 30, 31.5 as 32.
        minutes = static_cast<int>(std::nearbyint((a8->ExposureTime - hours * 3600) / 60.0));
    } else if (linear) {
        hours = linear->ExpTime.Hour;
        minutes = linear->ExpTime.Minute;
    }
    const auto text = s.dialogs.EditExposureTime(ExposureText(hours, minutes));
    if (!text) return;
    const auto [iHours, iMins] = ExposureFromText(*text);
    // Stored in whole minutes, so odd seconds do not survive: 9010 is shown as 02:30 and comes
    // back as 9000.
    if (a8) a8->ExposureTime = iHours * 3600 + iMins * 60;
    if (linear) {
        linear->ExpTime.Hour = iHours;
        linear->ExpTime.Minute = iMins;
    }
    MarkUnsaved(*folder);
    state.view.Display.SelectedTab = kTabCalculator;
    Redisplay(s);
}

void EditLogInformation(AppState& state, EditingServices& s) {
    Folder* folder = nullptr;
    MeasurementBase* m = CurrentMeasurement(state, folder);
    if (!m) return;
    Group* current = state.workspace.currentGroup();
    const auto out = s.dialogs.EditLogInformation({m->UserRecord, m->Employee, m->Tool, m->Location, m->StartDate});
    if (!out) return;
    const std::string& by = folder->GroupBy;
    // Just the field the folder groups by can send the record to another group; changes to the
    // others are made in place. The comparison must come before the new values are stored below.
    bool changed = false;
    if (by == "Employee") changed = out->sEmployee != m->Employee;
    else if (by == "Location") changed = out->sLocation != m->Location;
    else if (by == "Tool") changed = out->sTool != m->Tool;
    else if (by == "Record") changed = out->sRecord != m->UserRecord;
    else if (by == "Date") changed = !(out->dDate.ToDate() == m->StartDate.ToDate());
    m->UserRecord = out->sRecord;
    m->Employee = out->sEmployee;
    m->Tool = out->sTool;
    m->Location = out->sLocation;
    m->StartDate = out->dDate;

    // Positions start at 1, so a result below 1 means that no group fits. If the record's own
    // group is found, it stays where it is.
    const int found = changed ? FindGroupForMeasurement(*folder, *m) : -1;
    if (changed && (found < 1 || &folder->Groups(found) != current)) {
        Group* target = found >= 1 ? &folder->Groups(found) : nullptr;
        if (!target) {
            // The new group takes its properties from the current one, since the edit does not
            // alter what kind of record it holds. Its name comes from the record, which already
            // has the new values.
            auto g = std::make_unique<Group>();
            g->Number = HighestGroupNumber(*folder) + 1;
            g->IsQuadrix = current->IsQuadrix;
            g->iIntegration = current->iIntegration;
            g->Units = current->Units;
            g->iMeasurementType = current->iMeasurementType;
            g->Name = GroupingValue(by, *m);
            target = &folder->Groups.Add(std::move(g));
        }
        // Rows shift in both groups, so a remembered range in either is dropped. This comes before
        // the removal below, which may destroy `current`.
        ForgetPasteSourceIf(state, current);
        ForgetPasteSourceIf(state, target);
        // Set before the move so that the record stands out when RenumberMeasurements runs; the
        // index returned there is the row selected at the end.
        m->Number = -1;
        target->Measurements.Add(current->Measurements.Take(state.workspace.currentMeasurementIndex()));
        // After this line `current` may no longer exist, so the code below works with `target`,
        // which becomes the shown group at once.
        if (current->Measurements.empty()) folder->Groups.Remove(folder->Groups.IndexOf(current));
        state.workspace.ShowGroup(target);
        SortGroups(*folder);
        const int index = RenumberMeasurements(*folder);
        // Looked up after the removal and the sort, both of which can move the target.
        state.workspace.SetNodePosition(folder->Groups.IndexOf(target));
        KeepPasteSource(state);
        state.workspace.NotifyFolderChanged(*folder, FolderChange::GroupsChanged);
        ClickGroupNode(state, s, GroupKey(folder->iTreeID, target->iMeasurementType, state.workspace.currentGroupIndex()));
        // The click selects the first row; the edited record stays the selected one.
        if (state.workspace.currentGroup() == target) state.workspace.SelectMeasurement(index);
    }
    MarkUnsaved(*folder);
    Redisplay(s);
}

void EditNote(AppState& state, EditingServices& s) {
    Folder* folder = nullptr;
    MeasurementBase* m = CurrentMeasurement(state, folder);
    if (!m) return;
    const auto answer = s.prompts.InputBox("Please enter the note text for this measurement.", "Edit Note", m->Note);
    // An empty answer is treated like a cancel and keeps the old note.
    if (!answer || answer->empty()) return;
    m->Note = *answer;
    MarkUnsaved(*folder);
    Redisplay(s);
}

void AddPicture(AppState& state, EditingServices& s) {
    Folder* folder = nullptr;
    MeasurementBase* m = CurrentMeasurement(state, folder);
    if (!m) return;
    // One command serves both menu captions: a record that has a picture loses its reference, and
    // one without asks for a file.
    if (!m->Image.empty()) {
        m->Image.clear();
    } else {
        FileDialogRequest request;
        request.title = "Add Picture";
        request.filter = "Image Files (*.jpg,*.bmp,*.gif,*.png)|*.jpg;*.bmp;*.gif;*.png";
        request.initialDir = ImageFolder(state.prefs);
        request.overwritePrompt = false;
        const auto chosen = s.prompts.OpenFileDialog(request);
        // The file is tried before anything is stored, so one that cannot be loaded leaves the
        // record unchanged and the file's saved state as it was.
        if (!chosen || chosen->path.empty() || !s.pictures.CanLoad(chosen->path)) return;
        // The folder part is dropped, with either kind of slash: "pics/a.jpg" is stored as
        // "a.jpg".
        const auto slash = chosen->path.find_last_of("/\\");
        const std::string name = slash == std::string::npos ? chosen->path : chosen->path.substr(slash + 1);
        if (name.empty()) return;
        m->Image = name;
    }
    MarkUnsaved(*folder);
    Redisplay(s);
}

}  // namespace jx
