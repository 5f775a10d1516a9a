// What a new user meets in the main window: the tool picture beside the log information at several
// window sizes, one message per failing field, the keyboard, the port table of each download, input
// box widths and the home page's highlight.
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QInputDialog>

#include "app/edition_profile.h"
#include "qt_platform/qt_prompts.h"
#include <functional>

#include "state/app_state.h"
#include "support/memory_settings_store.h"
#include "support/view_fixture_folder.h"
#include "ui/download_command.h"
#include "platform/posix_file_system.h"
#include "ui/main_window.h"
#include "ui/grid_widget.h"
#include "ui/home_page.h"
#include "ui/measurement_view_widget.h"
#include "ui/picture_widget.h"
#include "ui/tree_widget.h"
#include "ui/twips.h"

using namespace jx;

namespace {

// Records every message box; the open dialog answers `path`.
class RecordingPrompts : public Prompts {
public:
    // The text is recorded before onBox runs, so the callback already finds the box in the list.
    // Each box is answered with OK at once and nothing blocks.
    int MsgBox(const std::string& p, int, const std::string&) override {
        shown.push_back(p);
        if (onBox) onBox();
        return AnswerOk;
    }
    std::function<void()> onBox;  // runs while a box is "open"
    // An empty result stands for a cancelled dialog, here and for the save dialog.
    std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&) override { return {}; }
    std::optional<FileDialogResult> OpenFileDialog(const FileDialogRequest&) override {
        // An empty path makes the open dialog count as cancelled.
        if (path.empty()) return std::nullopt;
        return FileDialogResult{path, 1};
    }
    std::optional<FileDialogResult> SaveFileDialog(const FileDialogRequest&) override { return {}; }
    void Beep() override {}
    std::string path;
    std::vector<std::string> shown;
};

// A main window of its own with one data file opened.
struct OpenWindow {
    // The settings are stored before Load, and the dialog's answer is set before Open is
    // triggered. With an empty file name nothing is opened and the window stays on its home page.
    explicit OpenWindow(const std::string& file, const std::map<std::string, std::string>& settings = {}) {
        state.edition = MakeEditionContext("Jentrix");
        for (const auto& [key, value] : settings) store.values[{state.edition.AppName, "Settings", key}] = value;
        window = std::make_unique<MainWindow>(state, services);
        window->Load();
        window->RefreshMenuState();
        window->resize(1400, 900);
        window->show();
        prompts.path = file;
        if (!file.empty()) window->mnuFileOpen->trigger();
    }
    // An empty text accepts any node of the kind, so the first one in tree order is returned. No
    // match gives an empty key.
    std::string KeyOf(const std::string& kind, const std::string& text = "") const {
        for (const TreeNode* n : state.tree.tvTreeView.InTreeOrder())
            if (n->Key.rfind(kind + "/", 0) == 0 && (text.empty() || n->Text == text)) return n->Key;
        return "";
    }
    // Clicks the node as a user would and tells whether the workspace now has it as its current
    // node. An unknown key gives false without a click.
    bool Click(const std::string& key) {
        TreeWidget* tree = window->tvTreeView;
        QTreeWidgetItem* item = tree->itemOf(key);
        if (!item) return false;
        // An item outside the visible part has its rectangle outside the viewport, where a click
        // would miss it.
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        return state.workspace.currentNodeKey() == key;
    }
    // services refers to the members above it and the window to services, so the window comes last
    // and is destroyed first.
    jx::test::MemorySettingsStore store;
    RecordingPrompts prompts;
    AppState state;
    PosixFileSystem files;
    AppServices services{store, prompts, "/opt/jentrix", files};
    std::unique_ptr<MainWindow> window;
};

// Keeps only the boxes about a field that could not be shown, so other messages do not disturb the
// counts.
QStringList CellFailures(const RecordingPrompts& prompts) {
    QStringList out;
    for (const auto& m : prompts.shown)
        if (m.rfind("Error. Error Occured displaying field", 0) == 0) out << QString::fromStdString(m);
    return out;
}

// Gives the widget's rectangle in the ancestor's coordinates, so that widgets with different
// parents can be compared. The ancestor must really be a parent of w, directly or further up, as
// mapTo requires.
QRect In(QWidget* w, QWidget* ancestor) { return QRect(w->mapTo(ancestor, QPoint(0, 0)), w->size()); }

}  // namespace

