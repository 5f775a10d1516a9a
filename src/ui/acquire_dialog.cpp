/*
 * Shows an AcquireModel as a modal dialog and sends user actions back to it. The model holds the
 * state: clicks, ticks and menu choices call or set the model, whose changed callback runs Sync to
 * redraw the widgets. The syncing_ flag keeps that redraw from being taken for user input. Closing
 * works from both sides, since the user can end the dialog through OK, Cancel or the close box and
 * Sync takes the window down when the model has closed. The model must outlive the dialog, which
 * holds a reference to it.
 */
#include "ui/acquire_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace jx {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

AcquireDialog::AcquireDialog(AcquireModel& model, Prompts& prompts, QWidget* parent)
    : QDialog(parent),
      model_(model),
      prompts_(prompts),
      solvaneLabel_(new QLabel(this)),
      captionLabel_(new QLabel(this)),
      list_(new QTreeWidget(this)),
      chkMerge_(new QCheckBox("Merge Folders", this)),
      chkCombine_(new QCheckBox("Combine Logs", this)),
      ok_(new QPushButton("OK", this)),
      cancel_(new QPushButton("Cancel", this)) {
    setObjectName("AcquireDialog");
    setWindowTitle("Download Data");
    setModal(true);
    resize(560, 380);

    auto* menus = new QMenuBar(this);
    QMenu* selectMenu = menus->addMenu("&Select All");
    QMenu* clearMenu = menus->addMenu("&ClearAll");
    // Entry k of both menus stands for the same mode: one ticks its items, the other clears them.
    // The actions are kept so that Sync can hide the pair together.
    for (int k = 0; k < AcquireModel::kMenuEntries; ++k) {
        const auto i = static_cast<std::size_t>(k);
        select_[i] = selectMenu->addAction(Q(AcquireModel::SelectCaptions()[i]), this, [this, k] { model_.SelectByMode(k, true); });
        clear_[i] = clearMenu->addAction(Q(AcquireModel::ClearCaptions()[i]), this, [this, k] { model_.SelectByMode(k, false); });
    }

    solvaneLabel_->setObjectName("solvaneLabel");
    captionLabel_->setObjectName("captionLabel");
    list_->setObjectName("listHeaders");
    list_->setRootIsDecorated(false);
    // The viewport's size is known only after layout and changes with the window, so its resize
    // events are watched to set the column widths again.
    list_->viewport()->installEventFilter(this);
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    list_->setAllColumnsShowFocus(true);
    list_->header()->setSectionsClickable(true);
    list_->header()->setSortIndicatorShown(false);
    chkMerge_->setObjectName("chkMergeFolders");
    chkCombine_->setObjectName("chkCombineLogs");
    ok_->setObjectName("cmdOK");
    cancel_->setObjectName("cmdCancel");
    ok_->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addWidget(solvaneLabel_);
    layout->addWidget(captionLabel_);
    layout->addWidget(list_, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(chkMerge_);
    row->addWidget(chkCombine_);
    row->addStretch(1);
    row->addWidget(ok_);
    row->addWidget(cancel_);
    layout->addLayout(row);

    // Ticks are the model's: a click anywhere on a row toggles it there, never natively as well.
    connect(list_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        if (!syncing_) model_.ClickItem(list_->indexOfTopLevelItem(item));
    });
    connect(list_->header(), &QHeaderView::sectionClicked, this, [this](int column) { model_.ColumnClick(column); });
    // setChecked in Sync emits toggled as well; without the guard, the redraw would write back
    // into the model.
    connect(chkMerge_, &QCheckBox::toggled, this, [this](bool on) { if (!syncing_) model_.chkMergeFolders = on; });
    connect(chkCombine_, &QCheckBox::toggled, this, [this](bool on) { if (!syncing_) model_.chkCombineLogs = on; });
    connect(ok_, &QPushButton::clicked, this, [this] {
        // When the model refuses, the dialog stays open for the user to correct the choice.
        if (model_.OK(prompts_)) Finish();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });

    // Hooked up last, because Sync touches the widgets and menu actions made above. The direct
    // call then fills the window for the first time.
    model_.changed = [this] { Sync(); };
    Sync();
}

