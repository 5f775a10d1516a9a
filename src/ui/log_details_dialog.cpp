/*
 * Asks for the log fields of one measurement and hands them back as plain values. The text boxes
 * share one event filter, which selects their text on entry and rewrites the date in short form on
 * leaving. OK checks the date once more, copies the boxes into the result members and accepts;
 * Cancel rejects and leaves those members alone.
 */
#include "ui/log_details_dialog.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "editing/measurement_editing.h"
#include "platform/prompts.h"

namespace jx {

LogDetailsDialog::LogDetailsDialog(Prompts& prompts, Locale& locale, QWidget* parent)
    : QDialog(parent), prompts_(prompts), locale_(locale) {
    setObjectName("LogDetailsDialog");
    setWindowTitle("Edit Log Information");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto box = [this, form](const char* name, const char* label) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        // Must be installed on each box, since the filter sees focus changes only of objects it
        // watches.
        e->installEventFilter(this);
        form->addRow(label, e);
        return e;
    };
    txtRecord = box("txtRecord", "Record:");
    txtEmployee = box("txtEmployee", "Employee:");
    txtTool = box("txtTool", "Tool:");
    txtLocation = box("txtLocation", "Location:");
    GroupDate = box("GroupDate", "Date:");
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    cmdOK = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    cmdCancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    cmdOK->setDefault(true);
    layout->addWidget(buttons);
    // Wide enough for the title in the window frame.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 160);
    connect(cmdOK, &QPushButton::clicked, this, &LogDetailsDialog::ok);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool LogDetailsDialog::eventFilter(QObject* watched, QEvent* e) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && e->type() == QEvent::FocusIn) {
        // After the click that brought the focus has placed the cursor.
        QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    } else if (edit == GroupDate && e->type() == QEvent::FocusOut) {
        const std::string date = ShortDateText(locale_, GroupDate->text().toStdString());
        // A date that cannot be read stays as typed, so the user can correct it; the message waits
        // for OK.
        if (!date.empty()) GroupDate->setText(QString::fromStdString(date));
    }
    return QDialog::eventFilter(watched, e);
}

void LogDetailsDialog::ok() {
    // Checked again here because Enter can press the default button while the date box still has
    // the focus, before any rewrite.
    const std::string date = ShortDateText(locale_, GroupDate->text().toStdString());
    if (date.empty()) {
        prompts_.MsgBox("Invalid Date entered", MsgExclamation, "");
        // The dialog stays open with bUpdated still false and no result member changed.
        return;
    }
    GroupDate->setText(QString::fromStdString(date));
    sRecord = txtRecord->text().toStdString();
    sEmployee = txtEmployee->text().toStdString();
    sTool = txtTool->text().toStdString();
    sLocation = txtLocation->text().toStdString();
    dDate = DateFromShortText(date);
    bUpdated = true;
    accept();
}

}  // namespace jx
