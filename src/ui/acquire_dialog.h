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

class AcquireDialog : public QDialog {
    Q_OBJECT
public:
    AcquireDialog(AcquireModel& model, Prompts& prompts, QWidget* parent = nullptr);
    ~AcquireDialog() override;

    QTreeWidget* listHeaders() const { return list_; }
    QLabel* solvaneLabel() const { return solvaneLabel_; }
    QLabel* captionLabel() const { return captionLabel_; }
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
    QLabel* solvaneLabel_;
    QLabel* captionLabel_;
    QTreeWidget* list_;
    QCheckBox* chkMerge_;
    QCheckBox* chkCombine_;
    QPushButton* ok_;
    QPushButton* cancel_;
    std::array<QAction*, AcquireModel::kMenuEntries> select_{};
    std::array<QAction*, AcquireModel::kMenuEntries> clear_{};
    bool syncing_ = false;
};

// Shows AcquireDialog modally over the main window.
class QtAcquireDialogRunner : public AcquireDialogRunner {
public:
    QtAcquireDialogRunner(Prompts& prompts, QWidget* parent) : prompts_(prompts), parent_(parent) {}
    void ShowModal(AcquireModel& dialog) override;

private:
    Prompts& prompts_;
    QWidget* parent_;
};

}  // namespace jx
