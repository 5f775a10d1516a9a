#pragma once
#include "platform/clipboard.h"

namespace jx {

// The system clipboard of the running QGuiApplication.
class QtClipboard final : public Clipboard {
public:
    void Clear() override;
    void SetText(const std::string& text) override;
    void SetTextAndPicture(const std::string& text, const PictureName& picture) override;
    std::string Text() override;
};

}  // namespace jx
