// Grouping and sorting of a folder's groups and measurements, and re-grouping by another field.
#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

#include "tree/tree_manager.h"

namespace jx {
namespace {

const std::array<const char*, 5> kGroupByWords = {"Date", "Location", "Tool", "Record", "Employee"};

// "dd/mm/yy" sorts as yy, mm, dd run together.
std::string DateSortKey(const std::string& name) {
    auto mid = [&](std::size_t start) { return start < name.size() ? name.substr(start, 2) : std::string(); };
    return mid(6) + mid(3) + mid(0);
}

int64_t StartKey(const clsMeasurementBase& m) {
    const CalendarDate d = m.StartDate.ToDate();
    const TimeOfDay t = m.StartTime.ToDateTime();
    return DaysFromCivil(d.year, d.month, d.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

clsGroup* NodeGroup(AppState& state) {
    clsFolder* f = state.gCurrentFolder;
    const int g = state.tree.gNodeGroupIndex;
    if (!f || g < 1 || g > f->Groups.Count()) return nullptr;
    return &f->Groups(g);
}

}  // namespace

void SortGroups(clsFolder& folder) {
    const bool byDate = folder.GroupBy == "Date";
    auto key = [byDate](const clsGroup& g) {
        return std::make_tuple(byDate ? DateSortKey(g.Name) : g.Name, -g.iMeasurementType, -g.iIntegration, -g.Units);
    };
    auto& items = folder.Groups.raw();
    std::stable_sort(items.begin(), items.end(), [&](const auto& a, const auto& b) { return key(*a) < key(*b); });
}

void SortMeasurements(OwnedList<clsMeasurementBase>& Measurements) {
    auto& items = Measurements.raw();
    const std::size_t n = items.size();
    if (n < 2) return;
    std::vector<int64_t> keys(n);
    for (std::size_t i = 0; i < n; ++i) keys[i] = StartKey(*items[i]);
    // Neighbour swaps move a record exactly when it is out of order with some other record: a
    // later start somewhere before it or an earlier one after it. Each swap gives the moved
    // records their new positions, so a record that moves ends numbered by its final position.
    std::vector<char> moves(n, 0);
    int64_t maxBefore = keys[0];
    for (std::size_t i = 1; i < n; ++i) {
        if (maxBefore > keys[i]) moves[i] = 1;
        maxBefore = std::max(maxBefore, keys[i]);
    }
    int64_t minAfter = keys[n - 1];
    for (std::size_t i = n - 1; i-- > 0;) {
        if (minAfter < keys[i]) moves[i] = 1;
        minAfter = std::min(minAfter, keys[i]);
    }
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<std::unique_ptr<clsMeasurementBase>> sorted(n);
    for (std::size_t p = 0; p < n; ++p) {
        sorted[p] = std::move(items[order[p]]);
        if (moves[order[p]]) sorted[p]->Number = static_cast<int32_t>(p + 1);
    }
    items = std::move(sorted);
}

int RenumberMeasurements(clsFolder& folder) {
    int found = 0;
    for (auto& g : folder.Groups)
        for (int p = 1; p <= g.Measurements.Count(); ++p) {
            if (g.Measurements(p).Number == -1) found = p;
            g.Measurements(p).Number = p;
        }
    return found;
}

clsDate DateFromGroupName(Locale& locale, const std::string& name) {
    clsDate d;
    const auto date = locale.ParseDate(name);
    if (!date) {
        d.Day = d.Month = d.Year = -1;
        return d;
    }
    d.Year = static_cast<int16_t>(date->year < 2000 ? date->year - 1900 : date->year - 2000);
    d.Month = static_cast<int16_t>(date->month);
    d.Day = static_cast<int16_t>(date->day);
    return d;
}

std::string GroupingValue(const std::string& groupBy, const clsMeasurementBase& record) {
    if (groupBy == "Employee") return record.Employee;
    if (groupBy == "Location") return record.Location;
    if (groupBy == "Record") return record.UserRecord;
    if (groupBy == "Tool") return record.Tool;
    if (groupBy == "Date") return record.StartDate.FormDate();
    return {};
}

int FindGroupForMeasurement(const clsFolder& folder, const clsMeasurementBase& record) {
    if (std::find(kGroupByWords.begin(), kGroupByWords.end(), folder.GroupBy) == kGroupByWords.end()) return -1;
    const std::string value = GroupingValue(folder.GroupBy, record);
    for (int g = 1; g <= folder.Groups.Count(); ++g) {
        const clsGroup& group = folder.Groups(g);
        if (group.iMeasurementType == record.iMeasurementType && group.Name == value) return g;
    }
    return -1;
}

void RenameGroup(AppState& state, Prompts& prompts, int p) {
    clsGroup* group = NodeGroup(state);
    // A group or record that is gone since the click changes nothing.
    if (!group || p < 1 || p > group->Measurements.Count()) return;
    const std::string& by = state.gCurrentFolder->GroupBy;
    if (std::find(kGroupByWords.begin(), kGroupByWords.end(), by) == kGroupByWords.end()) {
        prompts.MsgBox("Invalid folder group in RenameGroup - Continuing", vbOKOnly, "");
        return;
    }
    group->Name = GroupingValue(by, group->Measurements(p));
}

void RenameGroupValue(AppState& state, Prompts& prompts, int p) {
    clsGroup* group = NodeGroup(state);
    if (!group || p < 1 || p > group->Measurements.Count()) return;
    clsMeasurementBase& m = group->Measurements(p);
    const std::string& by = state.gCurrentFolder->GroupBy;
    if (by == "Location") m.Location = group->Name;
    else if (by == "Tool") m.Tool = group->Name;
    else if (by == "Record") m.UserRecord = group->Name;
    else if (by == "Employee") m.Employee = group->Name;
    else if (by != "Date") prompts.MsgBox("Invalid GroupBy value found in RenameGroupValue routine", vbOKOnly, "");
}

std::unique_ptr<clsFolder> RegroupFolder(clsFolder& old, const std::string& groupBy) {
    auto fresh = std::make_unique<clsFolder>();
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
            std::unique_ptr<clsMeasurementBase> m = oldGroup.Measurements.Take(1);
            int target = FindGroupForMeasurement(*fresh, *m);
            if (target < 0) {
                int32_t highest = 0;
                for (const auto& g : fresh->Groups) highest = std::max(highest, g.Number);
                auto g = std::make_unique<clsGroup>();
                g->Number = highest + 1;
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

void GroupFolderBy(AppState& state, Prompts& prompts, MainWindowServices& window, int item) {
    if (item < 0 || item >= static_cast<int>(kGroupByWords.size())) return;
    if (state.tree.GroupByChecked == item) return;
    const int position = FolderIndexFromNode(state, state.gCurrentNodeKey);
    if (position < 1) return;
    state.tree.GroupByChecked = item;
    std::unique_ptr<clsFolder> fresh = RegroupFolder(state.gFolders(position), kGroupByWords[static_cast<std::size_t>(item)]);

    // The old folder's groups are gone: no selection may point into them.
    state.gCurrentGroupIndex = 0;
    state.gCurrentGroup = nullptr;
    state.gCurrentMeasurementIndex = 0;
    state.tree.gNodeGroupIndex = 0;
    clsFolder& folder = *fresh;
    state.gFolders.Replace(position, std::move(fresh));
    state.gCurrentFolder = &folder;
    state.gCurrentFolderIndex = position;

    folder.File->DataSaved = false;
    BuildTree(state, prompts, window, folder, true);
    window.GoHome();
}

}  // namespace jx
