#pragma once
// View > "Register": worker days, tools, exceedances and a worker's history from the register,
// with a date range and text filters; copy, print and PDF of the tab in front. The register is read
// on a worker thread: the window stays usable meanwhile and shows the tables when they come.
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "controls/chart_model.h"
#include "register/register_figures.h"
#include "register/register_tables.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTabWidget;

namespace jx {

struct AppState;
class ChartWidget;
class Prompts;
class RegisterTableView;
struct RegisterReadResult;

class RegisterWindow : public QWidget {
    Q_OBJECT
public:
    // `openMeasurement` opens a record's file at its group in the main window.
    RegisterWindow(AppState& state, Prompts& prompts, std::function<void(const StoredMeasurement&)> openMeasurement,
                   QWidget* parent = nullptr);
    ~RegisterWindow() override;

    // Reads the register again with the range and filters as they stand, on a worker thread; a read
    // still running is superseded (its tables are never shown). refreshed() tells when they are.
    void Refresh();
    // The latest read has not come back yet.
    bool IsReading() const { return reading_; }
    // The table of the tab in front (the history tab: the chosen worker's days).
    RegisterTable CurrentTable() const;
    void CopyCurrent();
    // Printer dialog, or a PDF file at `pdfPath`; false when nothing was printed.
    bool PrintCurrent(const QString& pdfPath = {});
    // The tab in front as .xlsx or .csv (by the name); a failure is shown. True when written.
    bool ExportSpreadsheet(const QString& path);
    // The measurements of row `row` of the worker days, in a dialog (its rows open their file).
    void ShowDayMeasurements(int row);

    QTabWidget* tabs = nullptr;
    RegisterTableView *daysTable = nullptr, *toolsTable = nullptr, *exceedancesTable = nullptr, *historyTable = nullptr;
    QComboBox* historyEmployee = nullptr;
    ChartWidget* historyChart = nullptr;
    QDateEdit *fromDate = nullptr, *toDate = nullptr;
    QLineEdit *employeeFilter = nullptr, *toolFilter = nullptr;
    QLabel* status = nullptr;
    QProgressBar* busy = nullptr;

signals:
    // The latest read's tables (or its failure) are shown.
    void refreshed();

private:
    RegisterFilter filter() const;
    // The register of the settings, its schema made current; throws DatabaseError with the reason.
    std::unique_ptr<Database> OpenRegister() const;
    FigureRules rules() const;
    void showRead(RegisterReadResult& result);
    void showHistory();
    void exportPdf();

    AppState& state_;
    Prompts& prompts_;
    std::function<void(const StoredMeasurement&)> open_;
    // Each read's number; a result that is not the latest's is dropped.
    int generation_ = 0;
    bool reading_ = false;
    std::shared_ptr<std::atomic<bool>> cancel_;  // the running read's
    RegisterFilter requested_;                   // the latest read's filter
    RegisterFilter shown_;                       // the filter of the tables shown
    std::vector<WorkerDay> days_;
    ChartModel chart_;
};

}  // namespace jx
