// The .xlsx writer as the windowed program reaches it: this test links, as the program does, the
// WriteXlsxWorkbook that loads the module from its library folder; what the writer throws there
// arrives as the export's error.
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <stdexcept>

#include "export/spreadsheet_file.h"
#include "platform/posix_file_system.h"
#include "ui/xlsx_module.h"

namespace jx {

class XlsxModuleTest : public QObject {
    Q_OBJECT

private slots:
    void anExportGoesThroughTheModuleBesideTheProgram() {
        QTemporaryDir dir;
        PosixFileSystem files;
        const std::string path = QDir(dir.path()).filePath("out.xlsx").toStdString();
        ExportCell number;
        number.kind = ExportCell::Kind::Number;
        number.text = "1.50";
        number.value = 1.5;
        number.decimals = 2;
        WriteSpreadsheet(files, path, {TableOfRows("Sheet", {"Value"}, {{number}})});
        std::string bytes;
        QCOMPARE(files.ReadWhole(path, bytes), 0);
        QVERIFY(bytes.starts_with("PK\x03\x04"));
        QCOMPARE(&ProgramXlsxModule(), &ProgramXlsxModule());

        // Thrown by the writer in the module; the file is left as it was.
        const std::string tooLong(40000, 'x');
        try {
            WriteSpreadsheet(files, path, {TableOfRows("Sheet", {tooLong}, {})});
            QFAIL("a heading past a cell's length was written");
        } catch (const std::runtime_error& e) {
            QVERIFY2(std::string(e.what()).find("32,767") != std::string::npos, e.what());
        }
        std::string after;
        QCOMPARE(files.ReadWhole(path, after), 0);
        QVERIFY(after == bytes);
    }

    void aModuleThatCannotBeLoadedIsNamedWithTheReason() {
        QTemporaryDir dir;
        const std::string notLibrary = QDir(dir.path()).filePath("libJentrixXlsx.so").toStdString();
        std::ofstream(notLibrary) << "not a library\n";
        for (const std::string& path : {std::string("/nonexistent/libJentrixXlsx.so"), notLibrary}) {
            std::string error;
            const XlsxModule module = LoadXlsxModuleFrom(path, &error);
            QVERIFY(!module.writeWorkbook);
            QVERIFY2(error.starts_with("The spreadsheet module could not be loaded: "), error.c_str());
            QVERIFY2(error.find("libJentrixXlsx.so") != std::string::npos, error.c_str());
        }
    }
};

}  // namespace jx

QTEST_MAIN(jx::XlsxModuleTest)
#include "xlsx_module_test.moc"
