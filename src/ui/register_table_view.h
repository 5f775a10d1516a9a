#pragma once
// A register table in a view that makes no item per cell: the view asks only for the cells it
// paints, so a year of worker days (tens of thousands of rows) shows at once. Sorted by a column
// header as the other tables: figures as numbers and before texts, dd/mm/yyyy by its day, other
// texts ignoring case; equal cells keep their order.
#include <QAbstractTableModel>
#include <QTableView>
#include <vector>

#include "register/register_tables.h"

namespace jx {

class RegisterTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setTable(RegisterTable table);
    const RegisterTable& table() const { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // Qt::UserRole: the row's place in the table as given, whatever the sorting.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    const RegisterCell* cell(int row, int column) const;

    RegisterTable table_;
    std::vector<int> order_;  // shown row -> the table's row
};

class RegisterTableView : public QTableView {
    Q_OBJECT
public:
    explicit RegisterTableView(QWidget* parent = nullptr);
    // Shows `table`, sorted as the user last chose, its columns fitted to their contents.
    void setTable(RegisterTable table);
    RegisterTableModel& cells() { return model_; }
    // The table's row shown at `row` (as sorted).
    int tableRow(int row) const;

private:
    RegisterTableModel model_;
};

}  // namespace jx
