#pragma once
// What the progress window shows and does; the Qt window draws it.
#include <cstdint>
#include <functional>
#include <string>

#include "state/download_state.h"

namespace jx {

class ProgressModel {
public:
    // Captions are the texts of strings 3001 and 1065.
    ProgressModel(DownloadState& download, std::string caption, std::string cancelCaption);

    // Shows the window (loading it first clears bCancelDownload).
    void Show();
    void Hide();
    // Closing by the program: no cancel.
    void Close();
    void SetText(const std::string& text);
    void ShowBar(int32_t total);
    void UpdateProgress(int32_t done);
    void HideBar();

    // The user's Cancel button and the window's close box.
    void CancelClicked();
    void CloseBoxClicked();

    bool loaded() const { return loaded_; }
    bool visible() const { return visible_; }
    const std::string& caption() const { return caption_; }
    const std::string& cancelCaption() const { return cancelCaption_; }
    const std::string& progressLabel() const { return text_; }
    bool barVisible() const { return barVisible_; }
    int barValue() const { return barValue_; }
    int32_t total() const { return total_; }

    // Called after every change, so a window can redraw.
    std::function<void()> changed;

private:
    void Changed() { if (changed) changed(); }
    DownloadState& download_;
    std::string caption_, cancelCaption_, text_;
    bool loaded_ = false, visible_ = false, barVisible_ = false;
    int barValue_ = 0;
    int32_t total_ = 0;
};

// The hook FindInstrument calls with each port it opens: the progress text then names it after
// `identifying` ("Identifying Instrument. (/dev/ttyUSB0)").
std::function<void(const std::string& device)> NameEachPortIdentified(ProgressModel& progress,
                                                                      const std::string& identifying);

}  // namespace jx
