/*
 * Draws a GridModel in a QTableView and reports the user's selections, column widths and row drags
 * as signals. GridTableModel translates between grid rows, which count the heading, and table
 * rows, which do not. GridWidget::refresh brings the view up to date, comparing the grid with
 * shown_, the copy last drawn, to avoid needless resets. Two flags steer the traffic: applying_
 * silences signals caused by the widget's own updates, and dragging_ postpones redraws while the
 * left button is held. The grid is only pointed to, so it must outlive its use here.
 */
#include "ui/grid_widget.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

#include "ui/measurement_rows_mime.h"
#include "ui/twips.h"

namespace jx {
namespace {

QColor ToQColor(const Rgb& c) { return QColor(c.r, c.g, c.b); }

// Any character other than '^' and '>' means left, so an unset or unknown code still gives a
// usable alignment.
Qt::Alignment AlignmentOf(char a) {
    switch (a) {
        case '^': return Qt::AlignCenter;
        case '>': return Qt::AlignRight | Qt::AlignVCenter;
        default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

const QColor kFixedBack(0xd4, 0xd0, 0xc8);

}  // namespace

void GridTableModel::setGrid(const GridModel* grid) {
    beginResetModel();
    grid_ = grid;
    endResetModel();
}

// Tells the view to read everything again after the grid's contents changed in place; the pointer
// stays the same.
void GridTableModel::reset() {
    beginResetModel();
    endResetModel();
}

// At most one fixed row becomes the column header. Ten grid rows with FixedRows 1 give nine table
// rows; with FixedRows 2 there are still nine, and the second fixed row is drawn as an ordinary
// one.
int GridTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !grid_) return 0;
    return std::max(0, grid_->Rows() - std::min(grid_->FixedRows, 1));
}

int GridTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !grid_ ? 0 : grid_->Cols();
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const {
    if (!grid_ || !index.isValid()) return {};
    // Table row 0 is grid row 1 when there is a heading and grid row 0 when there is none.
    const int row = index.row() + std::min(grid_->FixedRows, 1), col = index.column();
    switch (role) {
        case Qt::DisplayRole: return QString::fromStdString(grid_->TextMatrix(row, col));
        case Qt::TextAlignmentRole: return QVariant::fromValue(AlignmentOf(grid_->ColAlignment(col)));
        case Qt::BackgroundRole:
            // A cell's own colour wins over the shading of fixed columns.
            if (auto c = grid_->CellBackColor(row, col)) return ToQColor(*c);
            if (col < grid_->FixedCols) return kFixedBack;
            return {};
        default: return {};
    }
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (!grid_ || orientation != Qt::Horizontal || grid_->FixedRows < 1) return {};
    if (role == Qt::DisplayRole) return QString::fromStdString(grid_->TextMatrix(0, section));
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(AlignmentOf(grid_->ColAlignment(section)));
    return {};
}

// Fixed columns stay enabled, so they are not greyed, but cannot be selected.
Qt::ItemFlags GridTableModel::flags(const QModelIndex& index) const {
    if (!grid_ || !index.isValid()) return Qt::NoItemFlags;
    if (index.column() < grid_->FixedCols) return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// The width compared is that of the whole cell: in a 40 pixel cell a 39 pixel text is drawn in
// full and a 41 pixel one is cut.
void GridCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // The designed widths are narrow: a value that fits the cell is drawn whole even where it runs
    // into the cell's inner margins; only one wider than the cell is cut, and then with an ellipsis
    // at its end so that a cut figure is never read as whole.
    const bool fits = option->fontMetrics.horizontalAdvance(option->text) <= option->rect.width();
    option->textElideMode = fits ? Qt::ElideNone : Qt::ElideRight;
}

GridWidget::GridWidget(int tab, QWidget* parent) : QTableView(parent), tab_(tab), model_(new GridTableModel(this)) {
    setModel(model_);
    setFont(QFont("Arial", 8));
    horizontalHeader()->setFont(QFont("Arial", 8));
    verticalHeader()->hide();
    // Qt's own minimum for a section could exceed the height the grid asks for, and would then
    // win.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(TwipsToPx(GridModel::kRowHeight));
    horizontalHeader()->setMinimumSectionSize(4);
    horizontalHeader()->setFixedHeight(TwipsToPx(GridModel::kRowHeight));
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Mouse events of a header arrive at its viewport, so the filter has to sit there to see the
    // release that ends a resize.
    horizontalHeader()->viewport()->installEventFilter(this);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control (the tab strip); the arrows move between cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setItemDelegate(new GridCellDelegate(this));
    horizontalHeader()->setTextElideMode(Qt::ElideNone);
    setMouseTracking(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    setPalette(pal);
    // Fires for every step of a resize, so it only leaves a mark; eventFilter sends the widths
    // once. Widths set by refresh are skipped through applying_.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (!applying_) resizePending_ = true;
    });
    // The unique connection lets this run at each reset without reportSelection being called
    // several times per change.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &GridWidget::reportSelection,
                Qt::UniqueConnection);
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &GridWidget::reportSelection,
            Qt::UniqueConnection);
}

