// Charts and the history, location and octave views under the offscreen platform: what the chart
// models hold reaches Qt Charts, and the history table pages with its scroll bar.
#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTimer>
#include <QScatterSeries>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <QWheelEvent>

#include "app/edition_profile.h"
#include "files/data_file_io.h"
#include "platform/posix_file_system.h"
#include "support/history_fixture_folder.h"
#include "support/memory_settings_store.h"
#include "tree/tree_manager.h"
#include "ui/chart_3d.h"
#include "ui/chart_widget.h"
#include "ui/main_window.h"
#include "ui/grid_widget.h"
#include "ui/history_pages.h"
#include "ui/measurement_view_widget.h"
#include "ui/report_commands.h"
#include "ui/tree_widget.h"
#include "ui/twips.h"
#include "shown_main_window.h"
#include "ui_test_prompts.h"

using namespace jx;

namespace {

// Keeps the line series in chart order and skips bar and scatter series, so a size check also
// proves that the data was drawn as lines.
QList<QLineSeries*> Lines(QChart* chart) {
    QList<QLineSeries*> lines;
    for (QAbstractSeries* s : chart->series())
        if (auto* l = qobject_cast<QLineSeries*>(s)) lines.append(l);
    return lines;
}

// Gives an empty title when the chart has no axis in that direction, so a missing axis shows up as
// a failed comparison instead of a crash.
QString AxisTitle(QChart* chart, Qt::Orientation o) {
    const auto axes = chart->axes(o);
    return axes.isEmpty() ? QString() : axes.first()->titleText();
}

// Builds a four-series model with one value per row. Values repeat from 0 to 6, with 100 added at
// row rows / 3: for 150 rows, row 50 holds 50 % 7 + 100 = 101. The three axis series leave their
// colour unset, while the vector sum has a fixed orange that tests can look for.
ChartModel HistoryModel(int rows) {
    ChartModel m;
    // The chart draws this as a pen 3.0 wide, as lineChartFollowsTheModel checks, so the unit is a
    // tenth of the pen's width.
    m.lineWidth = 30;
    m.legend = true;
    for (const char* name : {"x-axis", "y-axis", "z-axis"}) m.series.push_back({name, std::nullopt, {}});
    m.series.push_back({"vector sum", Rgb{234, 117, 0}, {}});
    for (int r = 0; r < rows; ++r) {
        m.rowLabels.push_back("t" + std::to_string(r));
        for (auto& s : m.series) s.values.push_back(r % 7 + (r == rows / 3 ? 100 : 0));
    }
    // With 150 rows, the spacing of 15 gives the ten time labels that lineChartFollowsTheModel
    // counts.
    m.x = {"Time", true, kChartGridGrey, 15, 15};
    m.y = {"ms-2", true, kChartGridGrey, 1, 1};
    return m;
}

}  // namespace

// All tests share one main window, one state and one open data file, and Qt Test runs them in the
// order they are declared. A test that changes a preference, the window size or the chart/table
// choice therefore puts it back for those that follow.
class ChartViewsTest : public QObject, protected jx::test::ShownMainWindow {
    Q_OBJECT
private slots:
    void initTestCase() {
        Q_INIT_RESOURCE(resources);
        // The data file has to be written before the Open command loads it. The folders, locations
        // and snapshots that later tests click come from this file.
        ShowWith("foundry.cd5", jx::test::WriteHistoryFile);
        window->mnuFileOpen->trigger();
    }
    // Runs after each test, so an unexpected prompt is charged to the test that caused it.
    void cleanup() { jx::test::VerifyNoUnexpectedPrompts(prompts); }

