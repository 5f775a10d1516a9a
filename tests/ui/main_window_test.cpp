// The main window under the offscreen platform: what the models hold reaches the widgets.
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <cmath>
#include <map>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>

#include "analysis/alarm_view.h"
#include "analysis/measurement_view.h"
#include "state/app_state.h"
#include "app/edition_profile.h"
#include "app/preferences_io.h"
#include "platform/posix_file_system.h"
#include "support/memory_settings_store.h"
#include "support/view_fixture_folder.h"
#include "ui/file_open_task.h"
#include "ui/main_window.h"
#include "ui/grid_widget.h"
#include "ui/home_page.h"
#include "ui/measurement_view_widget.h"
#include "ui/tree_widget.h"
#include "ui/twips.h"
#include "shown_main_window.h"
#include "ui_test_prompts.h"

using namespace jx;

namespace {

using OpenPrompts = jx::test::UiTestPrompts;

// A window of its own, loaded from a store that holds the given "Settings" values; it asks the
// test's prompts.
struct LoadedWindow {
    // The settings go into the store before Load, since values added afterwards would not be there
    // when the window loads.
    LoadedWindow(OpenPrompts& prompts, const std::map<std::string, std::string>& settings)
        : services{store, prompts, "/opt/jentrix", files} {
        state.edition = MakeEditionContext("Jentrix");
        for (const auto& [key, value] : settings) store.values[{state.edition.AppName, "Settings", key}] = value;
        window = std::make_unique<MainWindow>(state, services);
        window->Load();
        window->RefreshMenuState();
    }
    // Null means that the key was never written, which a test can tell apart from a stored empty
    // value.
    const std::string* Stored(const std::string& section, const std::string& key) const {
        const auto it = store.values.find({state.edition.AppName, section, key});
        return it == store.values.end() ? nullptr : &it->second;
    }
    // The order of these members matters: services refers to the store and the file system, and
    // the window is built on state and services. Being last, the window is destroyed first, while
    // all it refers to still exists.
    jx::test::MemorySettingsStore store;
    AppState state;
    PosixFileSystem files;
    AppServices services;
    std::unique_ptr<MainWindow> window;
};

}  // namespace

// Most of these tests act on one window and depend on their order: the first test opens the survey
// file, and the later ones click nodes of the tree it filled. A test that changes the size, the
// toolbar or a view mode therefore puts it back. Tests that need their own stored settings, an
// empty workspace or a closing window build a LoadedWindow instead.
class MainWindowTest : public QObject, protected jx::test::ShownMainWindow {
    Q_OBJECT
private slots:
    void initTestCase() {
        Q_INIT_RESOURCE(resources);
        ShowWith("survey.cd5", jx::test::WriteSurveyFile);
    }
    void cleanup() { jx::test::VerifyNoUnexpectedPrompts(prompts); }

    void startsHomeThenOpeningEnablesTheFileCommands() {
        MainWindow& w = *window;
        QCOMPARE(w.rightPane->currentWidget(), static_cast<QWidget*>(w.LogoBox));
        QVERIFY(!w.mnuFileSave->isEnabled());
        // Acquiring and the options need no open file, so they are enabled while Save is not.
        QVERIFY(w.mnuFileAcquire->isEnabled());
        QVERIFY(w.mnuViewOptions->isEnabled());
        w.mnuFileOpen->trigger();
        QCOMPARE(prompts.request.title, std::string("Open Datafile"));
        QVERIFY2(w.windowTitle().endsWith("survey.cd5"), qPrintable(w.windowTitle()));  // names the opened file
        // The toolbar's button is checked along with the menu actions, since both have to follow
        // the same state.
        for (QAction* a : {w.mnuFileSave, w.mnuFileSaveAs, w.mnuFileClose, w.mnuFilePrint, w.ToolbarButton("Save")})
            QVERIFY2(a->isEnabled(), qPrintable(a->text()));
        QCOMPARE(w.tvTreeView->nodeCount(), state.tree.tvTreeView.Count());
        QVERIFY(w.tvTreeView->itemOf(GroupKey("Smith, J")));
        QCOMPARE(w.tvTreeView->itemOf(GroupKey("Smith, J"))->text(0), QString("Smith, J"));
    }

