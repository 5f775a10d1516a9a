#include "ui/report_commands.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

#include "reports/clipboard_export.h"
#include "reports/print_manager.h"
#include "qt_platform/qt_printer.h"
#include "state/app_state.h"
#include "ui/frm_main.h"

namespace jx {

ReportCommands::ReportCommands(frmMain& window, AppState& state, Prompts& prompts)
    : QObject(&window), window_(window), state_(state), prompts_(prompts) {
    QMenu* file = window.mnuFile;
    // Right after Print; a user without a printer still gets the report.
    const QList<QAction*> items = file->actions();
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
    connect(mnupopupGroupCopy, &QAction::triggered, this, &ReportCommands::CopyMeasurementView);
    connect(mnuPopupGroupPrint, &QAction::triggered, this, &ReportCommands::Print);
    connect(mnuPopupGroupLogCopy, &QAction::triggered, this, &ReportCommands::CopyLogInformation);
}

void ReportCommands::Print() {
    QtPrinter printer(&window_);
    PrintManager(state_, prompts_, printer).PrintData();
}

void ReportCommands::ExportPdf() {
    if (state_.view.CurrentViewKind != 20) return;  // the only view with a report in this version
    FileDialogRequest request;
    request.title = "Export Report as PDF";
    request.filter = "PDF Files (*.pdf)|*.pdf";
    request.initialDir = state_.prefs.DataPath;
    request.fileName = state_.gCurrentGroup ? state_.gCurrentGroup->Name + ".pdf" : "report.pdf";
    const auto chosen = prompts_.SaveFileDialog(request);
    if (!chosen || chosen->path.empty()) return;
    QString path = QString::fromStdString(chosen->path);
    if (!path.endsWith(".pdf", Qt::CaseInsensitive)) path += ".pdf";
    ExportPdfTo(path);
}

bool ReportCommands::ExportPdfTo(const QString& path) {
    QtPrinter printer(path);
    return PrintManager(state_, prompts_, printer).PrintData();
}

void ReportCommands::CopyCurrentView() { jx::CopyCurrentView(state_, prompts_, clipboard_); }

void ReportCommands::CopyLogInformation() { jx::CopyLogInformation(state_, clipboard_); }

void ReportCommands::CopyMeasurementView() {
    if (state_.view.CurrentViewKind == 20) CopyViewText(state_, prompts_, clipboard_, "SetupMeasurementDisplay");
}

}  // namespace jx
