/*
 * Adds the spreadsheet export to the File menu and to three popup menus, and writes the current
 * view to a file. All four items lead to ExportSpreadsheet, which suggests a name, asks for a path
 * and passes it to ExportSpreadsheetTo; calling the latter directly skips the dialog. The window's
 * menus and print items must exist before the constructor runs, since the new items are placed
 * relative to them.
 */
#include "ui/export_commands.h"

#include <QAction>
#include <QMenu>

#include "analysis/location_view.h"
#include "export/spreadsheet_export.h"
#include "export/spreadsheet_file.h"
#include "model/location.h"
#include "model/octave.h"
#include "state/app_state.h"
#include "ui/main_window.h"

namespace jx {

ExportCommands::ExportCommands(MainWindow& window, AppState& state, Prompts& prompts, FileSystem& files)
    : QObject(&window), window_(window), state_(state), prompts_(prompts), files_(files) {
    const QList<QAction*> items = window.mnuFile->actions();
    // The anchor is whatever follows Print at this moment, so the PDF item must already be in the
    // menu for the order to come out right.
    const qsizetype at = items.indexOf(window.mnuFilePrint);
    // After Print and Export Report as PDF.
    QAction* after = at >= 0 && at + 1 < items.size() ? items[at + 1] : window.mnuFilePrint;
    mnuFileExportSpreadsheet = addAfter(window.mnuFile, after, "mnuFileExportSpreadsheet");
    // Only the File item starts disabled; the popup items start enabled.
    mnuFileExportSpreadsheet->setEnabled(false);
    mnuPopupGroupExport = addAfter(window.mnuPopupGroup, window.mnuPopupGroupPrint, "mnuPopupGroupExport");
    mnuLocationExport = addAfter(window.mnuPopupLocation, window.mnuLocationPrint, "mnuLocationExport");
    mnuOctaveExport = addAfter(window.mnuPopupOctave, window.mnuOctavePrint, "mnuOctaveExport");
    for (QAction* a : {mnuFileExportSpreadsheet, mnuPopupGroupExport, mnuLocationExport, mnuOctaveExport})
        connect(a, &QAction::triggered, this, &ExportCommands::ExportSpreadsheet);
}

QAction* ExportCommands::addAfter(QMenu* menu, QAction* after, const char* objectName) {
    auto* action = new QAction("Export to Spreadsheet...", &window_);
    action->setObjectName(objectName);
    const QList<QAction*> items = menu->actions();
    const qsizetype at = items.indexOf(after);
    // Qt inserts before a given item, hence the one following the anchor. nullptr appends, which
    // covers an anchor that is last or not in this menu.
    menu->insertAction(at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr, action);
    return action;
}

// Picks the suggested name by view kind: an octave named "A" in kind 2 gives "Snapshot A". Kinds
// 2, 3 and 20 without a current object fall back to the folder's name, but kinds 1 and 10 without
// a location go straight to "export".
std::string ExportCommands::exportName() {
    const int kind = state_.view.CurrentViewKind;
    if (kind == 1 || kind == 10) {
        if (const Location* location = CurrentLocation(state_)) return location->Name;
    } else if ((kind == 2 || kind == 3) && state_.workspace.currentOctave()) {
        return "Snapshot " + state_.workspace.currentOctave()->Name;
    } else if (kind == 20 && state_.workspace.currentGroup()) {
        return state_.workspace.currentGroup()->Name;
    } else if (const Folder* folder = state_.workspace.currentFolder()) {
        return folder->Name;
    }
    return "export";
}

void ExportCommands::ExportSpreadsheet() {
    if (!state_.workspace.currentFolder()) return;
    FileDialogRequest request;
    request.title = "Export to Spreadsheet";
    request.filter = "Excel Workbook (*.xlsx)|*.xlsx|CSV (*.csv)|*.csv";
    request.initialDir = state_.prefs.DataPath;
    std::string name = exportName();
    // A slash in a name would read as a directory separator: "A/B" becomes "A_B".
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    request.fileName = name + ".xlsx";
    const auto chosen = prompts_.SaveFileDialog(request);
    if (!chosen || chosen->path.empty()) return;
    std::string path = chosen->path;
    // A path with no recognised format takes its extension from the chosen filter. The index
    // counts from 1, so "report" with filter 2 becomes "report.csv".
    if (SpreadsheetFormatOf(path) == SpreadsheetFormat::None) path += chosen->filterIndex == 2 ? ".csv" : ".xlsx";
    ExportSpreadsheetTo(QString::fromStdString(path));
}

bool ExportCommands::ExportSpreadsheetTo(const QString& path) {
    return ExportCurrentView(state_, prompts_, files_, path.toStdString());
}

}  // namespace jx
