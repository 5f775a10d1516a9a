/*
 * Holds the state of the dialog in which the user picks the measurements to download: columns,
 * items with their ticks, sort order and outcome. A click on a heading sorts the items and marks
 * that heading with a leading '>', which lookups by caption ignore. The options are copies of the
 * shared download state and are written back only by OK. Changes to the list end in Changed().
 */
#include "download/acquire_model.h"

#include <algorithm>
#include <cctype>

#include "state/app_state.h"
#include "model/text_trim.h"

namespace jx {

namespace {

std::string Unmarked(const std::string& caption) {
    return !caption.empty() && caption[0] == '>' ? caption.substr(1) : caption;
}

// The codes match the k that SelectByMode takes. 0 means an unknown word and can match none of the
// four modes; case matters.
int QuadrixModeCode(const std::string& mode) {
    if (mode == "HARM") return 1;
    if (mode == "WBV") return 2;
    if (mode == "Single") return 3;
    if (mode == "Custom") return 4;
    return 0;
}

// The place of "Mode" in SetDownloadColumns, counted from 0; the two must change together.
constexpr std::size_t kModeColumn = 3;

}  // namespace

AcquireModel::AcquireModel(AppState& state)
    : captionLabel("Select the Measurement(s) you wish to download and click OK"),
      chkMergeFolders(state.download.bMergeFolders),
      chkMergeFoldersEnabled(state.workspace.currentFolder() != nullptr),
      chkCombineLogs(state.download.bCombineLogs),
      state_(state) {}

const std::array<std::string, AcquireModel::kMenuEntries>& AcquireModel::SelectCaptions() {
    static const std::array<std::string, kMenuEntries> c{"&Measurements", "&Hand-Arm Vibration",
                                                         "&Whole Body Vibration", "&Single", "&Custom"};
    return c;
}

const std::array<std::string, AcquireModel::kMenuEntries>& AcquireModel::ClearCaptions() {
    static const std::array<std::string, kMenuEntries> c{"&Measurements", "Hand-Arm Vibration",
                                                         "&Whole Body Vibration", "&Single", "&Custom"};
    return c;
}

void AcquireModel::SetDownloadColumns() {
    columns = {{"Date", 0.2},     {"Time", 0.2},   {"File Name", 0.2}, {"Mode", 0.3},     {"Employee", 0},
               {"Record", 0},     {"Tool", 0},     {"Location", 0},    {"TimeOrder", 0}};
    Changed();
}

int AcquireModel::ColumnIndex(const std::string& caption) const {
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (Unmarked(columns[c].caption) == Unmarked(caption)) return static_cast<int>(c);
    return -1;
}

void AcquireModel::MarkLogHeader(const std::string& key) {
    // The key may come with or without the mark. Each caption is stripped first, so an earlier
    // mark goes, and a key that fits no column leaves none marked.
    const std::string k = Unmarked(key);
    for (auto& col : columns) {
        const std::string base = Unmarked(col.caption);
        col.caption = base == k ? ">" + base : base;
    }
    Changed();
}

void AcquireModel::SortBy(int column, bool ascending) {
    sortKey_ = column;
    ascending_ = ascending;
    sorted_ = true;
    const auto c = static_cast<std::size_t>(column);
    // An item with too few texts counts as empty and so comes first in ascending order.
    const auto text = [c](const ListItem& it) { return c < it.texts.size() ? Lower(it.texts[c]) : std::string(); };
    std::stable_sort(items.begin(), items.end(), [&](const ListItem& a, const ListItem& b) {
        // Descending order swaps the operands instead of reversing the list, so equal items keep
        // their previous order both ways.
        return ascending ? text(a) < text(b) : text(b) < text(a);
    });
    Changed();
}

bool AcquireModel::OK(Prompts& prompts) {
    // With nothing ticked the dialog stays open: neither the options nor the outcome are touched.
    if (std::none_of(items.begin(), items.end(), [](const ListItem& it) { return it.checked; })) {
        prompts.MsgBox("At least one file must be selected to download.", MsgExclamation, "Error");
        return false;
    }
    state_.download.bMergeFolders = chkMergeFolders;
    state_.download.bCombineLogs = chkCombineLogs;
    state_.download.bCancelDownload = false;
    outcome_ = Outcome::Confirmed;
    Changed();
    return true;
}

void AcquireModel::Cancel() {
    // The flag tells the download to stop; the merge and combine choices are dropped.
    state_.download.bCancelDownload = true;
    Close();
}

void AcquireModel::CloseBox() { Cancel(); }

void AcquireModel::ClickItem(int index) {
    SetChecked(index, !items.at(static_cast<std::size_t>(index)).checked);
}

void AcquireModel::SetChecked(int index, bool checked) {
    // At most one item is selected, the last one ticked; unticking an item leaves none selected.
    for (std::size_t i = 0; i < items.size(); ++i) items[i].selected = false;
    auto& item = items.at(static_cast<std::size_t>(index));
    item.checked = checked;
    item.selected = checked;
    Changed();
}

void AcquireModel::ColumnClick(int column) {
    const std::string clicked = Unmarked(columns.at(static_cast<std::size_t>(column)).caption);
    // Looked up by caption because the hidden column only exists once the download columns are
    // set; without it the clicked column itself is the key.
    const int timeOrder = ColumnIndex("TimeOrder");
    // Dates are dd/mm/yy text; the hidden key sorts them in time order.
    const int key = clicked == "Date" && timeOrder >= 0 ? timeOrder : column;
    // The first click on a column sorts ascending and a repeated one flips the order. For "Date"
    // the key compared and stored is 8, the place of "TimeOrder", so a second click on "Date" is
    // still seen as a repeat.
    SortBy(key, sorted_ && sortKey_ == key ? !ascending_ : true);
    // Marks the heading the user clicked, not the hidden column that did the sorting.
    MarkLogHeader(clicked);
}

// k is the menu entry, and 0 stands for all measurements. For "Quadrix" k picks one of the four
// modes; for other labels the label alone decides the word to match, whichever entry above 0 was
// used.
void AcquireModel::SelectByMode(int k, bool tick) {
    const auto mode = [](const ListItem& it) { return kModeColumn < it.texts.size() ? it.texts[kModeColumn] : ""; };
    std::string word;
    // rfind from position 0 tests for a prefix, so any label that begins with "HAV" counts.
    if (solvaneLabel.rfind("HAV", 0) == 0 || solvaneLabel == "Dunmar") {
        word = "HARM";
    } else if (solvaneLabel.rfind("Single", 0) == 0) {
        word = "Single";
    }
    for (auto& it : items) {
        bool match = false;
        if (k == 0) {
            match = true;
        } else if (solvaneLabel == "Quadrix") {
            // Items whose mode is none of the four words are left alone.
            match = QuadrixModeCode(mode(it)) == k;
        } else {
            match = mode(it) == word;
        }
        // Items that do not match keep their tick, so choices add up: ticking entry 1 and then
        // entry 2 on a Quadrix leaves both modes ticked.
        if (match) it.checked = tick;
    }
    Changed();
}

}  // namespace jx
