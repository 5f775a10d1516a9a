#pragma once
#include <QDialog>
#include <cstdint>

class QLineEdit;
class QPushButton;

namespace jx {

// "Edit Exposure Time": hours and minutes in an HH:MM box.
class ExposureDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExposureDialog(QWidget* parent = nullptr);
    void SetText(const QString& hhmm);
    // Two digits before and two after the colon, as the box reads now (blanks read as 0).
    QString Text() const;

    QLineEdit* txtTime = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    int16_t iHours = 0, iMins = 0;
    bool bUpdated = false;
};

}  // namespace jx
