/*
 * Builds the instrument update dialog and keeps it in step with a FirmwareUpdate's model. The
 * constructor creates the widgets and hooks the model's changed callback to Sync; the first show
 * then queues Form_Load, which starts the work. Buttons, Escape and the close box all go to the
 * FirmwareUpdate's own handlers, and the model's closed flag decides whether Exit still has to be
 * reported. The window owns neither the update nor its model, so both must outlive it.
 */
#include "ui/frm_update_firmware.h"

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

// Puts an existing label inside a coloured frame and returns the frame, which the caller still has
// to place in a layout. The label moves from its former parent to the frame, so it is shown,
// hidden and destroyed with it.
QFrame* Panel(QWidget* parent, const char* name, const char* colour, QLabel* label) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    // A child widget does not paint its palette's Window colour unless this is set, so the panel
    // would otherwise show its parent's background.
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

frmUpdateFirmware::frmUpdateFirmware(FirmwareUpdate& update, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      update_(update) {
    setObjectName("frmUpdateFirmware");
    QFont arial = font();
    arial.setFamily("Arial");
    setFont(arial);

    lblMainMessage = Label(this, "lblMainMessage");
    QFont bold = lblMainMessage->font();
    bold.setBold(true);
    // Scales from the inherited size, so a 10 point dialog font gives an 11.5 point heading.
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    lblMainMessage->setFont(bold);
    lblMainMessageOuter = Panel(this, "lblMainMessageOuter", "#f5a623", lblMainMessage);
    lblStep1Title = Label(this, "lblStep1Title");
    lblStep1Content = Label(this, "lblStep1Content");
    lblStep2Title = Label(this, "lblStep2Title");
    lblStep2Content = Label(this, "lblStep2Content");
    for (QLabel* title : {lblStep1Title, lblStep2Title}) {
        QFont f = title->font();
        f.setBold(true);
        title->setFont(f);
        // Undoes the wrapping that Label() turns on: the titles sit in the unstretched first
        // column and should stay on one line while the contents beside them wrap.
        title->setWordWrap(false);
        title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    lblUpdateNotification = Label(this, "lblUpdateNotification");
    lblUpdateNotificationOuter = Panel(this, "lblUpdateNotificationOuter", "#8fd18b", lblUpdateNotification);
    lblUpdateNotificationOuter->setMinimumHeight(64);
    downloadProgressBar = new QProgressBar(this);
    downloadProgressBar->setObjectName("downloadProgressBar");
    lblDownloadProgress = Label(this, "lblDownloadProgress");
    uploadProgressBar = new QProgressBar(this);
    uploadProgressBar->setObjectName("uploadProgressBar");
    lblFirmwareUpdate = Label(this, "lblFirmwareUpdate");
    for (QProgressBar* bar : {downloadProgressBar, uploadProgressBar}) {
        bar->setRange(0, 100);
        bar->setTextVisible(false);
    }
    cmdGetFirmware = new QPushButton("Update", this);
    cmdGetFirmware->setObjectName("cmdGetFirmware");
    cmdExit = new QPushButton("Exit", this);
    cmdExit->setObjectName("cmdExit");
    // Push buttons in a QDialog are auto-default unless told otherwise; with this off for both,
    // Enter triggers neither Update nor Exit.
    cmdGetFirmware->setAutoDefault(false);
    cmdExit->setAutoDefault(false);

    auto* steps = new QGridLayout;
    steps->addWidget(lblStep1Title, 0, 0, Qt::AlignTop);
    steps->addWidget(lblStep1Content, 0, 1);
    steps->addWidget(lblStep2Title, 1, 0, Qt::AlignTop);
    steps->addWidget(lblStep2Content, 1, 1);
    steps->setColumnStretch(1, 1);
    steps->setHorizontalSpacing(12);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdGetFirmware);
    buttons->addWidget(cmdExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMainMessageOuter);
    layout->addLayout(steps);
    layout->addWidget(lblUpdateNotificationOuter);
    layout->addWidget(downloadProgressBar);
    layout->addWidget(lblDownloadProgress);
    layout->addWidget(uploadProgressBar);
    layout->addWidget(lblFirmwareUpdate);
    layout->addLayout(buttons);
    // Room for the longest texts before they arrive: the window keeps one size throughout.
    const int line = fontMetrics().lineSpacing();
    for (QLabel* l : {lblStep1Content, lblStep2Content, lblDownloadProgress, lblFirmwareUpdate})
        l->setMinimumHeight(2 * line);
    lblMainMessage->setMinimumHeight(2 * line);
    lblUpdateNotification->setMinimumHeight(4 * line);
    // Only the width is fixed here. The height follows from the minimum heights above and is
    // frozen in showEvent, once the layout can be measured.
    setFixedWidth(520);

    connect(cmdGetFirmware, &QPushButton::clicked, this, [this] { update_.cmdGetFirmware_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { update_.cmdExit_Click(); });
    // Set after every widget exists, because Sync writes to all of them. The direct call that
    // follows fills in the model's present texts without waiting for a change.
    update_.model.changed = [this] { Sync(); };
    Sync();
}

// The update outlives the window, so a later change would otherwise call Sync on a destroyed
// object.
frmUpdateFirmware::~frmUpdateFirmware() { update_.model.changed = nullptr; }

// Copies the whole model on every change rather than tracking which field moved. When the model is
// closed it calls QDialog::reject by its qualified name, which skips the override below and so
// does not report Exit again.
void frmUpdateFirmware::Sync() {
    const FirmwareUpdateModel& m = update_.model;
    setWindowTitle(QString::fromStdString(m.Caption));
    lblMainMessage->setText(QString::fromStdString(m.lblMainMessage));
    lblStep1Title->setText(QString::fromStdString(m.lblStep1Title));
    lblStep1Content->setText(QString::fromStdString(m.lblStep1Content));
    lblStep2Title->setText(QString::fromStdString(m.lblStep2Title));
    lblStep2Content->setText(QString::fromStdString(m.lblStep2Content));
    lblUpdateNotification->setText(QString::fromStdString(m.lblUpdateNotification));
    // QProgressBar ignores a value outside its range, so 104 would leave the old figure standing;
    // clamped, it shows 100.
    downloadProgressBar->setValue(std::clamp(m.downloadProgressBar, 0, 100));
    lblDownloadProgress->setText(QString::fromStdString(m.lblDownloadProgress));
    uploadProgressBar->setValue(std::clamp(m.uploadProgressBar, 0, 100));
    lblFirmwareUpdate->setText(QString::fromStdString(m.lblFirmwareUpdate));
    cmdGetFirmware->setEnabled(m.cmdGetFirmwareEnabled);
    // While the check or the update runs inside a handler, the window closes at once and the
    // handler unwinds at its next turn.
    if (m.closed && isVisible()) QDialog::reject();
}

// Does its work on the first show only: Form_Load must not run again if the dialog is hidden and
// shown once more.
void frmUpdateFirmware::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (loaded_) return;
    loaded_ = true;
    adjustSize();
    // Freezes the size that adjustSize has just worked out, so texts arriving later cannot make
    // the window grow.
    setFixedSize(size());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // After the window is up, so it is drawn and answers Exit while the list is fetched.
    QTimer::singleShot(0, this, [this] { update_.Form_Load(); });
}

// The close box counts as Exit, unless the model is already closed and has been through it. The
// event is accepted either way, so the window goes even while a handler is still running.
void frmUpdateFirmware::closeEvent(QCloseEvent* event) {
    if (!update_.model.closed) update_.cmdExit_Click();
    event->accept();
}

void frmUpdateFirmware::reject() {
    if (!update_.model.closed) update_.cmdExit_Click();
    QDialog::reject();
}

// Blocks in exec until the dialog closes. The window lives on the stack, so its destructor has
// unhooked the model's callback by the time this returns.
void QtFirmwareWindowRunner::ShowModal(FirmwareUpdate& update) {
    frmUpdateFirmware window(update, parent_);
    window.exec();
}

}  // namespace jx
