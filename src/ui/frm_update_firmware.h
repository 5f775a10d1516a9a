/*
 * The dialog holds a reference to a FirmwareUpdate and mirrors its model, while the runner
 * implements FirmwareWindowRunner, so code that knows only that interface can open the dialog.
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

class frmUpdateFirmware : public QDialog {
    Q_OBJECT
public:
    // Takes over the model's changed callback until destruction, so only one such window can
    // follow an update at a time.
    frmUpdateFirmware(FirmwareUpdate& update, QWidget* parent = nullptr);
    ~frmUpdateFirmware() override;

    QFrame *lblMainMessageOuter = nullptr, *lblUpdateNotificationOuter = nullptr;
    QLabel *lblMainMessage = nullptr, *lblStep1Title = nullptr, *lblStep1Content = nullptr, *lblStep2Title = nullptr,
           *lblStep2Content = nullptr, *lblUpdateNotification = nullptr, *lblDownloadProgress = nullptr,
           *lblFirmwareUpdate = nullptr;
    QProgressBar *downloadProgressBar = nullptr, *uploadProgressBar = nullptr;
    QPushButton *cmdGetFirmware = nullptr, *cmdExit = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape is Exit.
    void reject() override;

private:
    // Copies the model into the widgets, and closes the dialog if the model says it is closed.
    void Sync();

    FirmwareUpdate& update_;
    // Set on the first show, so that sizing, centring and Form_Load happen once.
    bool loaded_ = false;
};

// Shows frmUpdateFirmware modally over `parent`.
class QtFirmwareWindowRunner : public FirmwareWindowRunner {
public:
    explicit QtFirmwareWindowRunner(QWidget* parent) : parent_(parent) {}
    void ShowModal(FirmwareUpdate& update) override;

private:
    // Not owned; it must still exist when ShowModal is called.
    QWidget* parent_;
};

}  // namespace jx
