/*
 * Shows a register table through a model that sorts a list of row numbers and leaves the table's
 * own rows where they are. Setting a table resets that list to 0, 1, 2 and so on; sorting permutes
 * it, and a cell lookup goes through it from the shown row to the table's row. The view owns the
 * model and sorts by the header's column. Callers with data parallel to the table use the table's
 * row number, which sorting does not change.
 */
#include "ui/register_table_view.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <algorithm>
#include <numeric>

namespace jx {
namespace {

// What a cell sorts by: its figure, the day of a dd/mm/yyyy text, or its text.
QVariant SortKey(const RegisterCell& cell) {
    const QString text = QString::fromStdString(cell.text);
    if (cell.number) return QVariant(*cell.number);
    // The date is turned round so that comparing texts compares days: 05/03/2024 becomes 20240305,
    // with whatever follows the date kept as the tail. Just the length and the two slashes are
    // checked.
    if (text.size() >= 10 && text[2] == '/' && text[5] == '/')
        return text.mid(6, 4) + text.mid(3, 2) + text.mid(0, 2) + text.mid(10);
    return text;
}

bool KeyLess(const QVariant& a, const QVariant& b) {
    const bool an = a.typeId() == QMetaType::Double, bn = b.typeId() == QMetaType::Double;
    if (an && bn) return a.toDouble() < b.toDouble();
    if (an) return true;  // figures before empty cells
    if (bn) return false;
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive) < 0;
}

}  // namespace

void RegisterTableModel::setTable(RegisterTable table) {
    beginResetModel();
    table_ = std::move(table);
    order_.resize(table_.rows.size());
    std::iota(order_.begin(), order_.end(), 0);
    endResetModel();
}

int RegisterTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int RegisterTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.headings.size());
}

// A row may have fewer cells than there are headings. A missing cell gives null, as does a
// position outside the table, and data() then returns an empty value.
const RegisterCell* RegisterTableModel::cell(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
    const auto& cells = table_.rows[static_cast<std::size_t>(order_[static_cast<std::size_t>(row)])];
    return static_cast<std::size_t>(column) < cells.size() ? &cells[static_cast<std::size_t>(column)] : nullptr;
}

QVariant RegisterTableModel::data(const QModelIndex& index, int role) const {
    const RegisterCell* c = cell(index.row(), index.column());
    if (!c) return {};
    switch (role) {
        case Qt::DisplayRole: return QString::fromStdString(c->text);
        case Qt::UserRole: return order_[static_cast<std::size_t>(index.row())];
        case Qt::TextAlignmentRole:
            return c->number ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
        case Qt::BackgroundRole:
            return c->colour ? QVariant(QBrush(QColor(c->colour->r, c->colour->g, c->colour->b))) : QVariant();
        default: return {};
    }
}

QVariant RegisterTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return QString::fromStdString(table_.headings[static_cast<std::size_t>(section)]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void RegisterTableModel::sort(int column, Qt::SortOrder order) {
    // The header's section -1, set until the user picks a column, ends here and leaves the given
    // order.
    if (column < 0 || column >= columnCount()) return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Saved while order_ still holds the old arrangement. Each index, such as one of the
    // selection, is remembered by its table row so that it can follow that row to its new place.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> rowsBefore;
    for (const QModelIndex& i : before) rowsBefore.push_back(order_[static_cast<std::size_t>(i.row())]);
    // One key per row; rows without the cell go last either way.
    std::vector<QVariant> keys(table_.rows.size());
    std::vector<bool> has(table_.rows.size());
    for (std::size_t r = 0; r < table_.rows.size(); ++r) {
        const auto& cells = table_.rows[r];
        if (static_cast<std::size_t>(column) < cells.size())
            keys[r] = SortKey(cells[static_cast<std::size_t>(column)]), has[r] = true;
    }
    // Short rows are moved behind withCell and left out of the sort, so their unset keys are not
    // compared.
    const auto withCell = std::stable_partition(order_.begin(), order_.end(), [&](int r) { return has[r]; });
    std::stable_sort(order_.begin(), withCell, [&](int a, int b) {
        // Descending swaps the arguments instead of negating the result: negation would make equal
        // keys less than each other, which a sort does not allow. Texts therefore come before
        // figures in this direction.
        return order == Qt::AscendingOrder ? KeyLess(keys[a], keys[b]) : KeyLess(keys[b], keys[a]);
    });
    // The inverse of order_: with order_ {2, 0, 1} it becomes {1, 2, 0}, so table row 0 is now
    // shown at 1.
    std::vector<int> shownAt(order_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) shownAt[static_cast<std::size_t>(order_[i])] = static_cast<int>(i);
    QModelIndexList after;
    for (int i = 0; i < before.size(); ++i)
        after.push_back(index(shownAt[static_cast<std::size_t>(rowsBefore[static_cast<std::size_t>(i)])],
                              before[i].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

RegisterTableView::RegisterTableView(QWidget* parent) : QTableView(parent), model_(this) {
    setModel(&model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAlternatingRowColors(true);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setStretchLastSection(true);
    // In the order given until the user picks a column.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

void RegisterTableView::setTable(RegisterTable table) {
    setSortingEnabled(false);
    model_.setTable(std::move(table));
    resizeColumnsToContents();
    setSortingEnabled(true);  // sorts by the column the user last chose
}

int RegisterTableView::tableRow(int row) const { return model_.index(row, 0).data(Qt::UserRole).toInt(); }

}  // namespace jx
