/*
 * Shows a FirmwareUpdate as a modal dialog of fixed size. The buttons call the update object, and
 * its model's `changed` callback runs Sync, which copies texts, progress and button state into the
 * widgets. Exit, Escape and the title bar's close button lead to cmdExit_Click, the latter two
 * just while the model is not yet closed. The first show starts Load. The dialog holds the update
 * by reference, so the update must outlive it.
 */
#include "ui/update_firmware_window.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace jx {

namespace {

// Takes a label that already exists and moves it into the frame, which owns it from then on.
QFrame* Panel(QWidget* parent, const char* name, const char* colour, QLabel* label) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    // A plain child widget does not paint its Window colour unless this is set. The label inherits
    // the black WindowText, so the text stays dark on the coloured panel under a dark system theme
    // too.
    frame->setAutoFillBackground(true);
    QPalette p = frame->palette();
    p.setColor(QPalette::Window, QColor(colour));
    p.setColor(QPalette::WindowText, Qt::black);
    frame->setPalette(p);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(12, 10, 12, 10);
    label->setParent(frame);
    label->setWordWrap(true);
    layout->addWidget(label);
    return frame;
}

QLabel* Label(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}

}  // namespace

// CustomizeWindowHint switches off the default title bar buttons, leaving the title and the close
// button asked for here.
UpdateFirmwareWindow::UpdateFirmwareWindow(FirmwareUpdate& update, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      update_(update) {
    setObjectName("UpdateFirmwareWindow");
    QFont arial = font();
    arial.setFamily("Arial");
    setFont(arial);

    mainMessageLabel = Label(this, "mainMessageLabel");
    QFont bold = mainMessageLabel->font();
    bold.setBold(true);
    // A 9 point font becomes 10.35 points.
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    mainMessageLabel->setFont(bold);
    mainMessageOuterLabel = Panel(this, "mainMessageOuterLabel", "#f5a623", mainMessageLabel);
    step1TitleLabel = Label(this, "step1TitleLabel");
    step1ContentLabel = Label(this, "step1ContentLabel");
    step2TitleLabel = Label(this, "step2TitleLabel");
    step2ContentLabel = Label(this, "step2ContentLabel");
    // Titles do not wrap, so the first grid column keeps their natural width while the stretch
    // gives the rest to the contents.
    for (QLabel* title : {step1TitleLabel, step2TitleLabel}) {
        QFont f = title->font();
        f.setBold(true);
        title->setFont(f);
        title->setWordWrap(false);
        title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    updateNotificationLabel = Label(this, "updateNotificationLabel");
    updateNotificationOuterLabel = Panel(this, "updateNotificationOuterLabel", "#8fd18b", updateNotificationLabel);
    updateNotificationOuterLabel->setMinimumHeight(64);
    downloadProgressBar = new QProgressBar(this);
    downloadProgressBar->setObjectName("downloadProgressBar");
    downloadProgressLabel = Label(this, "downloadProgressLabel");
    uploadProgressBar = new QProgressBar(this);
    uploadProgressBar->setObjectName("uploadProgressBar");
    firmwareUpdateLabel = Label(this, "firmwareUpdateLabel");
    for (QProgressBar* bar : {downloadProgressBar, uploadProgressBar}) {
        bar->setRange(0, 100);
        bar->setTextVisible(false);
    }
    cmdGetFirmware = new QPushButton("Update", this);
    cmdGetFirmware->setObjectName("cmdGetFirmware");
    cmdExit = new QPushButton("Exit", this);
    cmdExit->setObjectName("cmdExit");
    // Push buttons in a QDialog are auto-default, so without these two lines Enter could press one
    // and start the update by accident.
    cmdGetFirmware->setAutoDefault(false);
    cmdExit->setAutoDefault(false);

    auto* steps = new QGridLayout;
    steps->addWidget(step1TitleLabel, 0, 0, Qt::AlignTop);
    steps->addWidget(step1ContentLabel, 0, 1);
    steps->addWidget(step2TitleLabel, 1, 0, Qt::AlignTop);
    steps->addWidget(step2ContentLabel, 1, 1);
    steps->setColumnStretch(1, 1);
    steps->setHorizontalSpacing(12);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdGetFirmware);
    buttons->addWidget(cmdExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mainMessageOuterLabel);
    layout->addLayout(steps);
    layout->addWidget(updateNotificationOuterLabel);
    layout->addWidget(downloadProgressBar);
    layout->addWidget(downloadProgressLabel);
    layout->addWidget(uploadProgressBar);
    layout->addWidget(firmwareUpdateLabel);
    layout->addLayout(buttons);
    // Room for the longest texts before they arrive: the window keeps one size throughout.
    const int line = fontMetrics().lineSpacing();
    // With a line spacing of 15 pixels, two lines reserve 30 pixels and the four of the
    // notification 60.
    for (QLabel* l : {step1ContentLabel, step2ContentLabel, downloadProgressLabel, firmwareUpdateLabel})
        l->setMinimumHeight(2 * line);
    mainMessageLabel->setMinimumHeight(2 * line);
    updateNotificationLabel->setMinimumHeight(4 * line);
    setFixedWidth(520);

    connect(cmdGetFirmware, &QPushButton::clicked, this, [this] { update_.cmdGetFirmware_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { update_.cmdExit_Click(); });
    // Set once the widgets exist, because Sync writes to nearly all of them. The direct call then
    // shows the state the model already has.
    update_.model.changed = [this] { Sync(); };
    Sync();
}

// The update lives on after the dialog, and a later change would otherwise run Sync on a destroyed
// window.
UpdateFirmwareWindow::~UpdateFirmwareWindow() { update_.model.changed = nullptr; }

// Copies the whole model on each call, so the update need not say what changed and repeated calls
// do no harm.
void UpdateFirmwareWindow::Sync() {
    const FirmwareUpdateModel& m = update_.model;
    setWindowTitle(QString::fromStdString(m.Caption));
    mainMessageLabel->setText(QString::fromStdString(m.mainMessageLabel));
    step1TitleLabel->setText(QString::fromStdString(m.step1TitleLabel));
    step1ContentLabel->setText(QString::fromStdString(m.step1ContentLabel));
    step2TitleLabel->setText(QString::fromStdString(m.step2TitleLabel));
    step2ContentLabel->setText(QString::fromStdString(m.step2ContentLabel));
    updateNotificationLabel->setText(QString::fromStdString(m.updateNotificationLabel));
    // QProgressBar ignores a value outside its range and would keep the old one; clamped, 130
    // shows as 100 and -5 as 0.
    downloadProgressBar->setValue(std::clamp(m.downloadProgressBar, 0, 100));
    downloadProgressLabel->setText(QString::fromStdString(m.downloadProgressLabel));
    uploadProgressBar->setValue(std::clamp(m.uploadProgressBar, 0, 100));
    firmwareUpdateLabel->setText(QString::fromStdString(m.firmwareUpdateLabel));
    cmdGetFirmware->setEnabled(m.cmdGetFirmwareEnabled);
    // While the check or the update runs inside a handler, the window closes at once and the
    // handler unwinds at its next turn.
    if (m.closed && isVisible()) QDialog::reject();
}

void UpdateFirmwareWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window can receive several show events; sizing, centring and Load belong to the first.
    if (loaded_) return;
    loaded_ = true;
    // The layout settles the size first, and then that size is frozen. Centring comes after, as it
    // needs the final rect.
    adjustSize();
    setFixedSize(size());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // After the window is up, so it is drawn and answers Exit while the list is fetched.
    QTimer::singleShot(0, this, [this] { update_.Load(); });
}

// A close that began in the update is not reported back to it. The event is accepted in either
// case, so cmdExit_Click cannot keep the window open.
void UpdateFirmwareWindow::closeEvent(QCloseEvent* event) {
    if (!update_.model.closed) update_.cmdExit_Click();
    event->accept();
}

// Escape arrives here and not in closeEvent, hence the same check again.
void UpdateFirmwareWindow::reject() {
    if (!update_.model.closed) update_.cmdExit_Click();
    QDialog::reject();
}

// exec returns when the dialog is closed, and the window is destroyed on leaving, which also
// detaches the callback. The caller keeps ownership of `update`.
void QtFirmwareWindowRunner::ShowModal(FirmwareUpdate& update) {
    UpdateFirmwareWindow window(update, parent_);
    window.exec();
}

}  // namespace jx
