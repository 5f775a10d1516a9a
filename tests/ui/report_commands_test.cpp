// Printing, PDF export and copies from the main window under the offscreen platform.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "app/edition_profile.h"
#include "platform/posix_file_system.h"
#include "state/app_state.h"
#include "support/memory_settings_store.h"
#include "support/view_fixture_folder.h"
#include "ui/main_window.h"
#include "ui/measurement_view_widget.h"
#include "ui/report_commands.h"
#include "ui/tree_widget.h"
#include "shown_main_window.h"
#include "ui_test_prompts.h"

using namespace jx;

// One window serves all the tests, with the file opened once in initTestCase. Each test therefore
// clicks the group it needs first and puts back the tab or prompt answer it changed.
class ReportCommandsTest : public QObject, protected jx::test::ShownMainWindow {
    Q_OBJECT
private slots:
    void initTestCase() {
        Q_INIT_RESOURCE(resources);
        ShowWith("survey.cd5", jx::test::WriteSurveyFile);
        // Checked on both sides of File > Open, since the action must follow whether a file is
        // open.
        QVERIFY(!window->reports->mnuFileExportPdf->isEnabled());
        window->mnuFileOpen->trigger();
        QVERIFY(window->reports->mnuFileExportPdf->isEnabled());
        QVERIFY(window->ToolbarButton("Copy")->isEnabled());
    }
    // Runs after each test, so an unexpected message box is charged to the test that caused it.
    void cleanup() { jx::test::VerifyNoUnexpectedPrompts(prompts); }

    void copyFromTheGroupMenuAndTheToolbar() {
        Click("Smith, J");
        // Emptied first, so that the text read below can only come from this copy.
        QGuiApplication::clipboard()->clear();
        window->reports->mnupopupGroupCopy->trigger();
        const QString text = QGuiApplication::clipboard()->text();
        QVERIFY2(text.startsWith("Smith, J\r\nNo\t"), qPrintable(text));
        // An empty line separates the heading from the first record's row.
        QVERIFY(text.contains("\r\n\r\n1\t"));

        // The Cumulative Data tab copies its grid.
        window->measurementView->tabMeasurement->setCurrentIndex(2);
        // The tab in front is mirrored in the state.
        QCOMPARE(state.view.Display.SelectedTab, 2);
        QGuiApplication::clipboard()->clear();
        window->ToolbarButton("Copy")->trigger();
        // A tab right before the line end is a row whose last cell is empty, which the grid copies
        // rather than drops.
        QVERIFY2(QGuiApplication::clipboard()->text().contains("\t\r\n"), qPrintable(QGuiApplication::clipboard()->text()));
        // Back to the first tab, because the window is shared with the tests that follow.
        window->measurementView->tabMeasurement->setCurrentIndex(0);
    }

    void logInformationCopyPutsTextAndPicture() {
        Click("Smith, J");
        QGuiApplication::clipboard()->clear();
        window->reports->mnuPopupGroupLogCopy->trigger();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        QVERIFY(data->text().contains("Log Information:"));
        QVERIFY(data->text().contains("\r\n"));
        // The tool's picture when the record has one; the window's placeholder is never copied.
        QCOMPARE(data->hasImage(), !state.view.Display.ToolPicturePath.empty());
    }

    void exportWritesTheReportAndKeepsTheClipboard() {
        Click("Smith, J");
        // A marker text: building the report must not go through the user's clipboard.
        QGuiApplication::clipboard()->setText("kept");
        const QString pdf = dir.path() + "/smith.pdf";
        prompts.savePath = (dir.path() + "/smith").toStdString();  // ".pdf" is added
        window->reports->mnuFileExportPdf->trigger();
        // Cleared at once, so that a later save prompt does not get this path as its answer.
        prompts.savePath.clear();
        QCOMPARE(prompts.request.title, std::string("Export Report as PDF"));
        QVERIFY(QFile::exists(pdf));
        // No partial file may be left beside the finished report.
        QVERIFY(!QFile::exists(pdf + ".partial"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("kept"));

        QProcess text;
        text.start("pdftotext", {pdf, "-"});
        QVERIFY(text.waitForFinished());
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(out.contains("Calculator - HARM Data") && out.contains("Smith, J") && out.contains("Page 1"),
                 qPrintable(out));
    }

    void aFailedExportIsReportedAndWritesNothing() {
        Click("Smith, J");
        // The folder does not exist, so the file cannot be created. Calling ExportPdfTo directly
        // passes over the save prompt and gives access to the result, which is false on failure.
        const QString missing = dir.path() + "/no such folder/x.pdf";
        prompts.ExpectMsgBox("The report could not be printed: cannot write " + missing.toStdString(), "");
        QVERIFY(!window->reports->ExportPdfTo(missing));
        QVERIFY(!QFile::exists(missing));
    }

    void cancellingThePrinterDialogPrintsNothing() {
        Click("Smith, J");
        QGuiApplication::clipboard()->setText("kept");
        bool seen = false;
        // Has to be set before the trigger, which blocks in the dialog's own event loop until the
        // dialog closes; the timer fires inside that loop. Capturing by reference works because
        // the locals are still alive while the trigger waits.
        QTimer::singleShot(200, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QPrintDialog*>(w)) {
                    seen = true;
                    QVERIFY(!dialog->testOption(QAbstractPrintDialog::PrintToFile));
                    QVERIFY(!dialog->testOption(QAbstractPrintDialog::PrintSelection));
                    QCOMPARE(dialog->printer()->pageLayout().orientation(), QPageLayout::Landscape);
                    // Ends the dialog's event loop and so lets the trigger return.
                    dialog->reject();
                }
        });
        window->reports->mnuPopupGroupPrint->trigger();
        // Without this the test would also pass if no printer dialog had appeared.
        QVERIFY(seen);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("kept"));
    }

private:
    // Looks for the text only among nodes whose key begins with "E/", since other kinds of node
    // may carry the same text. If several match, the last in tree order is clicked.
    void Click(const std::string& name) {
        std::string key;
        for (const TreeNode* n : state.tree.tvTreeView.InTreeOrder())
            if (n->Key.rfind("E/", 0) == 0 && n->Text == name) key = n->Key;
        ClickNode(key);
    }

};

QTEST_MAIN(ReportCommandsTest)
#include "report_commands_test.moc"
