/*
 * Draws a ProgressModel as a small tool window that stays on top, and passes the user's cancel,
 * Escape and close actions back to that model. The model leads: whenever it calls its changed
 * callback, Sync copies captions, bar and visibility into the widgets. User actions only notify
 * the model, apart from the close box, whose event is also accepted here.
 */
#include "ui/frm_progress.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace jx {

frmProgress::frmProgress(ProgressModel& model, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      model_(model),
      lblProgress_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      cancel_(new QPushButton(this)) {
    setObjectName("frmProgress");
    lblProgress_->setObjectName("lblProgress");
    lblProgress_->setAlignment(Qt::AlignCenter);
    bar_->setObjectName("ProgressBar1");
    bar_->setRange(0, 100);
    cancel_->setObjectName("cmdCancel");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblProgress_);
    layout->addWidget(bar_);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    setFixedSize(360, 130);
    connect(cancel_, &QPushButton::clicked, this, [this] { model_.CancelClicked(); });
    // The callback captures this window, so the destructor has to clear it, and the model must
    // outlive the window.
    model_.changed = [this] { Sync(); };
    Sync();
}

frmProgress::~frmProgress() { model_.changed = nullptr; }

// Safe to repeat: show and hide run only when the model's visibility differs from the window's.
void frmProgress::Sync() {
    syncing_ = true;
    setWindowTitle(QString::fromStdString(model_.caption()));
    cancel_->setText(QString::fromStdString(model_.cancelCaption()));
    lblProgress_->setText(QString::fromStdString(model_.lblProgress()));
    bar_->setVisible(model_.barVisible());
    bar_->setValue(std::clamp(model_.barValue(), 0, 100));
    if (model_.visible() && !isVisible()) {
        // Centred on the first showing only, so a place the user moved it to survives later hide
        // and show cycles. With a 1920 by 1040 work area the centre is (959, 519); less the
        // window's own (179, 64) that gives (780, 455).
        if (!centred_) {
            if (const QScreen* screen = QGuiApplication::primaryScreen())
                move(screen->availableGeometry().center() - rect().center());
            centred_ = true;
        }
        show();
        raise();
    } else if (!model_.visible() && isVisible()) {
        hide();
    }
    syncing_ = false;
}

void frmProgress::closeEvent(QCloseEvent* event) {
    // Only the user's close box cancels; the program closes through the model.
    if (!syncing_ && model_.visible()) model_.CloseBoxClicked();
    event->accept();
}

void frmProgress::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && model_.visible()) {
        model_.CancelClicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmProgress::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) raise();
    QWidget::changeEvent(event);
}

}  // namespace jx
