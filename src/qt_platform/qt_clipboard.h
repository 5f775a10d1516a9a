#pragma once
#include <QImage>
#include <functional>

#include "platform/clipboard.h"

namespace jx {

// The system clipboard of the running QGuiApplication.
class QtClipboard final : public Clipboard {
public:
    void Clear() override;
    void SetText(const std::string& text) override;
    void SetTextAndPicture(const std::string& text, const PictureName& picture) override;
    void SetTextAndChart(const std::string& text, const ChartModel& chart) override;
    std::string Text() override;

    // The picture of a chart as a window draws it (a 3D chart too); without one, or when it gives a
    // null image, the chart is drawn flat at 900 x 500 pixels (throws std::runtime_error, the
    // clipboard unchanged, when the charts module cannot be loaded).
    std::function<QImage(const ChartModel&)> chartPicture;
};

}  // namespace jx
