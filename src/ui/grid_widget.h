#pragma once
// Draws a GridModel: fixed heading row as the column header, fixed columns shaded, format
// alignment, widths in twips, cell backgrounds and the model's selection.
#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

#include "controls/grid_model.h"

namespace jx {

class GridTableModel : public QAbstractTableModel {
public:
    explicit GridTableModel(QObject* parent) : QAbstractTableModel(parent) {}
    void setGrid(const GridModel* grid);
    const GridModel* grid() const { return grid_; }
    void reset();
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const GridModel* grid_ = nullptr;
};

// Cell texts: whole when they fit the cell, else cut with an ellipsis at the end.
class GridCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

class GridWidget : public QTableView {
    Q_OBJECT
public:
    explicit GridWidget(int tab, QWidget* parent = nullptr);
    void setGrid(const GridModel* grid);
    // Redraws from the model: content only when it changed, then widths and selection.
    void refresh();
    // Sized to content: column widths plus 200 twips, row heights plus 400 twips; `extra` twips
    // replace those margins when given.
    QSize contentSize(int extraWidth = 200, int extraHeight = 400) const;
    // Where grid cell (row, col) lies inside this widget; rows count the fixed heading row.
    QRect cellRect(int row, int col) const;
    int tab() const { return tab_; }
    // Fills the size its parent gives it and scrolls its rows (bar, wheel, keys), instead of
    // being sized to its content: for a grid that is a pane of its own.
    void fillPane();
    std::function<std::string(int col)> toolTipOf;
    // Rows selected with the left button held are dragged (kMeasurementRowsMime) when the pointer
    // leaves the grid.
    bool rowDragEnabled = false;

signals:
    // Current row and the selection's far row, in grid rows (the heading row is 0).
    void selectionMoved(int row, int rowSel);
    // Every column's width in twips, after the user finished resizing.
    void columnsResized(const std::vector<int>& widths);
    void mousePressed(Qt::MouseButton button);
    void mouseReleased(Qt::MouseButton button);
    // The rows' drag ended: dropped on a target that took them, or not (elsewhere, Escape).
    void rowDragFinished(bool dropped);

protected:
    bool viewportEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void applySelection();
    void reportSelection();
    int tab_;
    bool fillsPane_ = false;
    GridTableModel* model_;
    GridModel shown_;
    bool applying_ = false;
    bool resizePending_ = false;
    bool dragging_ = false;  // left button held since a press on this grid
    bool refreshPending_ = false;
    int pressRow_ = -1;
};

}  // namespace jx
