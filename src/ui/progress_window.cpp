/*
 * Mirrors a ProgressModel in a small window that stays on top. Control runs in a circle: Cancel,
 * Escape and the close box call the model, and the model's changed callback runs Sync, which
 * copies its texts, bar and visibility into the widgets. The window never decides by itself when
 * to appear.
 */
#include "ui/progress_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace jx {

ProgressWindow::ProgressWindow(ProgressModel& model, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      model_(model),
      progressLabel_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      cancel_(new QPushButton(this)) {
    setObjectName("ProgressWindow");
    progressLabel_->setObjectName("progressLabel");
    progressLabel_->setAlignment(Qt::AlignCenter);
    bar_->setObjectName("ProgressBar1");
    bar_->setRange(0, 100);
    cancel_->setObjectName("cmdCancel");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(progressLabel_);
    layout->addWidget(bar_);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    setFixedSize(360, 130);
    connect(cancel_, &QPushButton::clicked, this, [this] { model_.CancelClicked(); });
    // The callback captures this window, so the destructor has to clear it; otherwise the model
    // would call into a destroyed object.
    model_.changed = [this] { Sync(); };
    Sync();
}

ProgressWindow::~ProgressWindow() { model_.changed = nullptr; }

void ProgressWindow::Sync() {
    syncing_ = true;
    setWindowTitle(QString::fromStdString(model_.caption()));
    cancel_->setText(QString::fromStdString(model_.cancelCaption()));
    progressLabel_->setText(QString::fromStdString(model_.progressLabel()));
    bar_->setVisible(model_.barVisible());
    // QProgressBar ignores values outside its range, so 130 is drawn as 100 instead of leaving the
    // old value.
    bar_->setValue(std::clamp(model_.barValue(), 0, 100));
    if (model_.visible() && !isVisible()) {
        // Centred on first show only, so a window the user has moved reappears where it was left.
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

void ProgressWindow::closeEvent(QCloseEvent* event) {
    // Only the user's close box cancels; the program closes through the model.
    if (!syncing_ && model_.visible()) model_.CloseBoxClicked();
    event->accept();
}

void ProgressWindow::keyPressEvent(QKeyEvent* event) {
    // Escape is passed on as an ordinary key when the model is not visible.
    if (event->key() == Qt::Key_Escape && model_.visible()) {
        model_.CancelClicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProgressWindow::changeEvent(QEvent* event) {
    // Raised again when another window takes the focus, without taking the focus back.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) raise();
    QWidget::changeEvent(event);
}

}  // namespace jx
