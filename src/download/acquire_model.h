#pragma once
// What the download dialog shows and does; the Qt window draws it and forwards clicks.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/prompts.h"

namespace jx {

struct AppState;

struct ListColumn {
    std::string caption;
    double widthFraction = 0;  // of the list's width; 0 hides the column
};

struct ListItem {
    std::string key;
    std::vector<std::string> texts;  // 0 the item's text, then one per further column
    std::string tag;
    bool checked = false;
    bool selected = false;
};

class AcquireModel {
public:
    enum class Outcome { Open, Confirmed, Cancelled };
    static constexpr int kMenuEntries = 5;

    // Loading reads the remembered check boxes; Merge Folders needs a current folder.
    explicit AcquireModel(AppState& state);

    // Filled by the drivers.
    std::string solvaneLabel;
    bool solvaneLabelVisible = false;
    std::string captionLabel;
    bool captionLabelVisible = false;
    std::vector<ListColumn> columns;
    std::vector<ListItem> items;
    // Visibility of mnuSelect(k) and mnuClear(k), k = 0..4.
    std::array<bool, kMenuEntries> menuVisible{true, true, true, true, true};
    bool chkMergeFolders = false;
    bool chkMergeFoldersEnabled = true;
    bool chkCombineLogs = false;

    static const std::array<std::string, kMenuEntries>& SelectCaptions();
    static const std::array<std::string, kMenuEntries>& ClearCaptions();

    // The nine download columns: Date, Time, File Name 20 % each, Mode 30 %, the rest hidden.
    void SetDownloadColumns();
    int ColumnIndex(const std::string& caption) const;  // ignores a leading ">"; -1 when absent
    void MarkLogHeader(const std::string& key);
    void SortBy(int column, bool ascending);
    int sortKey() const { return sortKey_; }
    bool sortAscending() const { return ascending_; }
    bool sorted() const { return sorted_; }

    // User actions.
    bool OK(Prompts& prompts);
    void Cancel();
    void CloseBox();
    void ClickItem(int index);
    void SetChecked(int index, bool checked);
    void ColumnClick(int column);
    void SelectByMode(int k, bool tick);
    void Close() { outcome_ = Outcome::Cancelled; closed_ = true; Changed(); }

    Outcome outcome() const { return outcome_; }
    bool closed() const { return closed_; }
    // Ready for another showing: a dialog hidden by OK that is shown again starts open.
    void Reopen() { outcome_ = Outcome::Open; }

    std::function<void()> changed;

private:
    void Changed() { if (changed) changed(); }
    AppState& state_;
    int sortKey_ = 0;
    bool ascending_ = true;
    bool sorted_ = false;
    Outcome outcome_ = Outcome::Open;
    bool closed_ = false;
};

// Shows the dialog modally; returns once the dialog is confirmed (hidden) or closed.
class AcquireDialogRunner {
public:
    virtual ~AcquireDialogRunner() = default;
    virtual void ShowModal(AcquireModel& dialog) = 0;
};

}  // namespace jx