void GridWidget::setGrid(const GridModel* grid) {
    model_->setGrid(grid);
    // Drops the copy of the former grid, so that refresh does not compare the new grid with it. A
    // null grid is allowed: refresh then returns at once.
    shown_ = GridModel{};
    refresh();
}

void GridWidget::refresh() {
    const GridModel* g = model_->grid();
    if (!g) return;
    // While the user drags a selection, redrawing would reset Qt's anchor to the pointer; the grid
    // catches up when the button is released.
    if (dragging_) {
        refreshPending_ = true;
        return;
    }
    applying_ = true;
    // Gives a copy of the grid the selection and highlight last shown, so the comparison turns on
    // the remaining content. A change of selection alone then need not reset the table.
    GridModel content = *g;
    content.Select(shown_.Row, shown_.Col, shown_.RowSel, shown_.ColSel);
    content.Highlight = shown_.Highlight;
    if (!(content == shown_)) model_->reset();
    shown_ = *g;
    horizontalHeader()->setVisible(g->FixedRows > 0);
    // Set after any reset, since a reset can rebuild the header's sections and lose their widths.
    for (int c = 0; c < g->Cols(); ++c) setColumnWidth(c, TwipsToPx(g->ColWidth(c)));
    // "Never" hides the selection but, as on the grid it models, the user can still select.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    QPalette pal = palette();
    const bool show = g->Highlight == GridModel::HighLight::Always;
    // Hiding means painting selected cells in the normal base and text colours; the selection
    // itself still exists and is still reported.
    pal.setColor(QPalette::Highlight, show ? QApplication::palette().color(QPalette::Highlight) : pal.color(QPalette::Base));
    pal.setColor(QPalette::HighlightedText,
                 show ? QApplication::palette().color(QPalette::HighlightedText) : pal.color(QPalette::Text));
    setPalette(pal);
    applySelection();
    if (!fillsPane_) setFixedSize(contentSize());
    applying_ = false;
}