    void filesOfTheCommandLineOpenAfterTheWindowWithABusyBar() {
        LoadedWindow other(prompts, {});
        MainWindow& w = *other.window;
        w.show();
        auto* opening = new FileOpenTask(w, other.state, prompts, {QString::fromStdString(prompts.path)});
        // The spy is connected before Start, so the signal cannot be missed however quickly the
        // read ends.
        QSignalSpy done(opening, &FileOpenTask::finished);
        opening->Start();
        // Nothing of the file is in the program yet: the read runs beside the window.
        QCOMPARE(other.state.workspace.FolderCount(), 0);
        QVERIFY(w.statusBar()->currentMessage().startsWith("Opening "));
        QVERIFY(w.findChild<QProgressBar*>("openProgress"));
        // Waiting runs the event loop, which lets the result of the read reach this thread. It
        // gives up after ten seconds.
        QVERIFY(done.wait(10000));
        QCOMPARE(other.state.workspace.FolderCount(), 1);
        QCOMPARE(w.tvTreeView->nodeCount(), other.state.tree.tvTreeView.Count());
        QVERIFY(w.windowTitle().endsWith("survey.cd5"));
        QVERIFY(w.statusBar()->currentMessage().isEmpty());
        // Carries out pending deleteLater calls now. Without it findChild could still find a bar
        // that is only waiting to be deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w.findChild<QProgressBar*>("openProgress"));
    }

