// The grid control's data: the format string, resizing that keeps cells, and cells out of range.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "controls/grid_model.h"

namespace jx {
namespace {

TEST(GridModel, TheFormatStringGivesColumnsHeadingsAndAlignment) {
    GridModel g;
    // Bars separate columns, so the closing bar opens a fifth, empty one. A leading ^, > or < sets
    // the alignment and is removed from the heading; a column without a mark gets '<'.
    g.SetFormatString("^No|Time|>Exp|<|");
    EXPECT_EQ(g.Cols(), 5);
    EXPECT_EQ(g.Rows(), 1) << "a heading row where there was none";
    const struct {
        int col;
        const char* heading;
        char align;
    } cases[] = {{0, "No", '^'}, {1, "Time", '<'}, {2, "Exp", '>'}, {3, "", '<'}, {4, "", '<'}};
    for (const auto& c : cases) {
        EXPECT_EQ(g.TextMatrix(0, c.col), c.heading) << c.col;
        EXPECT_EQ(g.ColAlignment(c.col), c.align) << c.col;
    }
    EXPECT_EQ(g.ColumnOf("Exp"), 2);
    EXPECT_EQ(g.ColumnOf(">Exp"), -1) << "the alignment mark is no part of the heading";
    EXPECT_EQ(g.ColumnOf("Note"), -1);
    // Column 5 does not exist and reads as the default alignment.
    EXPECT_EQ(g.ColAlignment(5), '<');
    g.CentreAllCells = true;
    // The flag overrides the column's own '>'.
    EXPECT_EQ(g.ColAlignment(2), '^');

    // A new format over filled rows: the rows stay, the headings and alignments are the new ones.
    g.CentreAllCells = false;
    g.SetRows(3);
    g.SetTextMatrix(2, 0, "kept");
    g.SetFormatString(">A|B");
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.TextMatrix(0, 0), "A");
    EXPECT_EQ(g.ColAlignment(0), '>');
    EXPECT_EQ(g.ColAlignment(1), '<');
    EXPECT_EQ(g.TextMatrix(2, 0), "kept");
    EXPECT_EQ(g.FormatString(), ">A|B");
}

TEST(GridModel, ResizingKeepsTheCellsThatStayAndWidensWithDefaults) {
    GridModel g;
    g.SetCols(2);
    g.SetRows(2);
    g.SetTextMatrix(1, 1, "b");
    g.SetCellBackColor(1, 1, kRed);
    g.SetColWidth(1, 2000);
    g.SetCols(4);
    EXPECT_EQ(g.TextMatrix(1, 1), "b");
    EXPECT_EQ(g.CellBackColor(1, 1), kRed);
    EXPECT_EQ(g.CellBackColor(1, 3), std::nullopt);
    EXPECT_EQ(g.ColWidth(1), 2000);
    EXPECT_EQ(g.ColWidth(3), 960);
    // Only column 1 has a width of its own; the other three count 960 each, 4880 in total.
    EXPECT_EQ(g.TotalWidth(), 960 + 2000 + 960 + 960);

    const int added = g.AddItem();
    EXPECT_EQ(added, 2);
    // Writing outside the grid throws, so this call succeeding shows that the added row reaches
    // column 3.
    g.SetTextMatrix(added, 3, "new row has every column");
    EXPECT_EQ(g.TotalHeight(), 3 * GridModel::kRowHeight);

    g.SetCols(1);
    g.SetCols(2);
    EXPECT_EQ(g.TextMatrix(1, 1), "") << "a column cut and grown again comes back empty";
    // The width of 2000 is lost with the column, just like its text.
    EXPECT_EQ(g.ColWidth(1), 960);
    // Negative counts are taken as 0 and do not throw.
    g.SetRows(-1);
    g.SetCols(-3);
    EXPECT_EQ(g.Rows(), 0);
    EXPECT_EQ(g.Cols(), 0);
    EXPECT_EQ(g.TotalWidth(), 0);
}

TEST(GridModel, ReadingOutsideIsEmptyAndWritingOutsideThrows) {
    GridModel g;
    g.SetFormatString("A|B");
    g.SetRows(2);
    // Each pair lies one step outside the 2 by 2 grid, on a different side.
    for (const auto& [row, col] : {std::pair{-1, 0}, std::pair{2, 0}, std::pair{0, -1}, std::pair{0, 2}}) {
        EXPECT_EQ(g.TextMatrix(row, col), "") << row << "," << col;
        EXPECT_EQ(g.CellBackColor(row, col), std::nullopt) << row << "," << col;
        EXPECT_THROW(g.SetTextMatrix(row, col, "x"), std::out_of_range) << row << "," << col;
        EXPECT_THROW(g.SetCellBackColor(row, col, kRed), std::out_of_range) << row << "," << col;
    }
    // A missing column has width 0, not the 960 of a column that exists but was never set.
    EXPECT_EQ(g.ColWidth(2), 0);
    EXPECT_THROW(g.SetColWidth(2, 100), std::out_of_range);
    // The failed writes above must leave the size alone, where a grid that grew on demand would
    // now have three rows or columns.
    EXPECT_EQ(g.Rows(), 2) << "a refused write grows nothing";
    EXPECT_EQ(g.Cols(), 2);
}

TEST(GridModel, ClearForgetsTheFormatToo) {
    GridModel g;
    g.SetFormatString(">A|^B");
    g.SetColWidth(0, 3000);
    g.FixedRows = 1;
    g.Select(1, 1, 2, 2);
    g.Clear();
    EXPECT_EQ(g, GridModel{});
    // An empty grid has no columns to look at, so one is grown again to show that neither the
    // width of 3000 nor the '>' of the old column 0 comes back.
    g.SetCols(1);
    EXPECT_EQ(g.ColWidth(0), 960);
    EXPECT_EQ(g.ColAlignment(0), '<');
}

}  // namespace
}  // namespace jx