    void lineChartFollowsTheModel() {
        ChartModel model = HistoryModel(150);
        ChartWidget w;
        w.resize(800, 500);
        // The widget is given a pointer and reads the model again on refresh(), so the model must
        // outlive it. Declaring the model first ensures that.
        w.setChart(&model);
        const auto lines = Lines(w.chart());
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[3]->name(), QString("vector sum"));
        QCOMPARE(lines[0]->count(), 150);
        QCOMPARE(lines[3]->color(), QColor(234, 117, 0));
        QCOMPARE(lines[0]->pen().widthF(), 3.0);
        QCOMPARE(AxisTitle(w.chart(), Qt::Horizontal), QString("Time"));
        QCOMPARE(AxisTitle(w.chart(), Qt::Vertical), QString("ms-2"));
        QAbstractAxis* y = w.chart()->axes(Qt::Vertical).first();
        QVERIFY(y->isGridLineVisible());
        QCOMPARE(y->gridLinePen().color(), QColor(190, 190, 190));
        QVERIFY(w.chart()->legend()->isVisible());
        auto* x = qobject_cast<QCategoryAxis*>(w.chart()->axes(Qt::Horizontal).first());
        QVERIFY(x);
        QCOMPARE(x->count(), 10);  // a label every 15 of 150 rows
        QVERIFY(w.footnote()->isHidden());