// The callback holds this dialog's pointer, so a model that lives on must not keep it.
AcquireDialog::~AcquireDialog() { model_.changed = nullptr; }

void AcquireDialog::Sync() {
    syncing_ = true;
    solvaneLabel_->setText(Q(model_.solvaneLabel));
    solvaneLabel_->setVisible(model_.solvaneLabelVisible);
    captionLabel_->setText(Q(model_.captionLabel));
    captionLabel_->setVisible(model_.captionLabelVisible);
    chkMerge_->setChecked(model_.chkMergeFolders);
    chkMerge_->setEnabled(model_.chkMergeFoldersEnabled);
    chkCombine_->setChecked(model_.chkCombineLogs);
    for (std::size_t k = 0; k < select_.size(); ++k) {
        select_[k]->setVisible(model_.menuVisible[k]);
        clear_[k]->setVisible(model_.menuVisible[k]);
    }

    QStringList captions;
    for (const auto& c : model_.columns) captions << Q(c.caption);
    list_->setColumnCount(static_cast<int>(model_.columns.size()));
    list_->setHeaderLabels(captions);
    applyColumnWidths();
    // Rows are rebuilt from scratch in the model's order, so a row's index is also its item's
    // index, which the click handler relies on.
    list_->clear();
    for (const auto& it : model_.items) {
        auto* row = new QTreeWidgetItem(list_);
        for (std::size_t c = 0; c < it.texts.size(); ++c) row->setText(static_cast<int>(c), Q(it.texts[c]));
        // ItemIsUserCheckable is left out: the tick is drawn, but Qt does not toggle it by itself.
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        row->setCheckState(0, it.checked ? Qt::Checked : Qt::Unchecked);
        row->setData(0, Qt::UserRole, Q(it.key));
        row->setSelected(it.selected);
    }
    // A model that has closed takes the window with it. The base class's reject is called because
    // the model needs no further Cancel, and the visibility test keeps the constructor's Sync from
    // rejecting a window not yet shown.
    if (model_.closed() && isVisible()) QDialog::reject();
    syncing_ = false;
}

void AcquireDialog::applyColumnWidths() {
    // Before layout the viewport may be very narrow, so at least 400 pixels are assumed. A
    // fraction of 0.25 then gives 100 pixels, and 150 once the viewport is 600 wide.
    const int width = std::max(list_->viewport()->width(), 400);
    for (std::size_t c = 0; c < model_.columns.size(); ++c) {
        const double f = model_.columns[c].widthFraction;
        // A fraction of zero or less hides the column instead of giving it no width.
        list_->setColumnHidden(static_cast<int>(c), f <= 0);
        if (f > 0) list_->setColumnWidth(static_cast<int>(c), static_cast<int>(width * f));
    }
}

bool AcquireDialog::eventFilter(QObject* watched, QEvent* event) {
    // The resize is only observed; the event still goes on to the list.
    if (watched == list_->viewport() && event->type() == QEvent::Resize) applyColumnWidths();
    return QDialog::eventFilter(watched, event);
}

void AcquireDialog::Finish() {
    // Hidden, not closed: the driver still reads the ticked items.
    QDialog::accept();
}

void AcquireDialog::reject() {
    // Escape arrives here as well as the Cancel button. A model that already has an outcome keeps
    // it.
    if (model_.outcome() == AcquireModel::Outcome::Open) model_.Cancel();
    QDialog::reject();
}

void AcquireDialog::closeEvent(QCloseEvent* event) {
    // The model hears of the close box first, because QDialog::closeEvent calls reject on a
    // visible dialog, and that would cancel a model still open.
    if (model_.outcome() == AcquireModel::Outcome::Open) model_.CloseBox();
    event->accept();
    QDialog::closeEvent(event);
}

void QtAcquireDialogRunner::ShowModal(AcquireModel& dialog) {
    AcquireDialog window(dialog, prompts_, parent_);
    // Blocks until the dialog ends. The window is then destroyed and unhooks itself, while the
    // caller's model remains with its result.
    window.exec();
}

}  // namespace jx
