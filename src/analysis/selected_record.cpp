#include "analysis/selected_record.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "state/app_state.h"

namespace jx {
namespace {

bool ContainsNoCase(std::string text, std::string word) {
    auto lower = [](std::string& s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    };
    lower(text);
    lower(word);
    return text.find(word) != std::string::npos;
}

}  // namespace

clsMeasurementBase& SelectedRecord(AppState& state) {
    if (!state.gCurrentGroup) throw std::logic_error("no group selected");
    auto& list = state.gCurrentGroup->Measurements;
    if (state.gCurrentMeasurementIndex < 1 || state.gCurrentMeasurementIndex > list.Count())
        throw std::out_of_range("no record selected");
    return list(state.gCurrentMeasurementIndex);
}

int GroupMeasurementType(const AppState& state) {
    if (state.gCurrentMeasurementType != 0) return state.gCurrentMeasurementType;
    return state.gCurrentGroup ? state.gCurrentGroup->iMeasurementType : 0;
}

bool IsLegacyFolder(const AppState& state) {
    const clsFolder* f = state.gCurrentFolder;
    if (!f) return false;
    return (f->File && ContainsNoCase(f->File->File_Name, "cd3")) || ContainsNoCase(f->Name, "KT4401");
}

}  // namespace jx