// Each test that needs a main window builds its own OpenWindow, so no selection, setting or
// recorded box passes from one to the next. What they share is the survey file, written once
// before the first test.
class MainWindowUsabilityTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        Q_INIT_RESOURCE(resources);
        QVERIFY(dir.isValid());
        survey = (dir.path() + "/survey.cd5").toStdString();
        jx::test::WriteSurveyFile(survey);
    }

    // Qt Test runs the function of the same name once for each row here. The smallest size leaves
    // the least room for text, picture and bars together.
    void toolPictureLeavesTheScrollBarsAndTheTextAlone_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1600x1000") << QSize(1600, 1000);
        QTest::newRow("900x600") << QSize(900, 600);
        QTest::newRow("640x420") << QSize(640, 420);
    }
    void toolPictureLeavesTheScrollBarsAndTheTextAlone() {
        QFETCH(QSize, size);
        OpenWindow f(survey);
        f.window->resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QVERIFY(f.Click(f.KeyOf("E", "Smith, J")));
        // The click changes the page, and the new layout has to settle before geometry is read.
        QApplication::processEvents();
        MeasurementViewWidget* view = f.window->measurementView;
        QWidget* frame = view->frameRTB;
        QTextEdit* text = view->rtfSummary;
        // The geometry is relative to the picture's parent, so the other rectangles are mapped
        // into the frame before they are compared with it.
        const QRect picture = view->toolPic->geometry();
        QVERIFY(view->toolPic->isVisible());
        QVERIFY(frame->rect().contains(picture));
        for (QScrollBar* bar : {text->verticalScrollBar(), text->horizontalScrollBar()}) {
            // Shown or not: showing one must not put it under the picture.
            const int extent = text->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, text);
            if (bar->isVisible()) QVERIFY2(!In(bar, frame).intersects(picture), qPrintable(bar->objectName()));
            // right() is the last column the picture covers. In a frame 600 pixels wide with a bar
            // of 16, it may be 583 at most, which leaves columns 584 to 599 for the bar.
            if (bar->orientation() == Qt::Vertical) QVERIFY(picture.right() < frame->width() - extent);
            else QVERIFY(picture.bottom() < frame->height() - extent);
        }
        // No text is drawn under the picture, however the text is scrolled.
        QVERIFY(In(text->viewport(), frame).right() < picture.left());
        // The text scrolls instead: the widest line can be brought out from under the picture.
        const int widest = static_cast<int>(text->document()->idealWidth());
        if (widest > text->viewport()->width()) QVERIFY(text->horizontalScrollBar()->maximum() > 0);
        // The picture is where the rule puts it whenever the bars leave it room.
        QVERIFY(picture.left() <= frame->width() - TwipsToPx(2400));
        // These are upper limits and not exact places, since room for a bar may push the picture
        // further left or up. 2400 by 1800 twips from the corner, less the size of 2300 by 1700,
        // leaves a margin of 100 each way.
        QVERIFY(picture.top() <= frame->height() - TwipsToPx(1800));
        QCOMPARE(picture.size(), QSize(TwipsToPx(2300), TwipsToPx(1700)));
        QCOMPARE(f.prompts.shown.size(), std::size_t(0));
    }

    void aFailingFieldIsReportedOncePerClick() {
        // The fixture's first group has figures whose exposure points cannot be shown, in every record.
        OpenWindow f(std::string(JENTRIX_TEST_DATA) + "/sample.cd5");
        const std::string group = f.KeyOf("E", "Employee");
        QVERIFY(!group.empty());
        QVERIFY(f.Click(group));
        // Comparing the whole list checks the number as well as the text: several records fail on
        // this field, yet one box is expected.
        QCOMPARE(CellFailures(f.prompts), QStringList{"Error. Error Occured displaying field Exposure Points"});
        QVERIFY(f.Click(f.KeyOf("E", "Smith, J")));
        // Drops what the first clicks recorded, so the count below belongs to the last click
        // alone.
        f.prompts.shown.clear();
        QVERIFY(f.Click(group));
        // The message must come again on a new click: repeats are held back within one click, not
        // for the life of the window.
        QCOMPARE(CellFailures(f.prompts).size(), 1);
    }

    // A right-click whose redisplay raises boxes: the box takes the button's release, as a modal box
    // does, and the group menu still opens after it, on the first click and on the second.
    void groupMenuOpensAfterTheBoxesOfItsClick() {
        OpenWindow f(std::string(JENTRIX_TEST_DATA) + "/sample.cd5");
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        const std::string group = f.KeyOf("E", "Employee");
        // Stands in for the modal box. It has to be a real, exposed window so that the button's
        // release can be delivered to it instead of the tree.
        QWidget box;
        box.resize(200, 100);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        f.prompts.onBox = [&] { QTest::mouseRelease(&box, Qt::RightButton, {}, QPoint(10, 10)); };
        TreeWidget* tree = f.window->tvTreeView;
        QMenu* menu = f.window->mnuPopupGroup;
        QTreeWidgetItem* item = tree->itemOf(group);
        tree->scrollToItem(item);
        for (int click = 0; click < 2; ++click) {
            f.prompts.shown.clear();
            // Only the press is sent to the tree, because the release goes to the box while the
            // press is still being handled.
            QTest::mousePress(tree->viewport(), Qt::RightButton, {}, tree->visualItemRect(item).center());
            // Shows that a box really came up during the press. Without one, the menu's opening
            // would prove nothing about this case.
            QVERIFY(!f.prompts.shown.empty());
            QTRY_VERIFY(menu->isVisible());
            menu->hide();
        }
        // The callback refers to the local box, so it is removed before that widget goes away.
        f.prompts.onBox = nullptr;
        box.close();
    }

    void altEOpensTheEditMenuThatIsShown() {
        OpenWindow f(survey);
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QVERIFY(f.Click(f.KeyOf("I")));
        QMenu* shown = f.window->VisibleEditMenu();
        QCOMPARE(shown, f.window->mnuPopupTreeTop);
        // More than one title with the same mnemonic would make Alt+E ambiguous, so the title must
        // occur exactly once in the menu bar.
        int titled = 0;
        for (QAction* a : f.window->menuBar()->actions())
            if (a->text() == "&Edit") ++titled;
        QCOMPARE(titled, 1);
        QTest::keyClick(f.window.get(), Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(shown->isVisible());
        shown->hide();
    }

    void ctrlTabAndCtrlPageKeysWalkTheVisibleTabs() {
        OpenWindow f(survey);
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QVERIFY(f.Click(f.KeyOf("E", "Jones, A")));
        QTabWidget* tabs = f.window->measurementView->tabMeasurement;
        QList<int> visible;
        for (int t = 0; t < tabs->count(); ++t)
            if (tabs->isTabVisible(t)) visible << t;
        QCOMPARE(visible, (QList<int>{0, 1, 2}));  // Calculator, VDV Calculator, Cumulative Data
        // The walk starts inside a page, which shows that the keys work from the grid and not just
        // from the tab strip.
        f.window->measurementView->gridCalculator[0]->setFocus();
        struct Step {
            Qt::Key key;
            Qt::KeyboardModifiers mods;
            int tab;
        };
        // With tabs 0, 1 and 2 visible the walk goes from 0 to 1, 2, 0, 2 and 1, so it wraps round
        // in both directions. Qt reports Tab with Shift as Key_Backtab.
        const Step steps[] = {{Qt::Key_Tab, Qt::ControlModifier, 1},
                              {Qt::Key_PageDown, Qt::ControlModifier, 2},
                              {Qt::Key_Tab, Qt::ControlModifier, 0},  // round again
                              {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
                              {Qt::Key_PageUp, Qt::ControlModifier, 1}};
        for (const Step& s : steps) {
            // The focus is looked up at each step, since changing the page can move it to another
            // widget.
            QTest::keyClick(QApplication::focusWidget(), s.key, s.mods);
            QCOMPARE(tabs->currentIndex(), s.tab);
            // The view model must follow the widget, or the two would disagree about which tab is
            // shown.
            QCOMPARE(f.state.view.Display.SelectedTab, s.tab);
        }
    }

    void tabReachesTheTabStrip() {
        OpenWindow f(survey);
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QVERIFY(f.Click(f.KeyOf("E", "Smith, J")));
        f.window->tvTreeView->setFocus();
        QTabBar* strip = f.window->measurementView->tabMeasurement->tabBar();
        bool reached = false;
        // The limit of 30 ends the loop if the strip is not in the focus chain, and the check
        // after it then fails.
        for (int k = 0; k < 30 && !reached; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached = QApplication::focusWidget() == strip;
        }
        QVERIFY(reached);
        // From the strip the arrows choose the tab.
        QTest::keyClick(strip, Qt::Key_Right);
        QCOMPARE(f.window->measurementView->tabMeasurement->currentIndex(), 2);  // VDV Calculator is hidden
    }

    void everyDownloadReadsThePortTableAgain() {
        OpenWindow f("", {{"SerialPorts", "/nonexistent/jx-a"}});
        // The port does not exist, so the download ends with a single message and needs no meter.
        f.window->mnuFileAcquire->trigger();
        QCOMPARE(f.window->download().portTable(), PortTable{"/nonexistent/jx-a"});
        QCOMPARE(f.prompts.shown.size(), std::size_t(1));  // no meter found
        // Written straight to the store while the window is open, so only a fresh read can bring
        // it in. The semicolon separates two ports, which must appear in the table in this order.
        f.store.SaveSetting(f.state.edition.AppName, "Settings", "SerialPorts", "/nonexistent/jx-b;/nonexistent/jx-c");
        f.window->mnuFileAcquire->trigger();
        QCOMPARE(f.window->download().portTable(), (PortTable{"/nonexistent/jx-b", "/nonexistent/jx-c"}));
        // The firmware update's scan reads it too.
        f.store.SaveSetting(f.state.edition.AppName, "Settings", "SerialPorts", "/nonexistent/jx-d");
        f.window->mnuHelpUpdateFirmware->trigger();
        QCOMPARE(f.window->download().portTable(), PortTable{"/nonexistent/jx-d"});
    }

    void inputBoxesAreWideEnoughForTheirTitles() {
        QWidget owner;
        QtPrompts prompts([&] { return &owner; }, [] { return std::string("Jentrix"); });
        const char* const titles[] = {"Rename folder name", "Rename Group",
                                      "New Group: enter a name for the group of measurements"};
        for (const char* title : titles) {
            // Filled in by the timer's callback while the box is open, and read after InputBox has
            // returned.
            int width = 0, needed = 0;
            // InputBox blocks until its box is closed. The timer is set beforehand and fires in
            // the box's own event loop, where the box can be measured.
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
                QVERIFY(box);
                // The title is measured in bold, which takes more room than the box's plain font.
                QFont bold = box->font();
                bold.setBold(true);
                needed = QFontMetrics(bold).horizontalAdvance(QString(title));
                width = box->width();
                // Closes the box as a cancel, which ends InputBox and gives the empty result
                // expected below.
                box->reject();
            });
            QVERIFY(!prompts.InputBox("Enter a new name.", title, "x"));
            QVERIFY2(width >= needed + 100, qPrintable(QString("%1: %2 < %3 + 100").arg(title).arg(width).arg(needed)));  // the title and the window's buttons
            // A lower limit that does not depend on the title, so short titles get a usable box as
            // well.
            QVERIFY(width >= 360);
        }
    }

    void aValueWiderThanItsCellEndsInAnEllipsis() {
        // The using declarations make the constructors and the protected initStyleOption public,
        // so the test can call the delegate's own code without painting.
        struct Probe : GridCellDelegate {
            using GridCellDelegate::GridCellDelegate;
            using GridCellDelegate::initStyleOption;
        };
        GridModel model;
        model.SetFormatString("^Exp|^X");
        // One heading row and one data row: model row 1 is row 0 in the view, which is the row
        // asked for below.
        model.SetRows(2);
        model.FixedRows = 1;
        // 500 twips are about 33 pixels at 96 dpi, narrow enough for the long number to overflow.
        model.SetColWidth(0, 500);
        model.SetColWidth(1, 500);
        model.SetTextMatrix(1, 0, "08:00");        // fits the cell, not its inner margins
        model.SetTextMatrix(1, 1, "234567890.5");  // wider than the cell
        GridWidget grid(0);
        // The grid is given the model's address, so the model is declared first and outlives it.
        grid.setGrid(&model);
        grid.show();
        // The probe is a separate object, so this confirms that the grid draws with the same
        // delegate class.
        QVERIFY(dynamic_cast<GridCellDelegate*>(grid.itemDelegate()));
        Probe probe;
        for (int col : {0, 1}) {
            // A view would normally fill this in. The rectangle and the font metrics supply the
            // two widths to compare: the cell's and the text's.
            QStyleOptionViewItem option;
            option.initFrom(&grid);
            option.rect = grid.visualRect(grid.model()->index(0, col));
            option.fontMetrics = QFontMetrics(grid.font());
            probe.initStyleOption(&option, grid.model()->index(0, col));
            // Column 0 must show its text whole even though the margins are tight, and column 1
            // must be cut at its right end.
            QCOMPARE(option.textElideMode, col == 0 ? Qt::ElideNone : Qt::ElideRight);
        }
    }

    void homePageHighlightEndsWhenThePointerLeavesThePage() {
        OpenWindow f("");
        HomePage* home = f.window->LogoBox;
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        PictureWidget* open = home->normal("imgOpenFile");
        // The highlight is a second picture, the twin, which is shown while the pointer is over
        // the normal one.
        QTest::mouseMove(open, open->rect().center());
        QTRY_VERIFY(home->twin("imgOpenFile")->isVisible());
        // Straight onto the tree: the page hears no move over its empty area, only that the pointer left.
        QTest::mouseMove(f.window->tvTreeView->viewport(), QPoint(5, 5));
        QTRY_VERIFY(!home->twin("imgOpenFile")->isVisible());
    }

private:
    // The folder is deleted together with the test object, so the survey file is there for every
    // test.
    QTemporaryDir dir;
    std::string survey;
};

QTEST_MAIN(MainWindowUsabilityTest)
#include "main_window_usability_test.moc"
