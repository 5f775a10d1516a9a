// The serial port and HTTP adapters as the windowed program reaches them: through the link module
// loaded from its library folder, the port's errors caught by the program's own code.
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "qt_platform/link_module.h"

namespace jx {

class LinkModuleTest : public QObject {
    Q_OBJECT

private slots:
    void theModuleBesideTheProgramServesPortsAndHttp() {
        std::string error = "unset";
        const LinkModule* module = LoadLinkModule(&error);
        QVERIFY2(module, error.c_str());
        QVERIFY(error.empty());
        QCOMPARE(LoadLinkModule(nullptr), module);

        const std::unique_ptr<LinkPort> port = module->SerialPort();
        port->SetPortTable({"/nonexistent/jx-link"});
        QCOMPARE(port->portTable(), PortTable{"/nonexistent/jx-link"});
        port->SetCommPort(1);
        QCOMPARE(port->DeviceName(), std::string("/nonexistent/jx-link"));
        // Thrown in the module, caught here as the link routines catch it.
        try {
            port->SetPortOpen(true);
            QFAIL("a missing device opened");
        } catch (const SerialPortError& e) {
            QCOMPARE(e.number, int(kErrInvalidPort));
        }
        QVERIFY(!port->PortOpen());
        QVERIFY(!port->WaitForBytes(0));
        (void)module->SystemSerialPorts();
        QVERIFY(module->Http("") != nullptr);
    }

    void aModuleThatCannotBeLoadedIsNamedWithTheReason() {
        QTemporaryDir dir;
        const std::string notLibrary = QDir(dir.path()).filePath("libJentrixLink.so").toStdString();
        std::ofstream(notLibrary) << "not a library\n";
        for (const std::string& path : {std::string("/nonexistent/libJentrixLink.so"), notLibrary}) {
            std::string error;
            const LinkModule module = LoadLinkModuleFrom(path, &error);
            QVERIFY(!module.makeSerialPort && !module.systemPorts && !module.makeHttpClient);
            QVERIFY2(error.starts_with("The serial port and network module could not be loaded: "), error.c_str());
            QVERIFY2(error.find("libJentrixLink.so") != std::string::npos, error.c_str());
        }
    }
};

}  // namespace jx

QTEST_MAIN(jx::LinkModuleTest)
#include "link_module_test.moc"
