// UpdateFirmwareWindow drawn from its model: the check runs once the window is up, Update follows
// the outcome, Escape is Exit.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "firmware/update_firmware.h"
#include "qt_platform/qt_event_pump.h"
#include "qt_platform/qt_serial_port.h"
#include "state/app_state.h"
#include "support/fake_flash_writer.h"
#include "support/fake_http_client.h"
#include "support/recording_download_host.h"
#include "support/recording_window.h"
#include "ui/update_firmware_window.h"
#include "ui_test_prompts.h"

namespace jx {

// Each test builds a Session, gives its update to a window and lets QTRY_VERIFY run the event loop
// until the check has ended. The fake server offers version 130, so the installed version passed
// in decides the outcome: 123 is older, 130 is the same.
class UpdateFirmwareWindowTest : public QObject {
    Q_OBJECT

    struct Session {
        explicit Session(const std::string& installed) {
            state.download.FirmwareVersion = installed;
            http.responses["https://fw.example.com/fwversions/version.xml"] = {
                200,
                {},
                "<l><instrument name=\"solvane\"><version><minimum/><number>130</number>"
                "<location>https://fw.example.com/a.hex</location></version></instrument></l>"};
        }
        // Declaration order matters here: members are built from top to bottom, and the later ones
        // are handed references to the earlier ones. The update comes last, so it is also
        // destroyed first, while everything it uses still exists.
        AppState state;
        QtSerialPort port;
        QtEventPump pump{&port};
        // The one pump fills two of the link's parameters.
        SerialLink link{port, pump, pump, state.download};
        test::UiTestPrompts prompts;
        test::FakeHttpClient http;
        test::FakeFlashWriterLoader flash;
        ProgressModel progress{state.download, "Download Progress", "Cancel"};
        test::RecordingDownloadHost host;
        test::RecordingWindow window;
        FirmwareServices services{state, link, prompts, http, flash, progress, host, window, "https://fw.example.com"};
        FirmwareUpdate update{services};
    };

private slots:
    void checkFillsTheWindowAndEnablesUpdate() {
        Session s("123");
        UpdateFirmwareWindow w(s.update);
        w.show();
        // The label is empty until the check ends, so its text is the sign that the other fields
        // can be compared.
        QTRY_VERIFY(!w.updateNotificationLabel->text().isEmpty());
        QCOMPARE(w.windowTitle(), QString("Update Instrument"));
        QCOMPARE(w.mainMessageLabel->text(), QString("Your instrument has firmware version 123"));
        QVERIFY(w.mainMessageLabel->font().bold());
        QCOMPARE(w.step1TitleLabel->text(), QString("STEP 1 "));
        QCOMPARE(w.step2TitleLabel->text(), QString("STEP2"));
        // The offered number 130 is shown as 1.3, which is 130 / 100 without the trailing zero,
        // while the installed version appears as it was given.
        QCOMPARE(w.updateNotificationLabel->text(),
                 QString("A newer firmware version exists than is currently installed and will be updated to 1.3"));
        QVERIFY(w.cmdGetFirmware->isEnabled());
        QCOMPARE(w.downloadProgressBar->value(), 0);
        QCOMPARE(w.uploadProgressBar->value(), 0);
        // The panels keep their colours: orange above, green for the outcome.
        QCOMPARE(w.mainMessageOuterLabel->palette().color(QPalette::Window), QColor("#f5a623"));
        QCOMPARE(w.updateNotificationOuterLabel->palette().color(QPalette::Window), QColor("#8fd18b"));
    }

    void latestFirmwareLeavesUpdateDisabledAndEscapeIsExit() {
        Session s("130");
        UpdateFirmwareWindow w(s.update);
        w.show();
        QTRY_VERIFY(!w.updateNotificationLabel->text().isEmpty());
        QCOMPARE(w.updateNotificationLabel->text(), QString("The currently installed firmare is the latest version."));
        QVERIFY(!w.cmdGetFirmware->isEnabled());
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QVERIFY(s.update.model.closed);
        // Leaving by Escape must also raise the cancel flag, besides hiding the window and marking
        // the model closed.
        QVERIFY(s.state.download.bCancelDownload);
    }

    void exitWhileTheListIsFetchedClosesAtOnce() {
        Session s("123");
        // Session registers a single response, so the first entry is the version list.
        s.http.responses.begin()->second.hang = true;
        UpdateFirmwareWindow w(s.update);
        // The user clicks Exit while the check waits for the server, the interface's events handled.
        s.http.onTurn = [&] {
            QCoreApplication::processEvents();
            // Waiting for turn 3 puts the click in the middle of the fetch, not before it.
            if (s.http.turns == 3) QTest::mouseClick(w.cmdExit, Qt::LeftButton);
        };
        w.show();
        QTRY_VERIFY(s.http.aborted);
        QVERIFY(!w.isVisible());
        // An abandoned check must not report an outcome.
        QVERIFY(w.updateNotificationLabel->text().isEmpty());
    }
};

}  // namespace jx

QTEST_MAIN(jx::UpdateFirmwareWindowTest)
#include "update_firmware_window_test.moc"
