#pragma once
// A table as a spreadsheet takes it: headings, then rows of typed cells. Rows are produced on
// demand, so a long history is never held whole.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/rgb.h"

namespace jx {

struct ExportCell {
    enum class Kind { Empty, Text, Number, Date, TimeOfDay, Duration };
    Kind kind = Kind::Empty;
    std::string text;      // the shown text; a csv writes it for texts, times and durations
    double value = 0;      // Number: the shown value; Date: days since 1899-12-30; times: seconds
    int decimals = 0;      // Number: the shown decimals
    bool grouped = false;  // Number: thousands grouped as shown
    bool seconds = false;  // times: shown with seconds
    std::optional<Rgb> fill;
};
using ExportRow = std::vector<ExportCell>;

struct SheetTable {
    std::string name;  // wished sheet name; the workbook makes it legal and unique
    std::vector<std::string> headings;
    std::size_t rowCount = 0;
    // Fills `row` with row `index` (0-based, below the headings), in order from 0.
    std::function<void(std::size_t index, ExportRow& row)> row;
    // Rows from here on are totals, written bold.
    std::size_t totalsFrom = static_cast<std::size_t>(-1);
};

// A table whose rows are already made.
SheetTable TableOfRows(std::string name, std::vector<std::string> headings, std::vector<ExportRow> rows);

// How a view writes its numbers: the separators of the shown texts.
struct ShownNotation {
    std::string decimal = ".";
    std::string thousands = ",";
};

// The typed cell of a shown text: a number with its decimals and grouping, a dd/mm/yy date, a
// h:mm or h:mm:ss time (a duration when `duration`), else the text itself. A number with a
// leading zero ("007", a serial number) stays text, as do ">24 hrs" and the like.
ExportCell CellFromText(const std::string& text, const ShownNotation& notation, bool duration = false);

}  // namespace jx
