#pragma once
// The download progress window: draws a ProgressModel and passes Cancel and the close box back.
#include <QWidget>

#include "download/progress_model.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace jx {

class ProgressWindow : public QWidget {
    Q_OBJECT
public:
    explicit ProgressWindow(ProgressModel& model, QWidget* parent = nullptr);
    ~ProgressWindow() override;

    QLabel* progressLabel() const { return progressLabel_; }
    QProgressBar* ProgressBar1() const { return bar_; }
    QPushButton* cmdCancel() const { return cancel_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Escape is the Cancel button; Enter does nothing, so a stray key never stops a download.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Sync();

    ProgressModel& model_;
    QLabel* progressLabel_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    bool syncing_ = false;
    bool centred_ = false;
};

}  // namespace jx
