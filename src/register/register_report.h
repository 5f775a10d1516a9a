#pragma once
// Printed register reports on the program's page frame (logo, company, title, rules, footer,
// page numbers): any of the register's tables, and a worker's exposure record.
#include <string>
#include <vector>

#include "controls/chart_model.h"
#include "platform/printer.h"
#include "register/register_tables.h"

namespace jx {

struct AppState;
class Prompts;

// One worker's daily points over the days given, with the action (100) and limit (400) lines.
ChartModel WorkerHistoryChart(const std::vector<WorkerDay>& days);

// Starts the document (false when the printer dialog is cancelled or printing fails; the failure
// is shown through `prompts`), prints the tables one after the other, the chart (when it has rows)
// after the first table, and ends the document.
bool PrintRegisterTables(AppState& state, Prompts& prompts, Printer& printer, const std::string& title,
                         const std::vector<RegisterTable>& tables, const ChartModel* chart = nullptr);

// A worker's exposure record: daily table, chart of the daily points and the measurements behind them.
bool PrintWorkerReport(AppState& state, Prompts& prompts, Printer& printer, const RegisterFilter& filter,
                       std::vector<StoredMeasurement>& records, const FigureRules& rules);

}  // namespace jx
