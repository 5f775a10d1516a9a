// File > "Export to Spreadsheet..." and the tree menus' export, read back by openpyxl.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTabWidget>
#include <QTest>

#include "app/edition_profile.h"
#include "platform/posix_file_system.h"
#include "support/history_fixture_folder.h"
#include "support/memory_settings_store.h"
#include "tree/tree_manager.h"
#include "ui/export_commands.h"
#include "ui/main_window.h"
#include "ui/measurement_view_widget.h"
#include "ui/tree_widget.h"
#include "shown_main_window.h"
#include "ui_test_prompts.h"

using namespace jx;

// Drives the export commands of one shown main window and reads the written workbooks back through
// openpyxl in a Python process. The setup opens the history file once, and the tests then share
// the window, the models, the prompts and the temporary folder. Qt Test runs the slots in the
// order they are declared, so each exporting test first clicks the node it needs and puts back
// what it changed. Some exports go through a menu and the save dialog, others hand the path
// straight to the export.
class ExportCommandsTest : public QObject, protected jx::test::ShownMainWindow {
    Q_OBJECT
private slots:
    void initTestCase() {
        Q_INIT_RESOURCE(resources);
        ShowWith("foundry.cd5", jx::test::WriteHistoryFile);
        // Checked on both sides of the open, so the command is shown to depend on an open file and
        // not to be enabled from the start.
        QVERIFY(!window->exports->mnuFileExportSpreadsheet->isEnabled());
        window->mnuFileOpen->trigger();
        QVERIFY(window->exports->mnuFileExportSpreadsheet->isEnabled());
    }
    // Qt Test calls this after each test function, so an unexpected box is charged to the test
    // that raised it.
    void cleanup() { jx::test::VerifyNoUnexpectedPrompts(prompts); }

    void theMenusOfferTheExportAfterPrint() {
        const auto after = [](QMenu* menu, QAction* print) {
            const QList<QAction*> items = menu->actions();
            // indexOf gives -1 for a missing action. That case, and a print action that is last in
            // its menu, yield null instead of an index outside the list.
            return items.indexOf(print) >= 0 && items.indexOf(print) < items.size() - 1 ? items[items.indexOf(print) + 1]
                                                                                         : nullptr;
        };
        QCOMPARE(after(window->mnuPopupGroup, window->mnuPopupGroupPrint), window->exports->mnuPopupGroupExport);
        QCOMPARE(after(window->mnuPopupLocation, window->mnuLocationPrint), window->exports->mnuLocationExport);
        QCOMPARE(after(window->mnuPopupOctave, window->mnuOctavePrint), window->exports->mnuOctaveExport);
        QCOMPARE(window->exports->mnuFileExportSpreadsheet->text(), QString("Export to Spreadsheet..."));
    }

    // The shown tab of the group; the extension follows the dialog's choice when the name has none.
    void theGroupMenuExportsTheShownTab() {
        ClickGroup("Brown, K");
        prompts.savePath = (dir.path() + "/brown").toStdString();
        window->exports->mnuPopupGroupExport->trigger();
        // The prompts are shared by the tests, so the answer is emptied before another save dialog
        // can pick up this path.
        prompts.savePath.clear();
        QCOMPARE(prompts.request.title, std::string("Export to Spreadsheet"));
        QCOMPARE(prompts.request.fileName, std::string("Brown, K.xlsx"));
        // A2 as the frozen cell keeps only the heading row in view. The start time must come back
        // as a time value, not as text.
        QCOMPARE(Read(dir.path() + "/brown.xlsx"),
                 QString("Brown, K A2 ['No', 'Time', 'Date', 'Duration'] (1, datetime.time(10, 0))\n"));

        window->measurementView->tabMeasurement->setCurrentIndex(3);
        const QString history = dir.path() + "/history.xlsx";
        QVERIFY(window->exports->ExportSpreadsheetTo(history));
        QVERIFY2(Read(history).startsWith("History 1 A2 ['Time', 'X (m/s²)', 'Y (m/s²)', 'Z (m/s²)'"),
                 qPrintable(Read(history)));
        // The window is shared, so the first tab is shown again for the tests that follow.
        window->measurementView->tabMeasurement->setCurrentIndex(0);
    }

