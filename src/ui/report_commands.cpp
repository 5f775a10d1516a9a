/*
 * Connects the window's menus and toolbar to printing, PDF export and copying of the current view.
 * The constructor adds the PDF command to the File menu and wires the actions; after that each
 * command works from the view kind and models in the shared state. Printing and PDF export differ
 * in the printer they make and then go through the same PrintManager call. Copying goes through
 * one clipboard object, which is given a hook to fetch the picture of a chart on screen.
 */
#include "ui/report_commands.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

#include "analysis/location_view.h"
#include "model/location.h"
#include "model/octave.h"
#include "reports/clipboard_export.h"
#include "reports/print_manager.h"
#include "qt_platform/print_module.h"
#include "state/app_state.h"
#include "ui/chart_widget.h"
#include "ui/main_window.h"
#include "ui/history_pages.h"
#include "ui/measurement_view_widget.h"

namespace jx {

ReportCommands::ReportCommands(MainWindow& window, AppState& state, Prompts& prompts)
    : QObject(&window), window_(window), state_(state), prompts_(prompts) {
    QMenu* file = window.mnuFile;
    // Right after Print; a user without a printer still gets the report.
    const QList<QAction*> items = file->actions();
    // With Print at place 2 of 5, the new item goes in before the one at 3. If Print is last or
    // not in the menu, `before` is null and insertAction() appends at the end.
    const qsizetype at = items.indexOf(window.mnuFilePrint);
    QAction* before = at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr;
    mnuFileExportPdf = new QAction("Export Report as PDF...", &window);
    mnuFileExportPdf->setObjectName("mnuFileExportPdf");
    mnuFileExportPdf->setEnabled(false);
    file->insertAction(before, mnuFileExportPdf);

    connect(window.mnuFilePrint, &QAction::triggered, this, &ReportCommands::Print);
    connect(mnuFileExportPdf, &QAction::triggered, this, &ReportCommands::ExportPdf);
    connect(window.ToolbarButton("Print"), &QAction::triggered, this, &ReportCommands::Print);
    connect(window.ToolbarButton("Copy"), &QAction::triggered, this, &ReportCommands::CopyCurrentView);

    // The group menu's items are the window's; the commands are these.
    mnupopupGroupCopy = window.mnupopupGroupCopy;
    mnupopupGroupCopy->setShortcut(QKeySequence("Ctrl+C"));
    mnuPopupGroupPrint = window.mnuPopupGroupPrint;
    mnuPopupGroupPrint->setShortcut(QKeySequence("Ctrl+P"));
    mnuPopupGroupLogCopy = window.mnuPopupGroupLogInfoCopy;
    // The shortcuts work wherever the focus is in the window, not only while the menu is open.
    window.addAction(mnupopupGroupCopy);
    window.addAction(mnuPopupGroupPrint);
    // Ctrl+C copies whatever the pane shows; from the group menu that is the measurement view.
    connect(mnupopupGroupCopy, &QAction::triggered, this, &ReportCommands::CopyCurrentView);
    connect(mnuPopupGroupPrint, &QAction::triggered, this, &ReportCommands::Print);
    connect(mnuPopupGroupLogCopy, &QAction::triggered, this, &ReportCommands::CopyLogInformation);

    // The location menu copies its table or its chart, the octave menu its chart; both print.
    mnuLocationCopy = window.mnuLocationCopy;
    mnuLocationPrint = window.mnuLocationPrint;
    mnuOctaveCopy = window.mnuOctaveCopy;
    mnuOctavePrint = window.mnuOctavePrint;
    connect(mnuLocationCopy, &QAction::triggered, this, &ReportCommands::CopyCurrentView);
    connect(mnuOctaveCopy, &QAction::triggered, this, &ReportCommands::CopyCurrentView);
    connect(mnuLocationPrint, &QAction::triggered, this, &ReportCommands::Print);
    connect(mnuOctavePrint, &QAction::triggered, this, &ReportCommands::Print);

    // The hook holds `this`, and clipboard_ is a member of the same object.
    clipboard_.chartPicture = [this](const ChartModel& chart) { return shownChartPicture(chart); };
}

// Finds the widget by the address of the model, not by its contents, so a copy of a chart matches
// none of the three and gives a null image.
QImage ReportCommands::shownChartPicture(const ChartModel& chart) {
    ChartWidget* widget = nullptr;
    if (&chart == &state_.view.Chart1) widget = window_.Chart1;
    else if (&chart == &state_.view.Display.chartHistory) widget = window_.measurementView()->historyGraph->chartHistory;
    else if (&chart == &state_.view.Display.chartTrend) widget = window_.measurementView()->chartTrend;
    // A chart never shown lays itself out tiny: the clipboard then draws its own picture.
    if (!widget || !widget->isVisible()) return {};
    widget->refresh();
    return widget->picture();
}

// Suggests a file name from what is in view: the location for kinds 1 and 10, the octave for 2 and
// 3, the group for 20. When nothing of that sort is current, or for another kind, it falls through
// to "report".
std::string ReportCommands::reportName() const {
    const int kind = state_.view.CurrentViewKind;
    if ((kind == 1 || kind == 10)) {
        if (const Location* location = CurrentLocation(state_)) return location->Name;
    } else if ((kind == 2 || kind == 3) && state_.workspace.currentOctave()) {
        return state_.workspace.currentOctave()->Name;
    } else if (kind == 20 && state_.workspace.currentGroup()) {
        return state_.workspace.currentGroup()->Name;
    }
    return "report";
}

void ReportCommands::Print() {
    std::string error;
    // The printer is made anew for each command and released when the command returns.
    const std::unique_ptr<Printer> printer = MakeDialogPrinter(&window_, &error);
    if (!printer) {
        prompts_.MsgBox(error, MsgOkOnly | MsgCritical, "");
        return;
    }
    PrintManager(state_, prompts_, *printer).PrintData();
}

void ReportCommands::ExportPdf() {
    const int kind = state_.view.CurrentViewKind;
    // The same five kinds that reportName() has a name for; in another view the command does
    // nothing, not even open the dialog.
    if (kind != 20 && kind != 10 && kind != 1 && kind != 2 && kind != 3) return;
    FileDialogRequest request;
    request.title = "Export Report as PDF";
    request.filter = "PDF Files (*.pdf)|*.pdf";
    request.initialDir = state_.prefs.DataPath;
    request.fileName = reportName() + ".pdf";
    const auto chosen = prompts_.SaveFileDialog(request);
    // No choice or an empty path ends the command without a message.
    if (!chosen || chosen->path.empty()) return;
    QString path = QString::fromStdString(chosen->path);
    // The ending is compared without regard to case: Site.PDF is kept, Site becomes Site.pdf.
    if (!path.endsWith(".pdf", Qt::CaseInsensitive)) path += ".pdf";
    ExportPdfTo(path);
}

// Writes the report to a path already decided, with no file dialog. Returns false after a message
// if the printer cannot be made, otherwise what PrintData() reports.
bool ReportCommands::ExportPdfTo(const QString& path) {
    std::string error;
    const std::unique_ptr<Printer> printer = MakePdfPrinter(path, &error);
    if (!printer) {
        prompts_.MsgBox(error, MsgOkOnly | MsgCritical, "");
        return false;
    }
    return PrintManager(state_, prompts_, *printer).PrintData();
}

// The jx:: is needed: inside the class the plain name finds this method, which hides the free
// function of the same name.
void ReportCommands::CopyCurrentView() { jx::CopyCurrentView(state_, prompts_, clipboard_); }

void ReportCommands::CopyLogInformation() { jx::CopyLogInformation(state_, clipboard_); }

void ReportCommands::CopyMeasurementView() {
    // Does nothing outside kind 20, unlike CopyCurrentView(), which leaves the choice to the
    // function it calls.
    if (state_.view.CurrentViewKind == 20) CopyViewText(state_, prompts_, clipboard_, "SetupMeasurementDisplay");
}

// Takes Chart1 whatever the current view kind is.
void ReportCommands::CopyChart() { jx::CopyChart(state_.view.Chart1, clipboard_, prompts_); }

}  // namespace jx
