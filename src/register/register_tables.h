#pragma once
// The register's tabs as plain tables of cells: what the window shows, the clipboard copies, the
// report prints and an exporter writes, without a widget in between.
#include <optional>
#include <string>
#include <vector>

#include "analysis/measurement_value_format.h"
#include "controls/rgb.h"
#include "export/sheet_table.h"
#include "register/register_figures.h"

namespace jx {

struct RegisterCell {
    std::string text;
    std::optional<double> number;  // the figure behind the text, for sorting and export
    std::optional<Rgb> colour;     // the Calculator's points colour
};

struct RegisterTable {
    std::string title;
    std::vector<std::string> headings;
    std::vector<std::vector<RegisterCell>> rows;
};

// "dd/mm/yyyy" of a "yyyy-mm-dd" day.
std::string DayText(const std::string& day);

RegisterTable WorkerDaysTable(const std::vector<WorkerDay>& days, const NumberFormat& format);
RegisterTable ToolsTable(const std::vector<ToolFigures>& tools, const NumberFormat& format);
RegisterTable ExceedancesTable(const std::vector<Exceedance>& rows);
// The measurements of one worker's day (or any list), rated by the rules.
RegisterTable MeasurementsTable(const std::vector<StoredMeasurement>& records, const FigureRules& rules,
                                const NumberFormat& format);

// The table as the spreadsheet export writes it: figures as numbers with their shown decimals,
// days as dates, the points colours as fills.
SheetTable RegisterSheet(const RegisterTable& table);

// Headings and rows joined with tabs, CR LF after each line, as the other copies write them.
std::string RegisterTableText(const RegisterTable& table);

}  // namespace jx