    void theLocationAndOctaveMenusExportTheirViews() {
        ClickNode(LocationKey(state.workspace.folder(1).iTreeID, 1));
        const QString location = dir.path() + "/press.xlsx";
        QVERIFY(window->exports->ExportSpreadsheetTo(location));
        QVERIFY2(Read(location).startsWith("Press hall A2 ['No', 'Date', 'Time', 'Unit (um)']"), qPrintable(Read(location)));

        ClickNode(OctaveKey(state.workspace.folder(1).iTreeID, 1));
        const QString octave = dir.path() + "/octave.xlsx";
        prompts.savePath = octave.toStdString();
        window->exports->mnuOctaveExport->trigger();
        prompts.savePath.clear();
        // The snapshot number is expected as the text '1', whereas the record number on a group's
        // sheet reads back as the number 1.
        QVERIFY2(Read(octave).startsWith("Snapshot 1 A2 ['Snapshot', 'Date', 'Time', 'Type'] ('1',"), qPrintable(Read(octave)));
    }

    // A folder's node: the File menu's export writes the folder, a sheet per group, location and snapshot.
    void theFileMenuExportsTheFolderOfAFolderNode() {
        ClickNode(state.tree.tvTreeView.InTreeOrder().front()->Key);
        QVERIFY(state.view.CurrentViewKind != 20);
        const QString whole = dir.path() + "/whole.xlsx";
        QVERIFY(window->exports->ExportSpreadsheetTo(whole));
        const QString sheets = Read(whole);
        QVERIFY2(sheets.contains("Brown, K A2") && sheets.contains("Press hall A2") && sheets.contains("Snapshot 3 A2"),
                 qPrintable(sheets));
    }

    void aFailedExportIsReportedAndKeepsTheEarlierFile() {
        ClickGroup("Brown, K");
        const QString earlier = dir.path() + "/brown.csv";
        QFile file(earlier);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("earlier");
        file.close();
        const QString missing = dir.path() + "/no such folder/x.csv";
        // The folder in the path does not exist, so the system's reason ends the message. The box
        // is announced before the export that raises it.
        prompts.ExpectMsgBox("The spreadsheet could not be written: " + missing.toStdString() + ": No such file or directory",
                             "");
        QVERIFY(!window->exports->ExportSpreadsheetTo(missing));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("earlier"));
    }

private:
    // Group nodes are the ones whose key starts with "E/". If two groups share the name the last
    // one is clicked, and if none has it the key stays empty.
    void ClickGroup(const std::string& name) {
        std::string key;
        for (const TreeNode* n : state.tree.tvTreeView.InTreeOrder())
            if (n->Key.rfind("E/", 0) == 0 && n->Text == name) key = n->Key;
        ClickNode(key);
    }
    // Each sheet: its name, frozen cell, first four headings and first two cells of row 2.
    static QString Read(const QString& xlsx) {
        QProcess python;
        python.start("/usr/bin/python3",
                     {"-c",
                      "import openpyxl, sys\n"
                      "for ws in openpyxl.load_workbook(sys.argv[1]).worksheets:\n"
                      "    rows = list(ws.iter_rows(values_only=True))\n"
                      "    print(ws.title, ws.freeze_panes, list(rows[0][:4]), rows[1][:2] if len(rows) > 1 else None)\n",
                      xlsx});
        // This is also false when the interpreter cannot be started. The error output is appended
        // below, so a Python traceback shows up in the failed comparison.
        if (!python.waitForFinished()) return "python did not finish";
        return QString::fromUtf8(python.readAllStandardOutput()) + QString::fromUtf8(python.readAllStandardError());
    }
};

QTEST_MAIN(ExportCommandsTest)
#include "export_commands_test.moc"
