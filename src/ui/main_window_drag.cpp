// Calculator rows dragged from the measurement view onto a group node of the tree.
#include "editing/copy_paste.h"
#include "ui/main_window.h"
#include "ui/grid_widget.h"
#include "ui/measurement_view_widget.h"
#include "ui/tree_widget.h"
#include "ui/twips.h"

namespace jx {

void MainWindow::connectRowDrag() {
    GridWidget* grid = measurementView_->gridCalculator[kTabCalculator];
    grid->rowDragEnabled = true;
    connect(tvTreeView, &TreeWidget::rowsDraggedOver, this, [this](int y, const QString& key) {
        TreeDragOver(state_.tree, tvTreeView->dragScroll(), static_cast<int>(PxToTwips(y)),
                     static_cast<int>(PxToTwips(tvTreeView->viewport()->height())), key.toStdString());
        tvTreeView->syncDrag();
    });
    connect(tvTreeView, &TreeWidget::rowsDragLeft, this, [this] {
        WindowDragOver(tvTreeView->dragScroll());
        state_.tree.tvTreeView.DropHighlight.clear();
        tvTreeView->dragScroll().LastDragNodeKey.clear();
        tvTreeView->syncDrag();
    });
    connect(tvTreeView, &TreeWidget::rowsDropped, this, [this] {
        const std::string target = state_.tree.tvTreeView.DropHighlight;
        tvTreeView->endDrag();
        if (DropMeasurements(state_, editing_, target)) tvTreeView->setFocus();
        tvTreeView->syncDrag();
    });
    // A drop anywhere else, or Escape: the drag is over and nothing stays highlighted.
    connect(grid, &GridWidget::rowDragFinished, this, [this](bool) {
        state_.tree.dragInProgress = false;
        tvTreeView->endDrag();
    });
}

}  // namespace jx
