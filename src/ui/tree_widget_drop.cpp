// The tree as the target of Calculator rows: highlight, drag scrolling and the drop.
#include <QDragEnterEvent>
#include <QMimeData>
#include <QScrollBar>

#include "ui/measurement_rows_mime.h"
#include "ui/tree_widget.h"
#include "ui/twips.h"

namespace jx {

// The base class is not called, so the item view's own drag handling stays out and just the
// measurement rows format is accepted.
void TreeWidget::dragEnterEvent(QDragEnterEvent* e) {
    if (!e->mimeData()->hasFormat(kMeasurementRowsMime)) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
}

void TreeWidget::dragMoveEvent(QDragMoveEvent* e) {
    if (!e->mimeData()->hasFormat(kMeasurementRowsMime)) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    const QPoint p = e->position().toPoint();
    // itemAt gives null beside the nodes, which keyOf turns into an empty key.
    emit rowsDraggedOver(p.y(), QString::fromStdString(keyOf(itemAt(p))));
}

void TreeWidget::dragLeaveEvent(QDragLeaveEvent* e) {
    emit rowsDragLeft();
    e->accept();
}

void TreeWidget::dropEvent(QDropEvent* e) {
    if (!e->mimeData()->hasFormat(kMeasurementRowsMime)) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    // Stopped before the signal, so that no tick scrolls the tree while the drop is being handled.
    treeScrollTimer->stop();
    emit rowsDropped();
}

// Remembers the highlighted node by key and looks the item up again, so a node removed in the
// meantime is simply not found. An empty brush gives an item its default colours back.
void TreeWidget::syncDrag() {
    const QString key = QString::fromStdString(model_.DropHighlight);
    if (key != highlighted_) {
        if (QTreeWidgetItem* old = items_.value(highlighted_)) {
            old->setBackground(0, QBrush());
            old->setForeground(0, QBrush());
        }
        if (QTreeWidgetItem* item = items_.value(key)) {
            item->setBackground(0, palette().brush(QPalette::Highlight));
            item->setForeground(0, palette().brush(QPalette::HighlightedText));
        }
        highlighted_ = key;
    }
    // start() on a running timer begins its interval anew; drag moves arriving faster than every
    // 200 ms would then keep it from firing.
    if (dragScroll_.ScrollTimerEnabled && !treeScrollTimer->isActive()) treeScrollTimer->start();
    if (!dragScroll_.ScrollTimerEnabled) treeScrollTimer->stop();
}

// The state is cleared first because syncDrag reads it to stop the timer and remove the highlight.
void TreeWidget::endDrag() {
    dragScroll_.ScrollTimerEnabled = false;
    dragScroll_.LastDragNodeKey.clear();
    model_.DropHighlight.clear();
    syncDrag();
}

void TreeWidget::scrollTick() {
    // The logic keeps the pointer's height in twips.
    const std::string key = keyOf(itemAt(QPoint(10, TwipsToPx(dragScroll_.DragY))));
    const int lines = ScrollTimerTick(model_, dragScroll_, key);
    // The count is signed: with a single step of 16, 2 lines add 32 to the bar's value and -2 take
    // 32 off. The scroll bar keeps the result within its range.
    if (lines != 0) verticalScrollBar()->setValue(verticalScrollBar()->value() + lines * verticalScrollBar()->singleStep());
    // The tick was handed the model and the scroll state, so highlight and timer are matched to
    // them afterwards.
    syncDrag();
}

}  // namespace jx
