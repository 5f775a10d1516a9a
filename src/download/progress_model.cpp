#include "download/progress_model.h"

namespace jx {

ProgressModel::ProgressModel(DownloadState& download, std::string caption, std::string cancelCaption)
    : download_(download), caption_(std::move(caption)), cancelCaption_(std::move(cancelCaption)) {}

void ProgressModel::Show() {
    if (!loaded_) {
        loaded_ = true;
        download_.bCancelDownload = false;
    }
    visible_ = true;
    Changed();
}

void ProgressModel::Hide() {
    visible_ = false;
    Changed();
}

void ProgressModel::Close() {
    // An unloaded window forgets its label and bar.
    loaded_ = visible_ = barVisible_ = false;
    text_.clear();
    barValue_ = 0;
    total_ = 0;
    Changed();
}

void ProgressModel::SetText(const std::string& text) {
    if (!loaded_) {
        loaded_ = true;
        download_.bCancelDownload = false;
    }
    text_ = text;
    Changed();
}

void ProgressModel::ShowBar(int32_t total) {
    barVisible_ = true;
    total_ = total;
    barValue_ = 0;
    Changed();
}

void ProgressModel::UpdateProgress(int32_t done) {
    if (!barVisible_) return;
    // An empty log has nothing to show; keep the bar at zero rather than divide by zero.
    const int value = total_ > 0 ? static_cast<int>(static_cast<int64_t>(done) * 100 / total_) : 0;
    // A reply comes every fraction of a millisecond; the bar moves a hundred times a log.
    if (value == barValue_) return;
    barValue_ = value;
    Changed();
}

void ProgressModel::HideBar() {
    barVisible_ = false;
    Changed();
}

// Close leaves the flag set, but the next Show or SetText clears it, so callers must test it
// before touching the window again.
void ProgressModel::CancelClicked() {
    download_.bCancelDownload = true;
    Close();
}

void ProgressModel::CloseBoxClicked() {
    download_.bCancelDownload = true;
    Close();
}

// The hook holds a reference to progress and must not outlive it.
std::function<void(const std::string& device)> NameEachPortIdentified(ProgressModel& progress,
                                                                      const std::string& identifying) {
    return [&progress, identifying](const std::string& device) {
        progress.SetText(device.empty() ? identifying : identifying + " (" + device + ")");
    };
}

}  // namespace jx
