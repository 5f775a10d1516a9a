// The flat charts as the windowed program reaches them: through the charts module loaded from its
// library folder, drawing as the charts code linked into jentrix-cli draws.
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "qt_platform/charts_module.h"
#include "ui/chart_widget.h"

namespace jx {
namespace {

// Four row labels match the four values of each series. Only the second series sets a colour,
// Rgb{200, 0, 0}, so a test can look for exactly that colour on the built line.
ChartModel TwoLines() {
    ChartModel m;
    m.title = "History";
    m.rowLabels = {"07:00", "07:01", "07:02", "07:03"};
    m.series = {{"x-axis", std::nullopt, {1, 3, 2, 4}}, {"y-axis", Rgb{200, 0, 0}, {2, 2, 5, 1}}};
    m.x.title = "Time";
    m.y.title = "ms-2";
    m.legend = true;
    return m;
}

// The fill comes first because a new QImage holds uninitialised pixels, which would make two
// paintings of the same model differ at random.
QImage Painted(const ChartsModule& charts, const ChartModel& model) {
    QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QRectF target(0, 0, 600, 400);
    const QSizeF sizePx(600, 400);
    charts.paint(&painter, &model, &target, &sizePx);
    return image;
}

}  // namespace

class ChartsModuleTest : public QObject {
    Q_OBJECT

private slots:
    void theModuleBesideTheProgramDrawsAsTheLinkedCode() {
        // Starts non-empty so that the check below proves a successful load clears the text.
        std::string error = "unset";
        const ChartsModule* charts = LoadChartsModule(&error);
        QVERIFY2(charts, error.c_str());
        QVERIFY(error.empty());
        // A repeated load must give the same pointer, and a null error argument is accepted.
        QCOMPARE(LoadChartsModule(nullptr), charts);
        // Without this, the picture comparison below could be the linked code compared with
        // itself.
        QVERIFY(charts != &LinkedChartsModule());

        QWidget parent;
        QChart* chart = nullptr;
        auto* view = qobject_cast<QChartView*>(charts->makeView(&parent, &chart));
        QVERIFY(view && chart);
        QCOMPARE(view->chart(), chart);
        QCOMPARE(view->parentWidget(), &parent);
        const ChartModel model = TwoLines();
        QVERIFY(!charts->build(chart, &model, 500));
        QCOMPARE(chart->series().size(), 2);
        // Index 1 is "y-axis", the series with its own colour.
        QCOMPARE(qobject_cast<QLineSeries*>(chart->series()[1])->color(), QColor(200, 0, 0));

        // Printed and copied charts: the module's picture is the linked code's, pixel for pixel.
        const QImage loaded = Painted(*charts, model);
        QCOMPARE(loaded, Painted(LinkedChartsModule(), model));
        // An empty model must paint differently; otherwise two blank images would satisfy the
        // comparison above.
        QVERIFY(loaded != Painted(*charts, ChartModel{}));
    }

    // setChart on a hidden widget with a blank model leaves view and chart null; show() then makes
    // both, with the view filling the widget.
    void aBlankChartOutOfSightMakesNoViewUntilShown() {
        ChartModel blank;
        ChartWidget w;
        w.resize(500, 300);
        w.setChart(&blank);
        QVERIFY(!w.view() && !w.chart());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.view() && w.chart() && w.view()->isVisible());
        QCOMPARE(w.view()->size(), w.size());

        // A chart with content makes its view at once, shown or not.
        const ChartModel model = TwoLines();
        ChartWidget hidden;
        hidden.setChart(&model);
        QVERIFY(hidden.chart());
        QCOMPARE(hidden.chart()->series().size(), 2);
        QVERIFY(hidden.unavailableNote().isEmpty());
    }

    void aModuleThatCannotBeLoadedIsNamedWithTheReason() {
        QTemporaryDir dir;
        const std::string notLibrary = QDir(dir.path()).filePath("libJentrixCharts.so").toStdString();
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the loader opens the file.
        std::ofstream(notLibrary) << "not a library\n";
        // Two ways to fail: no file at the path, and a file that exists but is no library.
        for (const std::string& path : {std::string("/nonexistent/libJentrixCharts.so"), notLibrary}) {
            // Fresh for each path, so the first message cannot pass for the second.
            std::string error;
            const ChartsModule charts = LoadChartsModuleFrom(path, &error);
            // A failed load returns a table with all four entries empty, so callers can test an
            // entry before using it.
            QVERIFY(!charts.makeView && !charts.build && !charts.plotWidth && !charts.paint);
            QVERIFY2(error.starts_with("The charts module could not be loaded: "), error.c_str());
            QVERIFY2(error.find("libJentrixCharts.so") != std::string::npos, error.c_str());
        }
    }
};

}  // namespace jx

QTEST_MAIN(jx::ChartsModuleTest)
#include "charts_module_test.moc"
