// A program whose charts module is missing (this test runs from a folder without one): the chart
// area, the copy and the printed report name the reason; nothing crashes.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

#include "qt_platform/qt_clipboard.h"
#include "qt_platform/print_module.h"
#include "reports/clipboard_export.h"
#include "ui/chart_widget.h"
#include "ui_test_prompts.h"

namespace jx {
namespace {

constexpr const char* kReason = "The charts module could not be loaded: ";

ChartModel Bars() {
    ChartModel m;
    m.type = ChartModel::Type::Bar;
    m.title = "Octave";
    m.rowLabels = {"Snapshot 1"};
    m.series = {{"16", std::nullopt, {1.5}}, {"31.5", std::nullopt, {2.5}}};
    m.footnote = "Range: 100";
    return m;
}

}  // namespace

class ChartsMissingTest : public QObject {
    Q_OBJECT

private slots:
    void theChartAreaNamesTheReason() {
        const ChartModel model = Bars();
        ChartWidget w;
        w.resize(500, 300);
        w.setChart(&model);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.view() && !w.chart());
        QVERIFY2(w.unavailableNote().startsWith(kReason), qPrintable(w.unavailableNote()));
        QVERIFY(w.unavailableNote().contains("libJentrixCharts.so"));
        auto* note = w.findChild<QLabel*>("ChartUnavailable");
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->text(), w.unavailableNote());
        QVERIFY(w.footnote()->isVisible());
        QVERIFY(w.picture().isNull());
        w.refresh(true);  // drawn again: still the one note
        QCOMPARE(w.findChildren<QLabel*>("ChartUnavailable").size(), 1);
    }

    void theCopyAndThePrintedReportNameTheReason() {
        const ChartModel model = Bars();
        QtClipboard clipboard;
        test::UiTestPrompts prompts;
        CopyChart(model, clipboard, prompts);
        QCOMPARE(prompts.shown.size(), std::size_t(1));
        QVERIFY2(prompts.shown[0].prompt.starts_with(std::string("The chart could not be copied: ") + kReason),
                 prompts.shown[0].prompt.c_str());
        QCOMPARE(prompts.shown[0].style, MsgOkOnly | MsgCritical);
        prompts.TakeProblems();

        QTemporaryDir dir;
        const QString pdf = dir.filePath("report.pdf");
        // The printer as the program makes it: from the printing module, which draws charts through
        // the program's charts.
        std::string error;
        const std::unique_ptr<Printer> printer = MakePdfPrinter(pdf, &error);
        QVERIFY2(printer, error.c_str());
        QVERIFY(printer->StartDocument());
        try {
            printer->DrawChart(model, 1, 1, 20, 10);
            QFAIL("a chart was printed without the charts module");
        } catch (const std::runtime_error& e) {
            QVERIFY2(std::string(e.what()).starts_with(kReason), e.what());
        }
        printer->AbortDocument();
        QVERIFY(!QFile::exists(pdf));
    }
};

}  // namespace jx

QTEST_MAIN(jx::ChartsMissingTest)
#include "charts_missing_test.moc"
