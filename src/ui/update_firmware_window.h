/*
 * A modal dialog works on a FirmwareUpdate that it only refers to, and a small runner implements
 * FirmwareWindowRunner, so the update can ask for the dialog through a call that names no Qt type.
 */
#pragma once
// Help > Update Instrument: draws a FirmwareUpdate's model and passes Update and Exit back.
#include <QDialog>

#include "firmware/update_firmware.h"

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace jx {

class UpdateFirmwareWindow : public QDialog {
    Q_OBJECT
public:
    UpdateFirmwareWindow(FirmwareUpdate& update, QWidget* parent = nullptr);
    ~UpdateFirmwareWindow() override;

    // Null until assigned, and public so that code outside the class can reach them.
    QFrame *mainMessageOuterLabel = nullptr, *updateNotificationOuterLabel = nullptr;
    QLabel *mainMessageLabel = nullptr, *step1TitleLabel = nullptr, *step1ContentLabel = nullptr, *step2TitleLabel = nullptr,
           *step2ContentLabel = nullptr, *updateNotificationLabel = nullptr, *downloadProgressLabel = nullptr,
           *firmwareUpdateLabel = nullptr;
    QProgressBar *downloadProgressBar = nullptr, *uploadProgressBar = nullptr;
    QPushButton *cmdGetFirmware = nullptr, *cmdExit = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape is Exit.
    void reject() override;

private:
    void Sync();

    // A reference, so the FirmwareUpdate must outlive the window.
    FirmwareUpdate& update_;
    bool loaded_ = false;
};

// Shows UpdateFirmwareWindow modally over `parent`.
class QtFirmwareWindowRunner : public FirmwareWindowRunner {
public:
    explicit QtFirmwareWindowRunner(QWidget* parent) : parent_(parent) {}
    void ShowModal(FirmwareUpdate& update) override;

private:
    // A bare pointer kept for later calls, so the widget must outlive the last ShowModal.
    QWidget* parent_;
};

}  // namespace jx
