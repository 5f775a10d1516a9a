#pragma once
// The system clipboard as the copy commands use it: plain text, optionally with a picture beside it.
#include <string>

#include "platform/printer.h"  // PictureName

namespace jx {

class ChartModel;

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void Clear() = 0;
    // Replaces the clipboard's content with the text.
    virtual void SetText(const std::string& text) = 0;
    // Replaces the content with the text and the picture as an image; a picture that cannot be
    // loaded leaves the text alone on the clipboard.
    virtual void SetTextAndPicture(const std::string& text, const PictureName& picture) = 0;
    // Replaces the content with the text and the chart's picture, as the window shows it.
    virtual void SetTextAndChart(const std::string& text, const ChartModel& chart) = 0;
    virtual std::string Text() = 0;
};

}  // namespace jx
