/*
 * Keeps a grid as a vector of rows, each a vector of cells, beside one width and one alignment per
 * column. The row count is the size of the outer vector, while SetCols brings the rows, widths and
 * alignments to the same column count. Writers of cells go through at(), which throws outside the
 * grid; readers go through find() and get empty text or no colour there. A format string sets
 * columns, alignments and the headings in row 0, which ColumnOf searches later.
 */
#include "controls/grid_model.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace jx {
namespace {
// TextMatrix returns a reference, so the text for a missing cell must outlive the call.
const std::string kEmpty;
constexpr int kDefaultWidth = 960;
}  // namespace

void GridModel::Clear() { *this = GridModel{}; }

void GridModel::SetRows(int rows) {
    cells_.resize(static_cast<std::size_t>(std::max(0, rows)));
    // Rows just added hold no cells yet; without this step at() would index past their end.
    for (auto& r : cells_) r.resize(static_cast<std::size_t>(cols_));
}

void GridModel::SetCols(int cols) {
    cols_ = std::max(0, cols);
    for (auto& r : cells_) r.resize(static_cast<std::size_t>(cols_));
    // Only added columns get the default width; the others keep theirs.
    widths_.resize(static_cast<std::size_t>(cols_), kDefaultWidth);
    aligns_.resize(static_cast<std::size_t>(cols_), '<');
}

// Splits at each bar, so n bars give n + 1 columns: "^No|^Time|<Note" gives three, and an empty
// string still gives one.
void GridModel::SetFormatString(const std::string& format) {
    format_ = format;
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = format.find('|', start);
        items.push_back(format.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    SetCols(static_cast<int>(items.size()));
    // The headings go into row 0, so that row must exist first. Later rows keep their contents.
    if (Rows() == 0) SetRows(1);
    for (std::size_t c = 0; c < items.size(); ++c) {
        std::string heading = items[c];
        char align = '<';
        if (!heading.empty() && (heading[0] == '<' || heading[0] == '^' || heading[0] == '>')) {
            align = heading[0];
            heading.erase(0, 1);
        }
        aligns_[c] = align;
        cells_[0][c].text = heading;
    }
}

char GridModel::ColAlignment(int col) const {
    if (CentreAllCells) return '^';
    return col >= 0 && col < cols_ ? aligns_[static_cast<std::size_t>(col)] : '<';
}

int GridModel::ColWidth(int col) const {
    return col >= 0 && col < cols_ ? widths_[static_cast<std::size_t>(col)] : 0;
}

void GridModel::SetColWidth(int col, int twips) {
    if (col < 0 || col >= cols_) throw std::out_of_range("grid column out of range");
    widths_[static_cast<std::size_t>(col)] = twips;
}

int GridModel::TotalWidth() const { return std::accumulate(widths_.begin(), widths_.end(), 0); }

GridModel::Cell& GridModel::at(int row, int col) {
    if (row < 0 || row >= Rows() || col < 0 || col >= cols_) throw std::out_of_range("grid cell out of range");
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

const GridModel::Cell* GridModel::find(int row, int col) const {
    if (row < 0 || row >= Rows() || col < 0 || col >= cols_) return nullptr;
    return &cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

const std::string& GridModel::TextMatrix(int row, int col) const {
    const Cell* c = find(row, col);
    return c ? c->text : kEmpty;
}

void GridModel::SetTextMatrix(int row, int col, std::string text) { at(row, col).text = std::move(text); }

std::optional<Rgb> GridModel::CellBackColor(int row, int col) const {
    const Cell* c = find(row, col);
    return c ? c->back : std::nullopt;
}

void GridModel::SetCellBackColor(int row, int col, Rgb colour) { at(row, col).back = colour; }

int GridModel::AddItem() {
    SetRows(Rows() + 1);
    return Rows() - 1;
}

void GridModel::Select(int row, int col, int rowSel, int colSel) {
    // Stores the four numbers without checking them against the grid's size.
    Row = row, Col = col, RowSel = rowSel, ColSel = colSel;
}

// Compares the exact text and returns the leftmost match.
int GridModel::ColumnOf(const std::string& heading) const {
    for (int c = 0; c < cols_; ++c)
        if (TextMatrix(0, c) == heading) return c;
    return -1;
}

}  // namespace jx
