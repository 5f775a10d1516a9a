/*
 * Answers what the views need to know about the current selection, reading the workspace on each
 * call and keeping no copy.
 */
#include "analysis/selected_record.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "state/app_state.h"
#include "model/text_trim.h"

namespace jx {
namespace {

bool ContainsNoCase(const std::string& text, const std::string& word) {
    return Lower(text).find(Lower(word)) != std::string::npos;
}

}  // namespace

MeasurementBase& SelectedRecord(AppState& state) {
    if (!state.workspace.currentGroup()) throw std::logic_error("no group selected");
    auto& list = state.workspace.currentGroup()->Measurements;
    // Positions count from 1, so 0 is rejected like one past the end. The group check has to come
    // first because the list belongs to the group.
    if (state.workspace.currentMeasurementIndex() < 1 || state.workspace.currentMeasurementIndex() > list.Count())
        throw std::out_of_range("no record selected");
    return list(state.workspace.currentMeasurementIndex());
}

int GroupMeasurementType(const AppState& state) {
    // A type of 0 means not set; it is also the result when there is no group to ask.
    if (state.workspace.currentMeasurementType() != 0) return state.workspace.currentMeasurementType();
    return state.workspace.currentGroup() ? state.workspace.currentGroup()->iMeasurementType : 0;
}

bool IsLegacyFolder(const AppState& state) {
    const Folder* f = state.workspace.currentFolder();
    if (!f) return false;
    // A folder without a data file is judged by its name alone.
    return (f->File && ContainsNoCase(f->File->File_Name, "cd3")) || ContainsNoCase(f->Name, "KT4401");
}

}  // namespace jx
