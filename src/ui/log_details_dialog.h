/*
 * Declares a modal dialog that edits a measurement's log fields and leaves the outcome in public
 * members for its caller to read.
 */
#pragma once
#include <QDialog>
#include <string>

#include "model/date_time.h"

class QLineEdit;
class QPushButton;

namespace jx {

class Locale;
class Prompts;

// "Edit Log Information": record, employee, tool, location and date of one measurement.
class LogDetailsDialog : public QDialog {
    Q_OBJECT
public:
    LogDetailsDialog(Prompts& prompts, Locale& locale, QWidget* parent = nullptr);

    QLineEdit *txtRecord = nullptr, *txtEmployee = nullptr, *txtTool = nullptr, *txtLocation = nullptr,
              *GroupDate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Written together by ok() after the date has passed. They count only when bUpdated is true;
    // the constructor does not show them in the boxes.
    std::string sRecord, sEmployee, sTool, sLocation;
    MeterDate dDate;
    bool bUpdated = false;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ok();
    Prompts& prompts_;
    Locale& locale_;
};

}  // namespace jx
