/*
 * Copies measurement records between groups by cloning them. Copying stores just a row range and
 * the folder and group that hold it in state.paste; the clones are made at paste or drop, so both
 * paths first prove that the remembered source is still there. They then pass the two groups
 * through CheckPasteCompatible, append the clones and sort the target. A finished paste or drop
 * forgets the range, so one copy serves one paste. Code that moves or removes groups or records
 * has to call KeepPasteSource or ForgetPasteSourceIf, because the range and its source are held as
 * positions.
 */
#include "editing/copy_paste.h"

#include <algorithm>
#include <memory>

#include "analysis/measurement_view.h"
#include "editing/selection.h"
#include "model/record_order.h"
#include "state/app_state.h"
#include "tree/tree_manager.h"

namespace jx {
namespace {

const char* const kCopyFirst = "Select row(s) and use Copy Measurement before Pasting Measurement(s).";
constexpr int kInfo = MsgOkOnly | MsgInformation;

// The shown group's selected rows; the positions are those of the group and the folder that
// holds it.
void RememberSource(AppState& state, const ShownGroup& shown) {
    PasteState& p = state.paste;
    const auto [first, last] = SelectedRecordRange(state);
    // Both ends count: rows 3 to 5 are kept as {3, 5}. An empty or reversed selection becomes {0,
    // 0}, which SourceStillThere refuses because its first row is below 1.
    p.copiedRange = first >= 1 && first <= last ? std::pair{first, last} : std::pair{0, 0};
    p.sourceFolderIndex = shown.folderPosition;
    p.sourceGroupIndex = shown.groupPosition;
    p.SourceFolder = shown.folder;
    // The address alone does not identify a folder, since a new one may be allocated where a
    // deleted one was; the tree id settles it.
    p.SourceFolderTreeId = shown.folder->iTreeID;
    p.SourceGroup = shown.group;
}

// The remembered positions still name the folder and group they named at Copy, and the rows lie
// within the group.
bool SourceStillThere(const AppState& state) {
    const PasteState& p = state.paste;
    const int f = p.sourceFolderIndex, g = p.sourceGroupIndex;
    if (f < 1 || f > state.workspace.FolderCount()) return false;
    const Folder& folder = state.workspace.folder(f);
    // The remembered pointers are compared but not followed, as their objects may be gone.
    if (&folder != p.SourceFolder || folder.iTreeID != p.SourceFolderTreeId) return false;
    if (g < 1 || g > folder.Groups.Count() || &folder.Groups(g) != p.SourceGroup) return false;
    // Records may have been removed since Copy: {3, 5} fails once the group holds 4.
    return p.copiedRange.first >= 1 && p.copiedRange.second <= folder.Groups(g).Measurements.Count();
}

// Either sign is enough. Both searches respect case and match anywhere in the text; a folder
// without a file is judged by its name.
bool IsKT4401(const Folder& f) {
    return (f.File && f.File->File_Name.find("cd3") != std::string::npos) || f.Name.find("KT4401") != std::string::npos;
}

// An empty group gives 0, so its first copy gets number 1.
int32_t HighestNumber(const Group& group) {
    int32_t highest = 0;
    for (const auto& m : group.Measurements) highest = std::max(highest, m.Number);
    return highest;
}

// A copy of the record for the target group, numbered after its highest.
MeasurementBase& AppendCopy(Group& target, const MeasurementBase& source) {
    std::unique_ptr<MeasurementBase> copy = source.Clone();
    // Numbered before it is added, so that the copy's old number does not count: a source record
    // 12 going to a group whose highest is 7 becomes 8, not 13.
    copy->Number = HighestNumber(target) + 1;
    return target.Measurements.Add(std::move(copy));
}

// Sets the four properties that CheckPasteCompatible compares, so the check passes afterwards. The
// Quadrix flag also goes to the folder and its file, so this suits a folder with no other group
// that could disagree with it.
void TakeOver(Folder& folder, Group& group, const Group& from) {
    folder.IsQuadrix = from.IsQuadrix;
    if (folder.File) folder.File->IsQuadrix = from.IsQuadrix;
    group.IsQuadrix = from.IsQuadrix;
    group.iMeasurementType = from.iMeasurementType;
    group.Units = from.Units;
    group.iIntegration = from.iIntegration;
}

bool OnlyEmptyGroup(const Folder& folder) {
    return folder.Groups.Count() == 1 && folder.Groups(1).Measurements.empty();
}

// The grouping value of the comparison record as the target folder reads it; for "Date" its start
// date as the group names are written.
std::string ComparisonValue(const std::string& groupBy, const MeasurementBase& m) {
    return groupBy == "Date" ? m.StartDate.FormDate() : GroupingValue(groupBy, m);
}

}  // namespace

// Without a shown group the earlier range stays; with one but no valid selection it is replaced by
// {0, 0}.
void CopyMeasurement(AppState& state) {
    if (const auto shown = FindShownGroup(state)) RememberSource(state, *shown);
}

bool CheckPasteCompatible(AppState& state, Prompts& prompts, Folder& sourceFolder, Group& sourceGroup,
                          Folder& targetFolder, Group& targetGroup) {
    // The address test makes sure that the folder's one empty group is the group being checked.
    // The target is tried first, so when both sides are empty it is the target that adapts.
    if (OnlyEmptyGroup(targetFolder) && &targetFolder.Groups(1) == &targetGroup)
        TakeOver(targetFolder, targetGroup, sourceGroup);
    else if (OnlyEmptyGroup(sourceFolder) && &sourceFolder.Groups(1) == &sourceGroup)
        TakeOver(sourceFolder, sourceGroup, targetGroup);

    // The first difference found decides the message.
    std::string reason;
    if (sourceGroup.IsQuadrix != targetGroup.IsQuadrix)
        reason = "Error. 'From' and 'to' must both be Quadrix groups or neither of them";
    else if (sourceGroup.iMeasurementType != targetGroup.iMeasurementType)
        reason = "Error. Cannot copy to different measurement type";
    else if (sourceGroup.Units != targetGroup.Units)
        reason = "Error. Cannot paste to " + state.prefs.GroupBy + "s with different units";
    else if (sourceGroup.iIntegration != targetGroup.iIntegration)
        reason = "Error. Cannot copy to different integration type";
    if (reason.empty()) return true;
    prompts.MsgBox(reason, kInfo, "");
    return false;
}

// Makes the checks and shows their messages, then leaves the copying to PasteSelectedMeasurements.
// A refusal over KT4401 or incompatible groups keeps the remembered rows, so another target can be
// tried; a source that has gone clears them.
void PasteMeasurement(AppState& state, EditingServices& s) {
    PasteState& p = state.paste;
    if (!p.HasRange()) {
        s.prompts.MsgBox(kCopyFirst, kInfo, "");
        return;
    }
    const auto shown = FindShownGroup(state);
    if (!shown) return;
    if (!SourceStillThere(state)) {
        p.Forget();
        s.prompts.MsgBox(kCopyFirst, kInfo, "");
        return;
    }
    // These lookups use the remembered positions and so rely on SourceStillThere having passed.
    Folder& sourceFolder = state.workspace.folder(p.sourceFolderIndex);
    Group& sourceGroup = sourceFolder.Groups(p.sourceGroupIndex);
    Folder& target = *shown->folder;
    // Refused before the compatibility check, which may turn an empty target into an A(8) one.
    if (IsKT4401(target)) {
        s.prompts.MsgBox("Cannot paste to KT4401 folders", kInfo, "");
        return;
    }
    if (IsKT4401(sourceFolder)) {
        s.prompts.MsgBox("Cannot paste from KT4401 folders", kInfo, "");
        return;
    }
    if (!CheckPasteCompatible(state, s.prompts, sourceFolder, sourceGroup, target, *shown->group)) return;
    if (target.File) target.File->DataSaved = false;
    PasteSelectedMeasurements(state, s);
    s.window.ShowNodeView(NodeView::Measurement);
}

void PasteSelectedMeasurements(AppState& state, EditingServices& s) {
    PasteState& p = state.paste;
    const auto shown = FindShownGroup(state);
    // Checked again here, because this function can also be called without PasteMeasurement before
    // it.
    if (!p.HasRange() || !SourceStillThere(state) || !shown) {
        p.Forget();
        s.prompts.MsgBox("Error. No measurements selected", kInfo, "");
        return;
    }
    const Group& source = state.workspace.folder(p.sourceFolderIndex).Groups(p.sourceGroupIndex);
    Folder& folder = *shown->folder;
    Group& target = *shown->group;
    const std::string& by = folder.GroupBy;
    // Parsed once for the whole range; with another grouping the default date is not read.
    const MeterDate groupDate = by == "Date" ? DateFromGroupName(s.locale, target.Name) : MeterDate{};
    const auto [first, last] = p.copiedRange;
    // The range is fixed before the loop, so pasting a group into itself ends: rows 2 to 3 give
    // two copies. Sorting waits until after the loop, as it could shift the positions read from
    // the source.
    for (int j = first; j <= last; ++j) {
        MeasurementBase& copy = AppendCopy(target, source.Measurements(j));
        // Without this the copy would carry the source group's value inside the target group.
        if (by != "Date") SetGroupingValue(by, copy, target.Name);
        // A group name that is no date leaves the copy's own date rather than -1/-1/-1.
        else if (groupDate.Day != -1) copy.StartDate = groupDate;
    }
    SortMeasurements(target.Measurements);
    if (folder.File) folder.File->DataSaved = false;
    p.Forget();
}

// Tries the group dropped on, then the folder's other groups, then makes a new one. The comparison
// record decides for all rows of a drop, not the row being copied.
Group& FindMatchingGroup(Folder& targetFolder, Group& dropped, const Group& sourceGroup,
                            const MeasurementBase& comparison, bool& madeNew) {
    madeNew = false;
    const bool byDate = targetFolder.GroupBy == "Date";
    const std::string value = ComparisonValue(targetFolder.GroupBy, comparison);
    if (dropped.Measurements.empty()) {
        // With no records to compare, the name decides. In a Date folder it is enough that the
        // name begins with the comparison record's date.
        const bool named = byDate ? dropped.Name.rfind(comparison.StartDate.FormDate(), 0) == 0 : dropped.Name == value;
        if (dropped.Name.empty() || named) return dropped;
        // Outside Date folders an empty group is taken under any name. It gets the source's
        // integration, which CheckPasteCompatible compares next. In a Date folder an empty group
        // of another day falls through to the search below.
        if (!byDate) {
            dropped.iIntegration = sourceGroup.iIntegration;
            return dropped;
        }
    } else {
        const bool agree = comparison.Units == dropped.Measurements(1).Units &&
                           sourceGroup.iMeasurementType == dropped.iMeasurementType &&
                           sourceGroup.iIntegration == dropped.iIntegration;
        // Outside Date folders the name may differ, because DropMeasurements gives the copy the
        // group's name as its grouping value.
        if (agree && (!byDate || dropped.Name == value)) return dropped;
    }
    // The test sits inside the record loop, so a group without records cannot match here.
    for (auto& g : targetFolder.Groups)
        for (const auto& m : g.Measurements)
            if (m.Units == comparison.Units && m.iMeasurementType == sourceGroup.iMeasurementType &&
                g.iIntegration == sourceGroup.iIntegration && g.Name == value)
                return g;
    auto fresh = std::make_unique<Group>();
    fresh->Copy(sourceGroup, false);
    fresh->iMeasurementType = sourceGroup.iMeasurementType;
    fresh->IsQuadrix = sourceGroup.IsQuadrix;
    madeNew = true;
    return targetFolder.Groups.Add(std::move(fresh));
}

bool DropMeasurements(AppState& state, EditingServices& s, const std::string& highlighted) {
    TreeModel& tv = state.tree.tvTreeView;
    if (!state.tree.dragInProgress) {
        tv.DropHighlight.clear();
        return false;
    }
    state.tree.dragInProgress = false;
    // Clears the highlight on each way out below, early returns included.
    struct ClearHighlight {
        TreeModel& tv;
        ~ClearHighlight() { tv.DropHighlight.clear(); }
    } clear{tv};

    if (highlighted.empty()) {
        s.prompts.MsgBox("Error. Cannot copy - Invalid measurements selected", kInfo, "");
        return false;
    }
    if (NodeKind(highlighted) != "E") return false;
    const auto source = FindShownGroup(state);
    if (!source) return false;
    // The source and the current row must be stored before NodeClick, which makes the target
    // current; from then on FindShownGroup gives the target.
    RememberSource(state, *source);
    PasteState& p = state.paste;
    p.sourceMeasurementIndex = state.workspace.currentMeasurementIndex();
    NodeClick(state, s.prompts, s.window, highlighted);
    if (!p.HasRange()) {
        s.prompts.MsgBox(kCopyFirst, kInfo, "");
        return false;
    }
    // The click may have found no such folder or group: then there is nothing to drop into.
    const auto shown = FindShownGroup(state);
    // A group key holds folder id, type and position: in E/7/1/3 element 1 is 7 and element 3 is
    // 3.
    if (!shown || !SourceStillThere(state) || KeyElement(highlighted, 1) != shown->folder->iTreeID ||
        KeyElement(highlighted, 3) != shown->groupPosition)
        return false;

    Folder& sourceFolder = state.workspace.folder(p.sourceFolderIndex);
    Group& sourceGroup = sourceFolder.Groups(p.sourceGroupIndex);
    Folder& target = *shown->folder;
    Group& dropped = *shown->group;
    const int ci = p.sourceMeasurementIndex;
    const auto [first, last] = p.copiedRange;
    // The row that was current when the drag ended, even if it lies outside the range; an index
    // that is out of bounds falls back to the first copied row.
    const MeasurementBase& comparison =
        sourceGroup.Measurements(ci >= 1 && ci <= sourceGroup.Measurements.Count() ? ci : first);

    Group* chosen = nullptr;
    bool copied = false, complete = true;
    // The group is looked up for each row, since an earlier row may have filled or created one.
    // Rows placed before a refusal stay, and the drop then returns false.
    for (int j = first; j <= last; ++j) {
        bool madeNew = false;
        Group& group = FindMatchingGroup(target, dropped, sourceGroup, comparison, madeNew);
        if (!CheckPasteCompatible(state, s.prompts, sourceFolder, sourceGroup, target, group)) {
            complete = false;
            break;
        }
        MeasurementBase& copy = AppendCopy(group, sourceGroup.Measurements(j));
        // A new group is named from its copy in a Date folder or when the two folders group
        // differently. In an existing group it is the copy that adapts to the name.
        if (madeNew) {
            if (target.GroupBy == "Date" || sourceFolder.GroupBy != target.GroupBy)
                group.Name = GroupingValue(target.GroupBy, copy);
        } else {
            SetGroupingValue(target.GroupBy, copy, group.Name);
        }
        // If the rows spread over several groups, the one being left is sorted here and the last
        // one after the loop.
        if (chosen && chosen != &group) SortMeasurements(chosen->Measurements);
        chosen = &group;
        copied = true;
    }
    p.Forget();
    if (!copied) return false;
    target.File->DataSaved = false;
    SortMeasurements(chosen->Measurements);
    // A group made for the rows needs its node.
    state.workspace.NotifyFolderChanged(target, FolderChange::GroupsChanged);
    target.bViewAllModes = false;
    state.tree.ViewAllModesChecked = false;
    // The key contains the group's position, so it is built from where the group stands now.
    const std::string key = GroupKey(target.iTreeID, chosen->iMeasurementType, target.Groups.IndexOf(chosen));
    if (tv.Exists(key)) {
        tv.SetSelected(key, true);
        tv.SetExpanded(key, true);
        NodeClick(state, s.prompts, s.window, key);
    }
    if (!complete) return false;
    s.window.ShowNodeView(NodeView::Measurement);
    return true;
}

// Call it after the groups have moved: a source group that went from position 2 to 4 gets index 4.
// The row range is not adjusted, so a change to the records themselves calls for
// ForgetPasteSourceIf.
void KeepPasteSource(AppState& state) {
    PasteState& p = state.paste;
    if (!p.HasRange()) return;
    for (int f = 1; f <= state.workspace.FolderCount(); ++f) {
        const Folder& folder = state.workspace.folder(f);
        if (&folder != p.SourceFolder || folder.iTreeID != p.SourceFolderTreeId) continue;
        const int g = folder.Groups.IndexOf(p.SourceGroup);
        if (g == 0) break;
        p.sourceFolderIndex = f;
        p.sourceGroupIndex = g;
        return;
    }
    p.Forget();
}

// Call it before the records move or the group is destroyed. Once row 1 is deleted, for example, a
// remembered row 3 would name the former row 4.
void ForgetPasteSourceIf(AppState& state, const Group* group) {
    if (state.paste.SourceGroup == group) state.paste.Forget();
}

}  // namespace jx
