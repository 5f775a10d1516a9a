#pragma once
// The download dialog: draws an AcquireModel and passes the user's clicks back to it.
#include <QDialog>
#include <array>

#include "download/acquire_model.h"
#include "platform/prompts.h"

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace jx {

class frmAcquire : public QDialog {
    Q_OBJECT
public:
    frmAcquire(AcquireModel& model, Prompts& prompts, QWidget* parent = nullptr);
    ~frmAcquire() override;

    QTreeWidget* listHeaders() const { return list_; }
    QLabel* lblSolvane() const { return lblSolvane_; }
    QLabel* lblCaption() const { return lblCaption_; }
    QCheckBox* chkMergeFolders() const { return chkMerge_; }
    QCheckBox* chkCombineLogs() const { return chkCombine_; }
    QPushButton* cmdOK() const { return ok_; }
    QPushButton* cmdCancel() const { return cancel_; }
    QAction* mnuSelect(int k) const { return select_.at(static_cast<std::size_t>(k)); }
    QAction* mnuClear(int k) const { return clear_.at(static_cast<std::size_t>(k)); }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Sync();
    // Column widths as fractions of the list's visible width, which is only known once it is laid out.
    void applyColumnWidths();
    void Finish();

    AcquireModel& model_;
    Prompts& prompts_;
    QLabel* lblSolvane_;
    QLabel* lblCaption_;
    QTreeWidget* list_;
    QCheckBox* chkMerge_;
    QCheckBox* chkCombine_;
    QPushButton* ok_;
    QPushButton* cancel_;
    std::array<QAction*, AcquireModel::kMenuEntries> select_{};
    std::array<QAction*, AcquireModel::kMenuEntries> clear_{};
    bool syncing_ = false;
};

// Shows frmAcquire modally over the main window.
class QtAcquireDialogRunner : public AcquireDialogRunner {
public:
    QtAcquireDialogRunner(Prompts& prompts, QWidget* parent) : prompts_(prompts), parent_(parent) {}
    void ShowModal(AcquireModel& dialog) override;

private:
    Prompts& prompts_;
    QWidget* parent_;
};

}  // namespace jx