// The flag keeps refresh from fixing the size again, and the two size calls lift the limits an
// earlier refresh may have set.
void GridWidget::fillPane() {
    fillsPane_ = true;
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// Needs a grid, which refresh has checked, and runs with applying_ set so the changes are not
// reported as the user's. With one heading row, Row 5, RowSel 3, Col 1 and ColSel 4 select table
// rows 2 to 4 in columns 1 to 4, with table row 4 current.
void GridWidget::applySelection() {
    const GridModel* g = model_->grid();
    const int fixed = std::min(g->FixedRows, 1);
    selectionModel()->clearSelection();
    if (g->Highlight != GridModel::HighLight::Always || g->Row < fixed) return;
    const QModelIndex current = model_->index(g->Row - fixed, std::max(g->Col, g->FixedCols));
    const QModelIndex a = model_->index(std::min(g->Row, g->RowSel) - fixed, std::min(g->Col, g->ColSel));
    const QModelIndex b = model_->index(std::max(g->Row, g->RowSel) - fixed, std::max(g->Col, g->ColSel));
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    // A RowSel on the heading gives table row -1 and an invalid index; nothing is selected then.
    if (a.isValid() && b.isValid()) selectionModel()->select(QItemSelection(a, b), QItemSelectionModel::Select);
}

// Turns Qt's selection, which has no direction, into a start row and a far row. Pressing table row
// 5 and dragging up to row 2 gives the range 2 to 5; the press row is its bottom, so the far row
// is 2, and with a heading the signal carries 6 and 3.
void GridWidget::reportSelection() {
    if (applying_ || !model_->grid()) return;
    const QItemSelection sel = selectionModel()->selection();
    const int fixed = std::min(model_->grid()->FixedRows, 1);
    const QModelIndex cur = selectionModel()->currentIndex();
    if (!cur.isValid() || sel.isEmpty()) return;
    const QItemSelectionRange range = sel.first();
    // The grid's current row is where the selection started; the far row follows the pointer. Qt
    // reports a drag's selection before it moves its current index, so a drag keeps its press row.
    int anchor, far;
    if (dragging_ && pressRow_ >= range.top() && pressRow_ <= range.bottom()) {
        anchor = pressRow_;
        far = anchor == range.top() ? range.bottom() : range.top();
    } else {
        // Without a drag, as with Shift and the arrows, the current index marks the moving end and
        // the opposite end is taken as the start.
        far = cur.row();
        anchor = far == range.bottom() ? range.top() : range.bottom();
    }
    // Recorded before the signal, so a refresh started by a receiver already knows the rows the
    // user sees selected.
    shown_.Row = anchor + fixed;
    shown_.RowSel = far + fixed;
    emit selectionMoved(anchor + fixed, far + fixed);
}

// The margin is added in twips before conversion, so each dimension is converted once. Without a
// grid the size is zero.
QSize GridWidget::contentSize(int extraWidth, int extraHeight) const {
    const GridModel* g = model_->grid();
    if (!g) return {0, 0};
    return {TwipsToPx(g->TotalWidth() + extraWidth), TwipsToPx(g->TotalHeight() + extraHeight)};
}

// Requires a grid. Heading cells are measured in the header and other cells in the viewport, and
// each result is shifted by that child's position to give coordinates of this widget.
QRect GridWidget::cellRect(int row, int col) const {
    const GridModel* g = model_->grid();
    const int fixed = std::min(g->FixedRows, 1);
    if (row < fixed) {
        const QHeaderView* h = horizontalHeader();
        return QRect(h->sectionViewportPosition(col), 0, h->sectionSize(col), h->height()).translated(h->pos());
    }
    return visualRect(model_->index(row - fixed, col)).translated(viewport()->pos());
}

bool GridWidget::viewportEvent(QEvent* e) {
    if (e->type() == QEvent::ToolTip && toolTipOf) {
        auto* help = static_cast<QHelpEvent*>(e);
        // Off the last column this is -1, which leads to an empty text and hides any tip still
        // showing.
        const int col = columnAt(help->pos().x());
        const QString tip = col < 0 ? QString() : QString::fromStdString(toolTipOf(col));
        if (tip.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QTableView::viewportEvent(e);
}

bool GridWidget::eventFilter(QObject* watched, QEvent* e) {
    // A column drag ends with the button's release: then the widths are final.
    if (watched == horizontalHeader()->viewport() && e->type() == QEvent::MouseButtonRelease && resizePending_) {
        resizePending_ = false;
        std::vector<int> widths;
        // Adding 0.5 before the cast rounds to the nearest twip instead of always down. All
        // columns are sent, not just the one dragged.
        for (int c = 0; c < model_->columnCount(); ++c)
            widths.push_back(static_cast<int>(PxToTwips(columnWidth(c)) + 0.5));
        emit columnsResized(widths);
    }
    return QTableView::eventFilter(watched, e);
}

void GridWidget::mousePressEvent(QMouseEvent* e) {
    // Both fields are set before the base class handles the press, because that changes the
    // selection and reportSelection reads them. A press below the last row stores -1, which
    // matches no range.
    dragging_ = e->button() == Qt::LeftButton;
    pressRow_ = indexAt(e->position().toPoint()).row();
    emit mousePressed(e->button());
    QTableView::mousePressEvent(e);
}

void GridWidget::mouseMoveEvent(QMouseEvent* e) {
    // Rows selected with the button held go on as a drag once the pointer leaves the grid, so one
    // movement selects them and carries them to the tree.
    if (!rowDragEnabled || !dragging_ || viewport()->rect().contains(e->position().toPoint())) {
        QTableView::mouseMoveEvent(e);
        return;
    }
    // Cleared before the drag starts, since exec does not return until the drop and
    // mouseReleaseEvent will not see this release.
    dragging_ = false;
    auto* drag = new QDrag(this);
    auto* rows = new QMimeData;
    // The payload is only this grid's tab number, not the rows themselves.
    rows->setData(kMeasurementRowsMime, QByteArray::number(tab_));
    drag->setMimeData(rows);
    const Qt::DropAction done = drag->exec(Qt::CopyAction);
    // The button's release went to the drag.
    setState(NoState);
    // Catches up on a redraw that was held back while the button was down, before receivers hear
    // the outcome.
    if (refreshPending_) {
        refreshPending_ = false;
        refresh();
    }
    emit rowDragFinished(done != Qt::IgnoreAction);
}

void GridWidget::mouseReleaseEvent(QMouseEvent* e) {
    // The base class goes first, while dragging_ is still set, so a last selection change keeps
    // the press row as its start. The postponed refresh follows, and receivers of mouseReleased
    // then find the grid up to date.
    QTableView::mouseReleaseEvent(e);
    if (dragging_ && e->button() == Qt::LeftButton) {
        dragging_ = false;
        if (refreshPending_) {
            refreshPending_ = false;
            refresh();
        }
    }
    emit mouseReleased(e->button());
}

}  // namespace jx
