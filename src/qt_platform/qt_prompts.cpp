/*
 * Puts message boxes, text questions and file dialogs in front of the user and waits for the
 * answer. Each call asks the parent function for the window to sit over; message boxes and text
 * questions take the application's title when the caller gives none. Message box styles arrive as
 * one packed number that is split into icon, buttons and default button, and file filters as one
 * string of description and pattern pairs. Cancelling a text or file dialog gives nullopt, which
 * differs from an accepted empty text.
 */
#include "qt_platform/qt_prompts.h"

#include <algorithm>

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace jx {
namespace {

// "Desc|*.a|Desc2|*.b" -> "Desc (*.a);;Desc2 (*.b)"
QStringList QtFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList out;
    // Parts go in pairs; a description left without a pattern is dropped, and an empty filter
    // gives no entries.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        // Qt separates patterns with spaces: *.png;*.jpg becomes *.png *.jpg.
        pattern.replace(';', ' ');
        out << parts[i] + " (" + pattern + ")";
    }
    return out;
}

std::optional<FileDialogResult> RunDialog(QWidget* parent, const FileDialogRequest& r, bool save) {
    QFileDialog dlg(parent, QString::fromStdString(r.title), QString::fromStdString(r.initialDir));
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save && !r.overwritePrompt) dlg.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = QtFilters(r.filter);
    // The descriptions already name their patterns.
    dlg.setOption(QFileDialog::HideNameFilterDetails);
    dlg.setNameFilters(filters);
    // filterIndex counts from 1; 0 or a number past the list leaves the dialog's own choice of
    // filter.
    if (r.filterIndex >= 1 && r.filterIndex <= filters.size()) dlg.selectNameFilter(filters[r.filterIndex - 1]);
    if (!r.fileName.empty()) dlg.selectFile(QString::fromStdString(r.fileName));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    // indexOf gives -1 for an unknown filter, so the reported index is then 0.
    return FileDialogResult{dlg.selectedFiles().first().toStdString(),
                            static_cast<int>(filters.indexOf(dlg.selectedNameFilter())) + 1};
}

}  // namespace

// Width meant to keep title and prompt from being cut: a title 300 px wide and a prompt of 250
// give max(360, 460, 310) = 460.
int InputBoxWidth(const QFont& font, const QString& title, const QString& prompt) {
    // Title bars are usually drawn bold, and a little larger than the dialog's text.
    QFont bold = font;
    bold.setBold(true);
    // A font sized in pixels reports a point size of -1 and is left unscaled.
    if (bold.pointSizeF() > 0) bold.setPointSizeF(bold.pointSizeF() * 1.2);
    const int decorations = 160;  // icon, minimise/maximise/close and the bar's margins
    const int titleWidth = QFontMetrics(bold).horizontalAdvance(title) + decorations;
    const int promptWidth = QFontMetrics(font).horizontalAdvance(prompt) + 60;
    return std::max({360, titleWidth, promptWidth});
}

// Both functions must be set, as they are called without a check when a prompt needs them.
QtPrompts::QtPrompts(std::function<QWidget*()> parent, std::function<std::string()> appTitle)
    : parent_(std::move(parent)), appTitle_(std::move(appTitle)) {}

int QtPrompts::MsgBox(const std::string& prompt, int style, const std::string& title) {
    QMessageBox box(parent_());
    box.setWindowTitle(QString::fromStdString(title.empty() ? appTitle_() : title));
    box.setText(QString::fromStdString(prompt));
    // The icon is one value within these bits, not separate flags, so the masked part is compared
    // whole.
    switch (style & 0x70) {
        case MsgCritical: box.setIcon(QMessageBox::Critical); break;
        case MsgQuestion: box.setIcon(QMessageBox::Question); break;
        case MsgExclamation: box.setIcon(QMessageBox::Warning); break;
        case MsgInformation: box.setIcon(QMessageBox::Information); break;
        default: break;
    }
    // Pairs each Qt button with the answer to report; the list's order also numbers the default
    // button.
    struct B { QMessageBox::StandardButton qt; int answer; };
    std::vector<B> buttons;
    switch (style & 0x0F) {
        case MsgOkCancel: buttons = {{QMessageBox::Ok, AnswerOk}, {QMessageBox::Cancel, AnswerCancel}}; break;
        case MsgAbortRetryIgnore:
            buttons = {{QMessageBox::Abort, AnswerAbort}, {QMessageBox::Retry, AnswerRetry}, {QMessageBox::Ignore, AnswerIgnore}};
            break;
        case MsgYesNoCancel:
            buttons = {{QMessageBox::Yes, AnswerYes}, {QMessageBox::No, AnswerNo}, {QMessageBox::Cancel, AnswerCancel}};
            break;
        case MsgYesNo: buttons = {{QMessageBox::Yes, AnswerYes}, {QMessageBox::No, AnswerNo}}; break;
        case MsgRetryCancel: buttons = {{QMessageBox::Retry, AnswerRetry}, {QMessageBox::Cancel, AnswerCancel}}; break;
        default: buttons = {{QMessageBox::Ok, AnswerOk}}; break;
    }
    for (const auto& b : buttons) box.addButton(b.qt);
    const std::size_t def = (style & MsgDefaultButton3) ? 2 : (style & MsgDefaultButton2) ? 1 : 0;
    // Asking for the third button of a two-button box is ignored, and Qt picks its own default.
    if (def < buttons.size()) box.setDefaultButton(buttons[def].qt);
    box.exec();
    // Without a clicked button this is NoButton, which matches no entry.
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& b : buttons)
        if (b.qt == clicked) return b.answer;
    // Closed with Escape or the close box: the cancel-like answer.
    return buttons.size() == 1 ? AnswerOk : (style & 0x0F) == MsgYesNo ? AnswerNo : AnswerCancel;
}

std::optional<std::string> QtPrompts::InputBox(const std::string& prompt, const std::string& title,
                                               const std::string& def) {
    QInputDialog box(parent_());
    box.setWindowTitle(QString::fromStdString(title.empty() ? appTitle_() : title));
    box.setLabelText(QString::fromStdString(prompt));
    box.setTextValue(QString::fromStdString(def));
    // The dialog's layout sets its minimum size from its contents, so the width goes on the text field.
    const int width = InputBoxWidth(box.font(), box.windowTitle(), box.labelText());
    if (auto* field = box.findChild<QLineEdit*>()) {
        const QMargins m = box.layout() ? box.layout()->contentsMargins() : QMargins();
        // The margins come off so that the whole dialog reaches the width: 460 with 11 on each
        // side leaves 438 for the field.
        field->setMinimumWidth(width - m.left() - m.right());
    }
    if (box.exec() != QDialog::Accepted) return std::nullopt;
    return box.textValue().toStdString();
}

std::optional<FileDialogResult> QtPrompts::OpenFileDialog(const FileDialogRequest& request) {
    return RunDialog(parent_(), request, false);
}

std::optional<FileDialogResult> QtPrompts::SaveFileDialog(const FileDialogRequest& request) {
    return RunDialog(parent_(), request, true);
}

void QtPrompts::Beep() { QApplication::beep(); }

}  // namespace jx
