// Grouping of a folder's records and re-grouping by another field; group names as dates.
#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

#include "tree/tree_manager.h"

namespace jx {
namespace {

// The order is part of the contract: GroupFolderBy takes a menu position as index, so 0 is "Date"
// and 4 "Employee". The other functions use the list to tell a known GroupBy from an unknown one.
const std::array<const char*, 5> kGroupByWords = {"Date", "Location", "Tool", "Record", "Employee"};

// The stored position can outlive the group it was taken from, so it is checked against the
// current folder's list on each use. Callers must handle nullptr.
Group* NodeGroup(AppState& state) {
    Folder* f = state.workspace.currentFolder();
    const int g = state.tree.nodeGroupIndex;
    if (!f || g < 1 || g > f->Groups.Count()) return nullptr;
    return &f->Groups(g);
}

}  // namespace

// A name that does not parse as a date comes back with day, month and year all -1, so test for
// that before using the result.
MeterDate DateFromGroupName(Locale& locale, const std::string& name) {
    MeterDate d;
    const auto date = locale.ParseDate(name);
    if (!date) {
        d.Day = d.Month = d.Year = -1;
        return d;
    }
    // Two-digit year counted from its own century: 1998 gives 98, 2000 gives 0 and 2024 gives 24.
    d.Year = static_cast<int16_t>(date->year < 2000 ? date->year - 1900 : date->year - 2000);
    d.Month = static_cast<int16_t>(date->month);
    d.Day = static_cast<int16_t>(date->day);
    return d;
}

std::string GroupingValue(const std::string& groupBy, const MeasurementBase& record) {
    if (groupBy == "Employee") return record.Employee;
    if (groupBy == "Location") return record.Location;
    if (groupBy == "Record") return record.UserRecord;
    if (groupBy == "Tool") return record.Tool;
    if (groupBy == "Date") return record.StartDate.FormDate();
    return {};
}

int FindGroupForMeasurement(const Folder& folder, const MeasurementBase& record) {
    // GroupingValue returns "" for an unknown word, which could match a group with an empty name;
    // leaving here keeps such a record out of it.
    if (std::find(kGroupByWords.begin(), kGroupByWords.end(), folder.GroupBy) == kGroupByWords.end()) return -1;
    const std::string value = GroupingValue(folder.GroupBy, record);
    for (int g = 1; g <= folder.Groups.Count(); ++g) {
        const Group& group = folder.Groups(g);
        // The name alone is not enough: records of one date but of types 1 and 2 belong in two
        // groups that share a name.
        if (group.iMeasurementType == record.iMeasurementType && group.Name == value) return g;
    }
    return -1;
}

void RenameGroup(AppState& state, Prompts& prompts, int p) {
    Group* group = NodeGroup(state);
    // A group or record that is gone since the click changes nothing.
    if (!group || p < 1 || p > group->Measurements.Count()) return;
    const std::string& by = state.workspace.currentFolder()->GroupBy;
    if (std::find(kGroupByWords.begin(), kGroupByWords.end(), by) == kGroupByWords.end()) {
        prompts.MsgBox("Invalid folder group in RenameGroup - Continuing", MsgOkOnly, "");
        return;
    }
    group->Name = GroupingValue(by, group->Measurements(p));
}

// The reverse of RenameGroup: here record p takes over the group's name. In a folder grouped by
// "Date" the record stays as it is, because its StartDate is not rewritten from the name.
void RenameGroupValue(AppState& state, Prompts& prompts, int p) {
    Group* group = NodeGroup(state);
    if (!group || p < 1 || p > group->Measurements.Count()) return;
    MeasurementBase& m = group->Measurements(p);
    const std::string& by = state.workspace.currentFolder()->GroupBy;
    if (by == "Location") m.Location = group->Name;
    else if (by == "Tool") m.Tool = group->Name;
    else if (by == "Record") m.UserRecord = group->Name;
    else if (by == "Employee") m.Employee = group->Name;
    else if (by != "Date") prompts.MsgBox("Invalid GroupBy value found in RenameGroupValue routine", MsgOkOnly, "");
}

// Moves the records rather than copying them, so `old` keeps its groups but they end up empty. The
// new folder keeps the tree id, which lets existing node keys still lead to it.
std::unique_ptr<Folder> RegroupFolder(Folder& old, const std::string& groupBy) {
    auto fresh = std::make_unique<Folder>();
    fresh->iTreeID = old.iTreeID;
    fresh->File = old.File;
    fresh->Locations = old.Locations;
    fresh->Octaves = old.Octaves;
    fresh->Name = old.Name;
    fresh->InsName = old.InsName;
    fresh->InsSerial = old.InsSerial;
    fresh->InsType = old.InsType;
    fresh->bViewAllModes = old.bViewAllModes;
    fresh->IsQuadrix = old.IsQuadrix;
    fresh->Time = old.Time;
    fresh->xDate = old.xDate;
    fresh->GroupBy = groupBy;

    for (auto& oldGroup : old.Groups) {
        while (!oldGroup.Measurements.empty()) {
            std::unique_ptr<MeasurementBase> m = oldGroup.Measurements.Take(1);
            int target = FindGroupForMeasurement(*fresh, *m);
            if (target < 0) {
                // Starting from 0 makes the first group number 1; with groups 1 and 2 present the
                // next becomes 3.
                int32_t highest = 0;
                for (const auto& g : fresh->Groups) highest = std::max(highest, g.Number);
                auto g = std::make_unique<Group>();
                g->Number = highest + 1;
                // The record that opens a group decides these values, taken from the group it came
                // from; later records that match by type and name join without changing them.
                g->IsQuadrix = oldGroup.IsQuadrix;
                g->iIntegration = oldGroup.iIntegration;
                g->Units = oldGroup.Units;
                g->iMeasurementType = oldGroup.iMeasurementType;
                g->Name = GroupingValue(groupBy, *m);
                fresh->Groups.Add(std::move(g));
                target = fresh->Groups.Count();
            }
            fresh->Groups(target).Measurements.Add(std::move(m));
        }
    }
    SortGroups(*fresh);
    RenumberMeasurements(*fresh);
    for (auto& g : fresh->Groups) SortMeasurements(g.Measurements);
    return fresh;
}

void GroupFolderBy(AppState& state, MainWindowServices& window, int item) {
    if (item < 0 || item >= static_cast<int>(kGroupByWords.size())) return;
    // Choosing the item already checked does nothing. The mark is changed only once a folder is
    // found, so a failed lookup leaves it alone.
    if (state.tree.GroupByChecked == item) return;
    const int position = FolderIndexFromNode(state.workspace, state.workspace.currentNodeKey());
    if (position < 1) return;
    state.tree.GroupByChecked = item;
    std::unique_ptr<Folder> fresh = RegroupFolder(state.workspace.folder(position), kGroupByWords[static_cast<std::size_t>(item)]);

    // The old folder's groups are gone: no selection may point into them.
    state.workspace.ForgetGroup();
    state.tree.nodeGroupIndex = 0;
    // Taken before the move, since `fresh` is null afterwards while the folder itself lives on in
    // the workspace.
    Folder& folder = *fresh;
    // The replaced folder is returned and, as nobody keeps it, destroyed in this statement. That
    // is why the selected group had to be forgotten first.
    state.workspace.ReplaceFolder(position, std::move(fresh));
    state.workspace.SelectFolder(position);

    folder.File->DataSaved = false;
    state.workspace.NotifyFolderChanged(folder, FolderChange::GroupsChanged);
    window.GoHome();
}

}  // namespace jx
