#pragma once
// File > "Export to Spreadsheet..." and the same item of the group, location and octave menus:
// what the pane shows (or, on the home page, the whole file) as an .xlsx or .csv file.
#include <QObject>
#include <QString>

class QAction;
class QMenu;

namespace jx {

struct AppState;
class FileSystem;
class Prompts;
class MainWindow;

class ExportCommands : public QObject {
    Q_OBJECT
public:
    ExportCommands(MainWindow& window, AppState& state, Prompts& prompts, FileSystem& files);

    // Asks for a file name and writes the export there.
    void ExportSpreadsheet();
    // Writes the export to `path` without asking; false when nothing was written.
    bool ExportSpreadsheetTo(const QString& path);

    QAction* mnuFileExportSpreadsheet = nullptr;
    QAction* mnuPopupGroupExport = nullptr;
    QAction* mnuLocationExport = nullptr;
    QAction* mnuOctaveExport = nullptr;

private:
    // A new item right after `after` in `menu`.
    QAction* addAfter(QMenu* menu, QAction* after, const char* objectName);
    std::string exportName();
    MainWindow& window_;
    AppState& state_;
    Prompts& prompts_;
    FileSystem& files_;
};

}  // namespace jx