    void clickingAGroupShowsItsGridsAndSummary() {
        MainWindow& w = *window;
        Click(GroupKey("Smith, J"));
        QCOMPARE(w.rightPane->currentWidget(), static_cast<QWidget*>(w.measurementView));
        QCOMPARE(w.VisibleEditMenu(), w.mnuPopupGroup);
        QVERIFY(w.windowTitle().endsWith("survey.cd5"));

        const GridModel& model = state.view.Display.gridCalculator[0];
        GridWidget* grid = w.measurementView->gridCalculator[0];
        // Row 0 of the model holds the headings, which the widget shows in its header. Model row r
        // is therefore view row r - 1, and a model of 4 rows gives a view of 3.
        QCOMPARE(grid->model()->rowCount(), model.Rows() - 1);
        const int points = model.ColumnOf("Exposure Points");
        QCOMPARE(grid->model()->headerData(points, Qt::Horizontal).toString(), QString("Exposure Points"));
        for (int r = 1; r < model.Rows(); ++r) {
            const QModelIndex cell = grid->model()->index(r - 1, points);
            QCOMPARE(cell.data().toString(), QString::fromStdString(model.TextMatrix(r, points)));
            // The colour is dereferenced unchecked, so each data row must have a back colour in
            // the points column.
            const Rgb c = *model.CellBackColor(r, points);
            QCOMPARE(cell.data(Qt::BackgroundRole).value<QColor>(), QColor(c.r, c.g, c.b));
        }
        QCOMPARE(grid->horizontalHeader()->sectionSize(points), TwipsPx(model.ColWidth(points)));
        QCOMPARE(grid->selectionModel()->selectedIndexes().size(), points);  // row 1 up to the points

        QTabWidget* tabs = w.measurementView->tabMeasurement;
        QVERIFY(tabs->isTabVisible(0));
        QVERIFY(!tabs->isTabVisible(1));
        QVERIFY(tabs->isTabVisible(2));
        QVERIFY(!tabs->isTabVisible(4));  // no record of the survey has a time history
        QVERIFY(w.measurementView->rtfSummary->toPlainText().contains("Employee: Smith, J"));
        QTextCursor c(w.measurementView->rtfSummary->document());
        // A cursor reports the format of the character before it, so position 3 reads the third
        // character of the summary.
        c.setPosition(3);
        QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));
        QVERIFY(w.measurementView->toolPic->pixmap().isNull() == false);  // the default picture
    }

    void aWidenedCalculatorColumnKeepsItsWidthWhenTheViewIsRebuilt() {
        MainWindow& w = *window;
        Click(GroupKey("Smith, J"));
        QHeaderView* header = w.measurementView->gridCalculator[0]->horizontalHeader();
        const int wider = header->sectionSize(1) + 40;
        header->resizeSection(1, wider);
        // Resizing the section from code involves no mouse, so the release is sent by hand to end
        // the gesture as a user's drag would.
        QTest::mouseRelease(header->viewport(), Qt::LeftButton);
        // Showing another group and coming back rebuilds the grid, so the width has to come from
        // what was kept and not from the old header.
        Click(GroupKey("Plant room"));
        Click(GroupKey("Smith, J"));
        // Column widths are kept in twips and shown in pixels, so rounding on the way there and
        // back may cost a pixel.
        QVERIFY(std::abs(w.measurementView->gridCalculator[0]->horizontalHeader()->sectionSize(1) - wider) <= 1);
    }

    void clickingARowOfTheVdvCalculatorSelectsThatRecord() {
        MainWindow& w = *window;
        Click(GroupKey("Jones, A"));
        QTabWidget* tabs = w.measurementView->tabMeasurement;
        QVERIFY(tabs->isTabVisible(1));
        tabs->setCurrentIndex(1);
        GridWidget* grid = w.measurementView->gridCalculator[1];
        QCOMPARE(state.workspace.currentMeasurementIndex(), 1);
        // View row 1 is the second data row, so the current record goes from 1 to 2. The result is
        // awaited because the view is rebuilt from the event queue.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 2)).center());
        QTRY_COMPARE(state.workspace.currentMeasurementIndex(), 2);
        QVERIFY(w.measurementView->rtfSummary->toPlainText().contains("Record 2"));
    }

    void draggingDownOverRowsKeepsTheRowWhereTheDragStarted() {
        MainWindow& w = *window;
        Click(GroupKey("Smith, J"));
        GridWidget* grid = w.measurementView->gridCalculator[0];
        // Worked out anew at each call, because the view may be rebuilt between two steps of the
        // drag.
        auto centre = [&](int row) { return grid->visualRect(grid->model()->index(row, 5)).center(); };
        // Starts from record 2, so that record 1 at the end can only come from the press on row 0.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre(1));
        QTRY_COMPARE(state.workspace.currentMeasurementIndex(), 2);
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, centre(0));
        for (int row : {1, 2}) {
            // A move event names no button of its own but lists the left one as held, which makes
            // the view take it as a drag.
            QMouseEvent move(QEvent::MouseMove, centre(row), grid->viewport()->mapToGlobal(centre(row)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(grid->viewport(), &move);
            QApplication::processEvents();  // the queued view rebuild runs while the button is held
        }
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, centre(2));
        QApplication::processEvents();
        // The press was on row 0 and the release on row 2: the current record stays 1 while the
        // selected range grows to records 1 to 3.
        QCOMPARE(state.workspace.currentMeasurementIndex(), 1);
        const auto [first, last] = SelectedRecordRange(state);
        QCOMPARE(first, 1);
        QCOMPARE(last, 3);
    }

    void machineRecordShowsAlarmMarkersOverTheGradedCells() {
        MainWindow& w = *window;
        Click(GroupKey("Plant room"));
        QTabWidget* tabs = w.measurementView->tabMeasurement;
        QVERIFY(tabs->isTabVisible(6));
        tabs->setCurrentIndex(6);
        QCOMPARE(state.view.Display.SelectedTab, 6);
        for (QLabel* box : w.measurementView->rtbLegend) QVERIFY(!box->text().isEmpty());  // the legend's markers
        QCOMPARE(w.measurementView->alarmCaptionLabel->text(), QString("Machine Alarm"));
        // The loop below would also pass with no markers at all, so they are counted and the
        // number is checked after it.
        int markers = 0;
        for (const auto& list : w.measurementView->rtbMarkers)
            for (QLabel* m : list) {
                ++markers;
                QVERIFY(m->isVisible());
                QVERIFY(w.measurementView->gridAlarms->geometry().contains(m->geometry()));
            }
        QCOMPARE(markers, 4);
        QCOMPARE(w.measurementView->legendLabel[3]->text(), QString("Danger"));
        const auto& yellow = w.measurementView->rtbMarkers[1];
        QCOMPARE(int(yellow.size()), 2);  // group 1 rigid and group 2 flexible
        // cellRect is relative to the grid and the marker's geometry to the parent, so the cell is
        // shifted by the grid's position before the two are compared.
        QVERIFY(w.measurementView->gridAlarms->cellRect(1, 1).translated(w.measurementView->gridAlarms->pos())
                    .contains(yellow.front()->geometry()));
    }

    void treeMenusFollowTheClickedNodeKind() {
        MainWindow& w = *window;
        Click(KeyOfKind("I"));
        const Folder& folder = *state.workspace.currentFolder();
        QCOMPARE(w.VisibleEditMenu(), w.mnuPopupTreeTop);
        // The check marks are brought up to date when the menu is about to show. Emitting the
        // signal does that without opening a popup.
        emit w.mnuPopupTreeTop->aboutToShow();
        const char* const words[5] = {"Date", "Location", "Tool", "Record", "Employee"};
        // Exactly the entry that matches the folder's grouping may be checked: with "Employee"
        // that is k = 4, and entries 0 to 3 must be clear.
        for (int k = 0; k < 5; ++k) QCOMPARE(w.mnuGroupBy[std::size_t(k)]->isChecked(), folder.GroupBy == words[k]);

        Click(KeyOfKind("T"));
        QCOMPARE(w.VisibleEditMenu(), w.mnuPopupTreeGroup);
        QCOMPARE(w.mnuPopupTreeNewGroup->text(), QString::fromStdString("New " + folder.GroupBy));

        // A right click on the grouping node opens its menu with the folder's check mark.
        const std::string grouping = KeyOfKind("H");
        Click(grouping, Qt::RightButton);
        QCOMPARE(w.VisibleEditMenu(), w.mnuPopupGroupTop);
        QVERIFY(w.mnuPopupGroupTop->isVisible());
        // An open popup takes the mouse input, so it is hidden before the test goes on.
        w.mnuPopupGroupTop->hide();
        QCOMPARE(w.mnuViewAllModes->isChecked(), folder.bViewAllModes);
        // Copied as a value, because folder is a reference and would show the new mode after the
        // trigger.
        const bool before = folder.bViewAllModes;
        w.mnuViewAllModes->trigger();
        QCOMPARE(state.workspace.currentFolder()->bViewAllModes, !before);
        QCOMPARE(w.mnuViewAllModes->isChecked(), !before);
        // The second trigger restores the mode for the tests that follow, and shows that the
        // command works in both directions.
        w.mnuViewAllModes->trigger();
        QCOMPARE(state.workspace.currentFolder()->bViewAllModes, before);
    }

    void homeButtonReturnsToTheHomePage() {
        MainWindow& w = *window;
        w.ToolbarButton("Home")->trigger();
        QCOMPARE(w.rightPane->currentWidget(), static_cast<QWidget*>(w.LogoBox));
        // The selection is checked in the tree model and in the widget, since either could keep
        // the old node without the other.
        QVERIFY(state.tree.tvTreeView.SelectedKey().empty());
        QVERIFY(w.tvTreeView->selectedItems().isEmpty());
        QCOMPARE(w.VisibleEditMenu(), w.mnuEdit);
    }

    void windowIsNeverNarrowerThan3000Twips() {
        // Asks for far less than the minimum, so the width that results is the limit itself. At 96
        // dpi a pixel is 15 twips, which makes 3000 twips 200 pixels.
        window->resize(10, 900);
        QVERIFY(window->width() >= TwipsToPx(3000));
        window->resize(1400, 900);
    }

    void splitterStops500TwipsFromEitherEdge() {
        QSplitterHandle* handle = window->splitter->handle(1);
        const QPoint grip = handle->rect().center();
        const int tree = window->splitter->sizes().value(0);
        // 5000 pixels is more than the window's width of 1400, so each drag runs into the stop on
        // its side. The grip is relative to the handle and stays valid after the handle has moved.
        for (int dx : {5000, -5000}) {
            QTest::mousePress(handle, Qt::LeftButton, {}, grip);
            QTest::mouseMove(handle, grip + QPoint(dx, 0));
            QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(dx, 0));
            const int left = window->splitter->sizes().value(0);
            if (dx > 0) {
                // The handle has a width of its own, which belongs to neither pane and is taken
                // off as well.
                const int right = window->splitter->width() - left - window->splitter->handleWidth();
                QCOMPARE(right, TwipsToPx(500));
            } else {
                QCOMPARE(left, TwipsToPx(500));
            }
        }
        // Gives the tree its earlier width back for the tests that follow.
        window->splitter->setSizes({tree, window->splitter->width() - tree});
    }

    void statusTextStaysWhileMenusAreBrowsed() {
        window->UpdateStatusText(QString("Reading log 3 of 7"));
        // What a menu sends while the pointer moves over items that have no status tip.
        QStatusTipEvent tip(QString{});
        // QMainWindow by default shows such a tip in its status bar, so an empty one would wipe
        // the text.
        QCoreApplication::sendEvent(window.get(), &tip);
        QCOMPARE(window->StatusText(), QString("Reading log 3 of 7"));
    }

    void viewMenuTogglesTheToolbarAndItsCheckMark() {
        MainWindow& w = *window;
        const int treeTop = w.tvTreeView->mapTo(&w, QPoint(0, 0)).y();
        w.mnuViewToolbar->trigger();
        QVERIFY(w.tbToolbar->isHidden());
        // The check mark is refreshed only when the menu is about to show, so the signal is sent
        // by hand before the mark is read.
        emit w.mnuView->aboutToShow();
        QVERIFY(!w.mnuViewToolbar->isChecked());
        // The layout closes the gap through posted events, so the tree has not moved up until
        // these are processed.
        QCoreApplication::processEvents();
        QVERIFY(w.tvTreeView->mapTo(&w, QPoint(0, 0)).y() < treeTop);
        w.mnuViewToolbar->trigger();
        emit w.mnuView->aboutToShow();
        QVERIFY(w.tbToolbar->isVisible());
        QVERIFY(w.mnuViewToolbar->isChecked());
    }

    void storedSplitterPositionSurvivesTheMaximizedStart() {
        // A window always used maximized keeps the default restored width of 6000 twips.
        LoadedWindow f(prompts, {{"MainWidth", "6000"}, {"SplitterPosition", "8000"}});
        f.window->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        // Makes sure that the screen is wide enough for a splitter at 8000 twips, without which
        // the next comparison would say nothing.
        QVERIFY(f.window->width() > TwipsToPx(9000));
        QCOMPARE(f.window->splitter->sizes().value(0), TwipsToPx(8000));
        f.window->close();
        // The position passes through whole pixels, so less than one pixel of 15 twips may be
        // lost: 8000 twips are 533.3 pixels at 96 dpi, and 533 pixels are stored as 7995.
        QVERIFY(std::abs(std::stod(*f.Stored("Settings", "SplitterPosition")) - 8000) < 15);
    }

    void closingMinimizedKeepsTheStoredGeometry() {
        // MainTop is left out on purpose: its absence after closing tells untouched geometry from
        // geometry rewritten with the same numbers.
        LoadedWindow f(prompts, {{"MainLeft", "1234"}, {"MainWidth", "9000"}, {"SplitterPosition", "2500"}});
        f.window->showMinimized();
        f.window->close();
        QCOMPARE(*f.Stored("Settings", "MainLeft"), std::string("1234"));
        QCOMPARE(*f.Stored("Settings", "MainWidth"), std::string("9000"));
        QCOMPARE(*f.Stored("Settings", "SplitterPosition"), std::string("2500"));
        QVERIFY(!f.Stored("Settings", "MainTop"));
        // The version and the preferences are still written, so closing minimized skips the
        // geometry alone.
        QCOMPARE(*f.Stored("Settings", "Version"), RunningVersionText());
        QCOMPARE(*f.Stored("Preferences", "Toolbar"), std::string("True"));
        QVERIFY(f.Stored("Preferences", "GroupBy"));
    }

private:
    // Returns the first group of that name in tree order, or an empty key when there is none.
    std::string GroupKey(const std::string& name) {
        for (const TreeNode* n : state.tree.tvTreeView.InTreeOrder())
            if (n->Key.rfind("E/", 0) == 0 && n->Text == name) return n->Key;
        return "";
    }
    // The slash is part of the comparison, so a kind cannot match a longer one that begins with
    // the same letters.
    std::string KeyOfKind(const std::string& kind) {
        for (const TreeNode* n : state.tree.tvTreeView.InTreeOrder())
            if (n->Key.rfind(kind + "/", 0) == 0) return n->Key;
        return "";
    }
    void Click(const std::string& key, Qt::MouseButton button = Qt::LeftButton) { ClickNode(key, button); }
    static int TwipsPx(int twips) { return TwipsToPx(twips); }

};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