        // A new revision is drawn; the same one is not drawn again.
        model.series.pop_back();
        // refresh() goes by the revision number, so it has to be raised after the series is
        // removed; without that the chart would still show four lines.
        ++model.revision;
        w.refresh();
        QCOMPARE(Lines(w.chart()).size(), 3);
    }

    void longHistoryIsThinnedButKeepsItsPeaks() {
        std::vector<double> values(1000000, 1.0);
        // One high and one low value are hidden among a million ones. Taking every 2000th value
        // would miss both, since neither 654321 nor 100 is a multiple of 2000.
        values[654321] = 42;
        values[100] = -5;
        const QList<QPointF> points = ThinnedPoints(values, 500);
        // A limit of 500 allows up to two points for each unit, so a low and a high can both be
        // kept from the same stretch of samples.
        QVERIFY(points.size() <= 1000);
        double top = 0, bottom = 0;
        for (const QPointF& p : points) top = std::max(top, p.y()), bottom = std::min(bottom, p.y());
        QCOMPARE(top, 42.0);
        QCOMPARE(bottom, -5.0);
        // x must rise strictly, so a kept low and high stay in time order and no sample appears
        // twice.
        for (qsizetype i = 1; i < points.size(); ++i) QVERIFY(points[i].x() > points[i - 1].x());
        // 900 values are under twice the limit of 500, so they come back unthinned.
        QCOMPARE(ThinnedPoints(std::vector<double>(900, 1.0), 500).size(), qsizetype(900));
    }

    // One sample per series, and a location of one reading: each series is one visible point
    // at its row, the time axis keeps its title.
    void singlePointsAreShown() {
        ChartModel model = HistoryModel(1);
        model.rowLabels = {"10:00:00"};
        // With one row, rows / 3 is 0 and the model puts 100 into all four series. The values 1 to
        // 4 set here keep the points from covering one another.
        for (std::size_t k = 0; k < model.series.size(); ++k) model.series[k].values = {1.0 + static_cast<double>(k)};
        ChartWidget w;
        w.resize(600, 400);
        w.setChart(&model);
        QList<QScatterSeries*> points;
        // A line through a single point has no length to draw, so such series are expected as
        // scatter series.
        for (QAbstractSeries* series : w.chart()->series())
            if (auto* p = qobject_cast<QScatterSeries*>(series)) points.append(p);
        QCOMPARE(points.size(), 4);
        QCOMPARE(points[3]->name(), QString("vector sum"));
        QCOMPARE(points[0]->count(), 1);
        QCOMPARE(AxisTitle(w.chart(), Qt::Horizontal), QString("Time"));
        w.show();
        // The picture is taken after the window has been exposed, when its layout has settled.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QImage picture = w.picture();
        // Looks for one pixel of exactly the vector sum's colour. The search stops short of the
        // rightmost quarter, so orange found there cannot pass the test.
        bool orange = false;
        for (int y = 0; y < picture.height() && !orange; ++y)
            for (int x = 0; x < picture.width() * 3 / 4 && !orange; ++x)
                orange = picture.pixelColor(x, y) == QColor(234, 117, 0);
        QVERIFY(orange);
        w.close();
        // The separate chart window may have taken the activation. The main window needs it back
        // before it is used again.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));

        Click(LocationKey(FolderId(), 3));
        window->mnuLocationShowAsChart->trigger();
        QCOMPARE(window->rightPane->currentWidget(), static_cast<QWidget*>(window->Chart1));
        const auto series = window->Chart1->chart()->series();
        QCOMPARE(series.size(), 1);
        auto* reading = qobject_cast<QScatterSeries*>(series.first());
        QVERIFY(reading);
        // The one reading lies inside the value axis, drawn where the plot shows it.
        auto* y = qobject_cast<QValueAxis*>(window->Chart1->chart()->axes(Qt::Vertical).first());
        // The reading may lie on the lower end of the axis but must be below the upper end.
        QVERIFY(y->min() <= reading->at(0).y() && reading->at(0).y() < y->max());
        const QImage shown = window->Chart1->picture();
        // Limiting the search to the plot area keeps the same colour elsewhere in the picture from
        // counting. QRect's bottom() and right() are the last pixels inside, hence the <= in both
        // loops.
        const QRect plot = window->Chart1->chart()->plotArea().toRect();
        bool drawn = false;
        for (int py = plot.top(); py <= plot.bottom() && !drawn; ++py)
            for (int px = plot.left(); px <= plot.right() && !drawn; ++px)
                drawn = shown.pixelColor(px, py) == reading->color();
        QVERIFY(drawn);
        // The command toggles, so this second trigger brings the table back for the next test.
        window->mnuLocationShowAsChart->trigger();
    }

    void threeDimensionalChartIsDrawnFlatWithoutOpenGl() {
        ChartModel model;
        model.type = ChartModel::Type::Bar;
        model.threeD = true;
        model.rowLabels = {""};
        for (const char* band : {"16Hz", "31Hz"}) model.series.push_back({band, std::nullopt, {1.5}});
        ChartWidget w;
        w.setChart(&model);
        // States the premise of the test: if OpenGL were usable here, the checks below would not
        // show the fallback.
        QVERIFY(!OpenGlUsable());  // the offscreen platform
        QVERIFY(!w.graph3D());
        // The two bands are separate series in the model but share one bar series in the chart.
        QCOMPARE(w.chart()->series().size(), 1);
        QVERIFY(!w.picture().isNull());
        QVERIFY(w.flatNote().contains("OpenGL"));
    }

    // A location of 201 readings with 3D on: asked, then drawn flat with the reason in the status bar.
    void threeDimensionalChartOfTooManyBarsIsFlatWithANote() {
        state.prefs.Use3D = true;
        Click(LocationKey(FolderId(), 2));
        // The prompt is raised during the trigger, so its expected text and answer have to be
        // registered first.
        prompts.ExpectMsgBox("Drawing a 3D chart of this data may take a considerable amount of time and may cause "
                             "your computer to hang.\r\nDo you wish to continue?", "", AnswerYes);
        window->mnuLocationShowAsChart->trigger();
        QCOMPARE(window->rightPane->currentWidget(), static_cast<QWidget*>(window->Chart1));
        // The answer was Yes, yet no 3D graph is made. The status text gives the bar count as the
        // reason, although OpenGL is not usable on this platform either.
        QVERIFY(!window->Chart1->graph3D());
        QCOMPARE(Lines(window->Chart1->chart()).size(), 1);
        QVERIFY2(window->StatusText().contains("201 bars"), qPrintable(window->StatusText()));
        window->mnuLocationShowAsChart->trigger();
        state.prefs.Use3D = false;
    }

    void groupShowsItsHistoryTabs() {
        Click(GroupNode());
        QTabWidget* tabs = window->measurementView->tabMeasurement;
        QVERIFY(tabs->isTabVisible(kTabHistoryTable));
        QVERIFY(tabs->isTabVisible(kTabHistoryGraph));
        QVERIFY(tabs->isTabVisible(kTabTrend));
        tabs->setCurrentIndex(kTabTrend);
        ChartWidget* trend = window->measurementView->chartTrend;
        QCOMPARE(Lines(trend->chart()).size(), 1);
        // One line with two points: the trend has a point per measurement, not per sample.
        QCOMPARE(Lines(trend->chart())[0]->count(), 2);
        QCOMPARE(AxisTitle(trend->chart(), Qt::Horizontal), QString("Time and Date"));
    }

    void historyTableFollowsTheScrollBar() {
        Click(GroupNode());
        window->measurementView->tabMeasurement->setCurrentIndex(kTabHistoryTable);
        HistoryTablePage* page = window->measurementView->historyTable;
        GridWidget* table = page->gridHistory;
        QVERIFY(table->isVisibleTo(window.get()));
        // The table holds a window of the record instead of all of it. The first window has 725
        // rows and the next starts at 600, so the two overlap and position 700 can be shown from
        // the second.
        QCOMPARE(table->model()->rowCount(), 725);
        QCOMPARE(table->model()->index(0, 0).data().toString(), QString("10:00:01"));
        QCOMPARE(page->VScroll1->maximum(), 1006);  // the last sample can reach the top
        QVERIFY(table->horizontalHeader()->isVisible());

        page->VScroll1->setValue(700);
        // The window may change after the event loop has run, so the check is repeated until it
        // holds or times out.
        QTRY_COMPARE(state.view.Display.HistoryWindowStart, 600);
        QCOMPARE(table->model()->index(0, 0).data().toString(), QString("10:09:59"));
        // The column heading and the calculator grid belong to the top of the record and are
        // hidden in later windows.
        QVERIFY(!table->horizontalHeader()->isVisible());
        QVERIFY(!window->measurementView->gridCalculator[kTabHistoryTable]->isVisible());
        const int row = TwipsToPx(GridModel::kRowHeight);
        // Position 700 in the window that starts at 600 gives 700 - 600 + 1 = 101 rows to move up,
        // less a fixed 2200 twips. The panel is moved as a whole, so its y is negative.
        QCOMPARE(page->panel()->y(), -(101 * row - TwipsToPx(2200)));

        page->VScroll1->setValue(page->VScroll1->maximum());
        // Even the furthest position stays in the window at 600, whose last row is the end of the
        // record.
        QTRY_COMPARE(state.view.Display.HistoryWindowStart, 600);
        QCOMPARE(table->model()->index(table->model()->rowCount() - 1, 0).data().toString(), QString("10:16:39"));

        // The range is set by hand so that the value 40 is accepted whether or not the page is
        // wide enough to need scrolling.
        page->HScroll1->setRange(0, 100);
        page->HScroll1->setValue(40);
        QCOMPARE(page->panel()->x(), -40);
        page->HScroll1->setValue(0);

        page->VScroll1->setValue(0);
        QTRY_COMPARE(state.view.Display.HistoryWindowStart, 0);
        QVERIFY(window->measurementView->gridCalculator[kTabHistoryTable]->isVisible());
        QCOMPARE(page->panel()->y(), 0);
    }

    // The sample at the top of the table as the user reads it, from the panel's place.
    QString TopSample(HistoryTablePage* page) {
        // Qt Test runs slots that take no arguments, so this helper is not run as a test although
        // it stands among them.
        GridWidget* table = page->gridHistory;
        const int heading = table->horizontalHeader()->isVisible() ? table->horizontalHeader()->height() : 0;
        // Turns the panel's shift into a position among the rows. With the panel at -500, the
        // table 120 down in it and a heading of 20, the result is 500 - 120 - 20 = 360. Near the
        // top it can be negative, and the max() on the next line then gives the first row.
        const int y = -page->panel()->y() - table->y() - heading;
        const int r = table->rowAt(std::max(0, y));
        return table->model()->index(r, 0).data().toString();
    }

    // The wheel and paging keys over the table move the panel's bar, a step the same number of rows
    // on both sides of a window change.
    void historyTableScrollsFromTheTableItself() {
        Click(GroupNode());
        QTabWidget* tabs = window->measurementView->tabMeasurement;
        tabs->setCurrentIndex(kTabHistoryTable);
        HistoryTablePage* page = window->measurementView->historyTable;
        GridWidget* table = page->gridHistory;
        QScrollBar* bar = page->VScroll1;
        QCOMPARE(bar->value(), 0);
        auto wheelDown = [&] {
            // One wheel notch is 120 units, and a negative value turns it down. The event goes to
            // the viewport, which is where a real wheel event over the table arrives, and pending
            // events are then run so that a window change can finish.
            const QPoint at = table->viewport()->rect().center();
            QWheelEvent wheel(at, table->viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, {},
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(table->viewport(), &wheel);
            QApplication::processEvents();
        };
        wheelDown();
        // The step is measured here instead of being written as a number, so the loop below tests
        // that it stays equal, not how large it is.
        const int step = bar->value();
        QVERIFY(step > 0);
        // Across the change from the first window to the one at 600 each notch moves `step` rows.
        bar->setValue(600);
        QApplication::processEvents();
        QTime previous = QTime::fromString(TopSample(page), "hh:mm:ss");
        for (int k = 0; k < 6; ++k) {
            wheelDown();
            const QTime top = QTime::fromString(TopSample(page), "hh:mm:ss");
            // Samples are one second apart, so the seconds between two top rows equal the rows
            // moved. A jump or a repeat at the window change would show as a different number.
            QCOMPARE(previous.secsTo(top), step);
            previous = top;
        }
        QCOMPARE(state.view.Display.HistoryWindowStart, 600);

        table->setFocus();
        QTest::keyClick(table, Qt::Key_Home, Qt::ControlModifier);
        QTRY_COMPARE(state.view.Display.HistoryWindowStart, 0);
        QCOMPARE(bar->value(), 0);
        QTest::keyClick(table, Qt::Key_PageDown);
        QCOMPARE(bar->value(), bar->pageStep());
        QTest::keyClick(table, Qt::Key_End, Qt::ControlModifier);
        QTRY_COMPARE(state.view.Display.HistoryWindowStart, 600);
        QCOMPARE(bar->value(), bar->maximum());
        // The last sample shows whole near the top.
        const QRect last = table->visualRect(table->model()->index(table->model()->rowCount() - 1, 0));
        const QPoint onPage = table->viewport()->mapTo(page, last.topLeft());
        // The last row must start on the page and end within three row heights of its top, so with
        // a row height h its y lies between 0 and 2h.
        QVERIFY2(onPage.y() >= 0 && onPage.y() + last.height() <= 3 * last.height(), qPrintable(QString::number(onPage.y())));
        tabs->setCurrentIndex(kTabCalculator);
    }

    // Left at the bottom of a long record, the table of another record starts at its top, whole.
    void historyTableOfAnotherRecordStartsAtTheTop() {
        Click(GroupNode());
        QTabWidget* tabs = window->measurementView->tabMeasurement;
        tabs->setCurrentIndex(kTabHistoryTable);
        HistoryTablePage* page = window->measurementView->historyTable;
        page->VScroll1->setValue(page->VScroll1->maximum());
        QTRY_COMPARE(state.view.Display.HistoryWindowStart, 600);
        tabs->setCurrentIndex(kTabCalculator);
        GridWidget* grid = window->measurementView->gridCalculator[kTabCalculator];
        // Selects the other record as a user would, by clicking a cell of the second row.
        // visualRect() is in viewport coordinates, so the click is sent to the viewport.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 2)).center());
        QTRY_COMPARE(state.workspace.currentMeasurementIndex(), 2);  // the record of 300 samples
        tabs->setCurrentIndex(kTabHistoryTable);
        // 300 samples give a range of 306, so the bar has taken on the new record's length; 1006
        // would be left over from the long one.
        QCOMPARE(page->VScroll1->maximum(), 306);
        QCOMPARE(page->VScroll1->value(), 0);
        QCOMPARE(page->panel()->y(), 0);
        QVERIFY(page->display->isVisible());
        QVERIFY(page->gridHistory->isVisible());
        // The panel's place alone would not show a stale table, so the first row must also carry
        // the new record's start time.
        QCOMPARE(TopSample(page), QString("13:00:01"));
        tabs->setCurrentIndex(kTabCalculator);
    }

    void historyChartAndItsDisplayChoice() {
        Click(GroupNode());
        window->measurementView->tabMeasurement->setCurrentIndex(kTabHistoryGraph);
        HistoryGraphPage* page = window->measurementView->historyGraph;
        // Choosing the tab is enough to have the chart drawn.
        QVERIFY(state.view.Display.HistoryChartDrawn);
        QCOMPARE(Lines(page->chartHistory->chart()).size(), 4);
        QCOMPARE(Lines(page->chartHistory->chart())[0]->name(), QString("x-axis"));
        QCOMPARE(page->display->list()->count(), 2);
        QCOMPARE(page->display->list()->itemText(1), QString("Amax"));

        QComboBox* tableList = window->measurementView->historyTable->display->list();
        page->display->list()->setCurrentIndex(1);
        // Setting the index from code does not emit activated(), which Qt sends for a user's
        // choice, so the test emits it to start the redraw.
        emit page->display->list()->activated(1);
        QCOMPARE(Lines(page->chartHistory->chart()).size(), 3);
        QCOMPARE(tableList->currentIndex(), 1);  // the lists are linked
    }

    void locationTableAndChart() {
        Click(LocationKey(FolderId(), 1));
        QCOMPARE(window->rightPane->currentWidget(), static_cast<QWidget*>(window->gridLocation));
        QCOMPARE(window->gridLocation->model()->rowCount(), 12);
        // Row 2 is the third reading. Its "No" marks it as left out, which is why the chart below
        // has 11 points for 12 rows.
        QCOMPARE(window->gridLocation->model()->index(2, 7).data().toString(), QString("No"));
        QCOMPARE(window->VisibleEditMenu(), window->mnuPopupLocation);

        // The item's text is set when the menu is about to open. trigger() does not open it, so
        // the signal is emitted by hand before the text is read.
        emit window->mnuPopupLocation->aboutToShow();
        QCOMPARE(window->mnuLocationShowAsChart->text(), QString("Show as Chart"));
        window->mnuLocationShowAsChart->trigger();
        QCOMPARE(window->rightPane->currentWidget(), static_cast<QWidget*>(window->Chart1));
        const auto lines = Lines(window->Chart1->chart());
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0]->count(), 11);  // reading 3 is excluded
        QCOMPARE(AxisTitle(window->Chart1->chart(), Qt::Vertical), QString("Acceleration / ms-2"));
        QVERIFY(window->Chart1->footnote()->text().startsWith("Type: ACC    Detector: RMS"));

        window->CopyChartToClipboard();
        const QMimeData* copied = QApplication::clipboard()->mimeData();
        QVERIFY(copied->hasImage());
        QVERIFY(copied->hasFormat("image/png"));
        // The copied text is the chart's data, a blank line and the footnote. It begins with a tab
        // because the first heading cell is empty.
        QVERIFY(copied->text().endsWith("\r\n\r\n" + QString::fromStdString(state.view.Chart1.footnote)));
        QVERIFY(copied->text().startsWith("\t14/03/25 "));

        emit window->mnuPopupLocation->aboutToShow();
        QCOMPARE(window->mnuLocationShowAsChart->text(), QString("Show as Table"));
        QVERIFY(!window->mnuLocationInclude->isEnabled());
        window->mnuLocationShowAsChart->trigger();
        QCOMPARE(window->rightPane->currentWidget(), static_cast<QWidget*>(window->gridLocation));
    }

    // Every reading of a long location is reached inside the pane: bar, wheel and keys.
    void longLocationTableScrollsInItsPane() {
        Click(LocationKey(FolderId(), 2));
        GridWidget* grid = window->gridLocation;
        QCOMPARE(grid->model()->rowCount(), 201);
        // The table must fit inside the pane and scroll within itself. If it grew to hold all 201
        // rows, the lower ones would lie outside the pane and its bar would have no range.
        QVERIFY(window->rightPane->rect().contains(grid->geometry()));
        QScrollBar* bar = grid->verticalScrollBar();
        QVERIFY2(bar->maximum() > 0, qPrintable(QString("%1 %2 %3").arg(grid->height()).arg(window->rightPane->height()).arg(bar->maximum())));
        QTRY_VERIFY(bar->isVisible());
        const QPoint at = grid->viewport()->rect().center();
        QWheelEvent wheel(at, grid->viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &wheel);
        QVERIFY(bar->value() > 0);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        // Row 200 is the last of 201. Its rectangle has to lie wholly inside the viewport, so a
        // half-shown last row fails.
        const QRect last = grid->visualRect(grid->model()->index(200, 0));
        QVERIFY(grid->viewport()->rect().contains(last));
    }

    // A low window scrolls the history chart page instead of squeezing the chart away.
    void historyChartKeepsItsHeightInASmallWindow() {
        window->resize(640, 420);
        Click(GroupNode());
        QTabWidget* tabs = window->measurementView->tabMeasurement;
        tabs->setCurrentIndex(kTabHistoryGraph);
        QApplication::processEvents();
        ChartWidget* chart = window->measurementView->historyGraph->chartHistory;
        // The chart keeps at least 3600 twips of height, and the scroll area's range below shows
        // that the page overflows instead.
        QVERIFY2(chart->height() >= TwipsToPx(3600), qPrintable(QString::number(chart->height())));
        QScrollArea* area = window->measurementView->picBox[kTabHistoryGraph];
        QVERIFY(area->verticalScrollBar()->maximum() > 0);
        tabs->setCurrentIndex(kTabCalculator);
        // Makes room again, since later tests use the same window.
        window->resize(1400, 900);
    }

    void octaveBarsAndComparison() {
        Click(OctaveKey(FolderId(), 1));
        QCOMPARE(window->rightPane->currentWidget(), static_cast<QWidget*>(window->Chart1));
        QChart* chart = window->Chart1->chart();
        QCOMPARE(chart->series().size(), 1);
        auto* bars = qobject_cast<QBarSeries*>(chart->series().first());
        QVERIFY(bars);
        // A single snapshot is one bar set with ten values, one for each octave band from 16Hz to
        // 8kHz.
        QCOMPARE(bars->count(), 1);
        QCOMPARE(bars->barSets().first()->count(), 10);
        auto* categories = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).first());
        QCOMPARE(categories->categories().first(), QString("16Hz"));
        QCOMPARE(categories->categories().last(), QString("8kHz"));
        QCOMPARE(AxisTitle(chart, Qt::Vertical), QString("Acceleration (ms-2)"));
        QCOMPARE(chart->title(), QString("1"));

        prompts.ExpectMsgBox("Click OK, then select the snapshot you wish to compare with.", "Compare Snapshots");
        // The command starts the comparison, and the next snapshot clicked completes it. The
        // prompt it raises is registered on the line before.
        window->mnuOctaveCompare->trigger();
        Click(OctaveKey(FolderId(), 2));
        // The series is looked up again because redrawing may have replaced the old one. The newly
        // clicked snapshot comes first and the one compared with second, so the labels read "2"
        // and "1".
        bars = qobject_cast<QBarSeries*>(window->Chart1->chart()->series().first());
        QCOMPARE(bars->count(), 2);
        QCOMPARE(bars->barSets()[0]->label(), QString("2"));
        QCOMPARE(bars->barSets()[1]->label(), QString("1"));
        QVERIFY(window->Chart1->footnote()->text().contains("Range: 100 (10)"));
        QCOMPARE(state.view.CurrentViewKind, 3);
    }

    // The copy and print entry points of the location, octave and chart tab views.
    void copyAndPrintOfTheChartViews() {
        QClipboard* clipboard = QApplication::clipboard();
        Click(LocationKey(FolderId(), 1));
        QCOMPARE(state.view.CurrentViewKind, 10);
        emit window->mnuPopupLocation->aboutToShow();
        QVERIFY(window->mnuLocationCopy->isEnabled());
        QVERIFY(window->mnuLocationPrint->isEnabled());
        // Clearing first means that text left by an earlier copy cannot satisfy the check.
        clipboard->clear();
        window->mnuLocationCopy->trigger();
        QVERIFY2(clipboard->text().startsWith("Press hall\r\nNo\tDate\tTime\tUnit\t"), qPrintable(clipboard->text()));
        // Ctrl+C copies what the pane shows.
        clipboard->clear();
        QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY2(clipboard->text().startsWith("Press hall\r\n"), qPrintable(clipboard->text() + " focus " + (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString())));

        // The octave view: the toolbar's Copy puts the chart's picture beside its data and footnote.
        Click(OctaveKey(FolderId(), 1));
        clipboard->clear();
        window->ToolbarButton("Copy")->trigger();
        const QMimeData* copied = clipboard->mimeData();
        QVERIFY(copied->hasImage());
        QVERIFY(copied->hasFormat("image/png"));
        QVERIFY(copied->text().endsWith("\r\n\r\n" + QString::fromStdString(state.view.Chart1.footnote)));

        // Its print menu item asks for the printer (this machine has none: the dialog is cancelled);
        // the same report written to a PDF is the snapshot page, and the clipboard stays as it was.
        clipboard->setText("kept");
        bool seen = false;
        // The print dialog blocks the trigger below, so its rejection is scheduled beforehand.
        // seen then proves that the dialog did appear and that the command did not just return.
        QTimer::singleShot(200, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QPrintDialog*>(w)) {
                    seen = true;
                    dialog->reject();
                }
        });
        QVERIFY(window->mnuOctavePrint->isEnabled());
        window->mnuOctavePrint->trigger();
        QVERIFY(seen);
        const QString pdf = dir.path() + "/snapshot.pdf";
        QVERIFY(window->reports->ExportPdfTo(pdf));
        QCOMPARE(clipboard->text(), QString("kept"));
        QProcess text;
        text.start("pdftotext", {pdf, "-"});
        QVERIFY(text.waitForFinished());
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        // The report must carry its heading, axis title and band names, and the word "Page" must
        // not occur anywhere in it.
        QVERIFY2(out.contains("Octave Snapshot") && out.contains("Acceleration") && out.contains("16Hz") &&
                     !out.contains("Page"),
                 qPrintable(out));

        // The history chart tab copies its chart: picture and data, nothing added.
        Click(GroupNode());
        window->measurementView->tabMeasurement->setCurrentIndex(kTabHistoryGraph);
        clipboard->clear();
        window->ToolbarButton("Copy")->trigger();
        copied = clipboard->mimeData();
        QVERIFY(copied->hasImage());
        // hasImage() reports the format alone, so the image is also decoded to make sure it holds
        // a picture.
        QVERIFY(!copied->imageData().value<QImage>().isNull());
        // This tab's text is compared as a whole, so a footnote after the data, as in the other
        // chart views, would fail here.
        QCOMPARE(copied->text(), QString::fromStdString(state.view.Display.chartHistory.DataText()));
        window->measurementView->tabMeasurement->setCurrentIndex(kTabCalculator);
    }

private:
    // Node keys are built from the folder's tree ID and not from its position, so the ID is read
    // from the workspace at each use.
    int FolderId() const { return state.workspace.folder(1).iTreeID; }
    std::string GroupNode() const {
        // Takes the first node in tree order whose key begins with "E/". rfind() with position 0
        // can match at the start alone, so the same letters later in a key do not count. With no
        // such node the result is an empty key.
        for (const TreeNode* n : state.tree.tvTreeView.InTreeOrder())
            if (n->Key.rfind("E/", 0) == 0) return n->Key;
        return "";
    }
    void Click(const std::string& key) { ClickNode(key); }

};

// The tests need widgets, so main() has to create a QApplication, which this macro does. The moc
// output follows because the class is declared in this source file.
QTEST_MAIN(ChartViewsTest)
#include "chart_views_test.moc"
