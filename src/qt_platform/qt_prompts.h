#pragma once
#include <functional>

#include "platform/prompts.h"

class QFont;
class QString;
class QWidget;

namespace jx {

// Message boxes, input boxes and file dialogs over Qt's standard dialogs.
class QtPrompts : public Prompts {
public:
    // parent() gives the owner window at the moment of asking; appTitle() the default caption.
    QtPrompts(std::function<QWidget*()> parent, std::function<std::string()> appTitle);
    int MsgBox(const std::string& prompt, int style, const std::string& title) override;
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                        const std::string& def) override;
    std::optional<FileDialogResult> OpenFileDialog(const FileDialogRequest& request) override;
    std::optional<FileDialogResult> SaveFileDialog(const FileDialogRequest& request) override;
    void Beep() override;

private:
    std::function<QWidget*()> parent_;
    std::function<std::string()> appTitle_;
};

// Width of an input box whose title bar shows `title` in full, with room for the window manager's
// icon and buttons, and whose prompt fits on one line: never below 360 pixels.
int InputBoxWidth(const QFont& font, const QString& title, const QString& prompt);

}  // namespace jx
