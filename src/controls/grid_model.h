#pragma once
// The data of one grid control: cells, fixed rows and columns, column format and widths,
// cell backgrounds and the selection. Rows and columns count from 0; fixed ones come first.
#include <optional>
#include <string>
#include <vector>

#include "controls/rgb.h"

namespace jx {

class GridModel {
public:
    // Twips of one row; the layout sizes a grid from it.
    static constexpr int kRowHeight = 285;
    enum class HighLight { Never, Always };

    // Removes every cell, selection and background; keeps nothing of the format.
    void Clear();
    int Rows() const { return static_cast<int>(cells_.size()); }
    int Cols() const { return cols_; }
    void SetRows(int rows);
    void SetCols(int cols);
    int FixedRows = 0;
    int FixedCols = 0;
    HighLight Highlight = HighLight::Never;
    bool CentreAllCells = false;  // otherwise each column follows its format alignment

    // "^No|^Time|<Note": one column per item, its alignment character ('<', '^', '>') and its
    // heading in row 0. Sets the number of columns.
    void SetFormatString(const std::string& format);
    const std::string& FormatString() const { return format_; }
    char ColAlignment(int col) const;

    int ColWidth(int col) const;  // twips
    void SetColWidth(int col, int twips);
    int TotalWidth() const;
    int TotalHeight() const { return Rows() * kRowHeight; }

    const std::string& TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, std::string text);
    std::optional<Rgb> CellBackColor(int row, int col) const;
    void SetCellBackColor(int row, int col, Rgb colour);
    // Appends one empty row, returning its index.
    int AddItem();

    // Current cell and the selection's far corner.
    int Row = 0, Col = 0, RowSel = 0, ColSel = 0;
    void Select(int row, int col, int rowSel, int colSel);

    // Column of a heading in row 0, -1 when none.
    int ColumnOf(const std::string& heading) const;
    bool operator==(const GridModel&) const = default;

private:
    struct Cell {
        std::string text;
        std::optional<Rgb> back;
        bool operator==(const Cell&) const = default;
    };
    Cell& at(int row, int col);
    const Cell* find(int row, int col) const;
    std::vector<std::vector<Cell>> cells_;
    int cols_ = 0;
    std::vector<int> widths_;
    std::vector<char> aligns_;
    std::string format_;
};

}  // namespace jx
