#pragma once
// The main window's print, PDF export and copy commands: File > Print, File > Export Report as
// PDF..., the toolbar's Print and Copy, the group menu's print and copy items.
#include <QObject>
#include <QString>

#include "qt_platform/qt_clipboard.h"

class QAction;

namespace jx {

struct AppState;
class Prompts;
class MainWindow;

class ReportCommands : public QObject {
    Q_OBJECT
public:
    ReportCommands(MainWindow& window, AppState& state, Prompts& prompts);

    void Print();
    // Asks for a .pdf file and writes the report that Print would print.
    void ExportPdf();
    // Writes the report to `path` without asking; false when nothing was written.
    bool ExportPdfTo(const QString& path);
    void CopyCurrentView();
    void CopyLogInformation();
    void CopyMeasurementView();
    // The chart copy of the location and octave views.
    void CopyChart();

    QAction* mnuFileExportPdf = nullptr;
    QAction* mnupopupGroupCopy = nullptr;
    QAction* mnuPopupGroupPrint = nullptr;
    QAction* mnuPopupGroupLogCopy = nullptr;
    QAction* mnuLocationCopy = nullptr;
    QAction* mnuLocationPrint = nullptr;
    QAction* mnuOctaveCopy = nullptr;
    QAction* mnuOctavePrint = nullptr;

private:
    // The picture of the window's chart that shows `chart`, null when none is on screen.
    QImage shownChartPicture(const ChartModel& chart);
    // The report's file name: the shown group's, location's or snapshot's.
    std::string reportName() const;
    MainWindow& window_;
    AppState& state_;
    Prompts& prompts_;
    QtClipboard clipboard_;
};

}  // namespace jx
