/*
 * Runs each editing dialog modally: fill it from the caller's values, block in exec(), then read
 * the result. The dialog's bUpdated flag, not exec()'s return value, decides between a result and
 * nullopt, which means no change. The parent function is called for each dialog, so the owner is
 * the one current at that moment.
 */
#include "ui/qt_edit_dialogs.h"

#include <QDate>
#include <QLineEdit>

#include "ui/exposure_dialog.h"
#include "ui/log_details_dialog.h"

namespace jx {

std::optional<std::string> QtEditDialogs::EditExposureTime(const std::string& hhmm) {
    ExposureDialog dialog(parent_());
    dialog.SetText(QString::fromStdString(hhmm));
    dialog.exec();
    if (!dialog.bUpdated) return std::nullopt;
    return dialog.Text().toStdString();
}

std::optional<LogDetails> QtEditDialogs::EditLogInformation(const LogDetails& start) {
    LogDetailsDialog dialog(prompts_, locale_, parent_());
    dialog.txtRecord->setText(QString::fromStdString(start.sRecord));
    dialog.txtEmployee->setText(QString::fromStdString(start.sEmployee));
    dialog.txtTool->setText(QString::fromStdString(start.sTool));
    dialog.txtLocation->setText(QString::fromStdString(start.sLocation));
    dialog.GroupDate->setText(QString::fromStdString(start.dDate.FormDate()));
    dialog.exec();
    if (!dialog.bUpdated) return std::nullopt;
    // The result comes from the dialog's own fields, not from the text boxes filled above.
    return LogDetails{dialog.sRecord, dialog.sEmployee, dialog.sTool, dialog.sLocation, dialog.dDate};
}

CalendarDate QtEditDialogs::Today() {
    const QDate d = QDate::currentDate();
    return {d.year(), d.month(), d.day()};
}

}  // namespace jx
