// The printer as the windowed program reaches it: through the printing module loaded from its
// library folder, charts painted into the page by the module's own chart painter.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "controls/chart_model.h"
#include "qt_platform/print_module.h"

namespace jx {

class PrintModuleTest : public QObject {
    Q_OBJECT

private slots:
    void theModuleBesideTheProgramWritesAPdfWithItsChart() {
        QTemporaryDir dir;
        const QString pdf = QDir(dir.path()).filePath("report.pdf");
        // The text is seeded so that the later check for an empty string proves that a successful
        // load clears it. A printer that left the string alone would fail there.
        std::string error = "unset";
        const std::unique_ptr<Printer> printer = MakePdfPrinter(pdf, &error);
        QVERIFY2(printer, error.c_str());
        QVERIFY(error.empty());
        ChartModel chart;
        chart.title = "Trend of the tool";
        chart.rowLabels = {"1", "2", "3"};
        chart.series = {{"Magnitude", std::nullopt, {1.5, 2.5, 0.5}}};
        QVERIFY(printer->StartDocument());
        printer->DrawText(1, 1, "Printed through the module");
        printer->DrawChart(chart, 1, 3, 20, 10);
        printer->EndDocument();
        // pdftotext runs as a separate process and reads the file by name, so it may start only
        // after EndDocument() has finished the page.
        QProcess text;
        text.start("pdftotext", {pdf, "-"});
        QVERIFY(text.waitForFinished(30000));
        const QString shown = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(shown.contains("Printed through the module"), qPrintable(shown));
        // The title reaches the file only through DrawChart(), so finding it shows that the chart
        // was painted, and as text rather than as a bare picture.
        QVERIFY2(shown.contains("Trend of the tool"), qPrintable(shown));
    }

    void aModuleThatCannotBeLoadedIsNamedWithTheReason() {
        QTemporaryDir dir;
        const std::string notLibrary = QDir(dir.path()).filePath("libJentrixPrint.so").toStdString();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the loop tries to load it.
        std::ofstream(notLibrary) << "not a library\n";
        for (const std::string& path : {std::string("/nonexistent/libJentrixPrint.so"), notLibrary}) {
            std::string error;
            const PrintModule module = LoadPrintModuleFrom(path, &error);
            // A failed load leaves both factories empty, so a caller can test them before use.
            QVERIFY(!module.makeDialogPrinter && !module.makePdfPrinter);
            QVERIFY2(error.starts_with("The printing module could not be loaded: "), error.c_str());
            QVERIFY2(error.find("libJentrixPrint.so") != std::string::npos, error.c_str());
        }
    }
};

}  // namespace jx

QTEST_MAIN(jx::PrintModuleTest)
#include "print_module_test.moc"
