// OptionsDialog under the offscreen platform: the widgets show the model and the user's actions reach it;
// and the whole flow, from the dialog to the INI store and back after a restart.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "app/edition_profile.h"
#include "app/preferences_io.h"
#include "qt_platform/qt_settings_store.h"
#include "settings/settings_dialog.h"
#include "state/app_state.h"
#include "support/memory_settings_store.h"
#include "support/recording_folder_browser.h"
#include "platform/posix_file_system.h"
#include "ui/main_window.h"
#include "ui/options_dialog.h"
#include "ui_test_prompts.h"

using namespace jx;

namespace {

// Loads the defaults a fresh installation starts with.
void FreshPreferences(AppState& state, const std::string& product) {
    // The edition has to be in place first, because its AppName is part of what LoadPreferences is
    // given. The store is local and has had nothing written to it, so what lands in the
    // preferences, catalogue, column lists and exposure limits are the values used when no setting
    // exists.
    state.edition = MakeEditionContext(product);
    test::MemorySettingsStore store;
    LoadPreferences({store, state.edition.AppName, "/opt/j"}, RunningVersionText(), state.prefs, state.catalogue,
                    state.ColumnLists, state.ExposureLimits);
}

// Gives the row of the first exact match, or -1 when no item has the text. Passing -1 on to
// setCurrentRow selects nothing, so a misspelt text shows up as a failed comparison after the
// click on Add.
int Row(QListWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? -1 : list->row(found.first());
}

// A runner that plays the user's part on the model, as the real dialog would hand it over.
class PlayRunner : public SettingsDialogRunner {
public:
    explicit PlayRunner(std::function<void(SettingsDialog&)> play) : play_(std::move(play)) {}
    // Runs the script synchronously: no widget is made and no event loop starts. The script must
    // therefore close the model itself, for instance with OK(), before ViewOptions regains
    // control.
    void ShowModal(SettingsDialog& d) override { play_(d); }

private:
    std::function<void(SettingsDialog&)> play_;
};

}  // namespace

// Qt Test runs the slots in declaration order on one object, so the temporary directory, the
// prompts and the folder browser carry over from test to test, while each test builds its own
// AppState. A test that sets a canned answer in the prompts has to clear it again.
class OptionsDialogTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        Q_INIT_RESOURCE(resources);
        QVERIFY(config.isValid());
        // Must precede the first QtSettingsStore, so that its INI file lands in the temporary
        // directory and not in the configuration of whoever runs the tests.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    }

    void opensOnGeneralWithEveryControlFilled() {
        AppState state;
        FreshPreferences(state, "Ostrik_Hexamon");
        // Set before Load(), which fills the model from the preferences; the widgets then take
        // their text from the model.
        state.prefs.Company = "Acme";
        SettingsDialog model(state, {prompts, folders, "/opt/j"});
        model.Load();
        OptionsDialog w(model, state.edition);
        QCOMPARE(w.windowTitle(), QString("Settings"));
        QCOMPARE(w.cmdCancel->text(), QString("Cancel"));
        QCOMPARE(w.tabOptions->count(), 4);
        QCOMPARE(w.tabOptions->currentIndex(), 0);
        QCOMPARE(w.tabOptions->tabText(3), QString("Criteria"));
        QCOMPARE(w.txtCompany->text(), QString("Acme"));
        QCOMPARE(w.txtCompany->maxLength(), 30);
        QCOMPARE(w.txtDataDir->maxLength(), 100);
        QCOMPARE(w.cbGroupBy->count(), 5);
        QVERIFY(w.fraCommunication->isHidden());
        QCOMPARE(w.cbSerial->currentText(), QString("COM 1"));
        QCOMPARE(w.cbMode->count(), 5);
        QCOMPARE(w.listCurrent->item(w.listCurrent->count() - 1)->text(), QString("Exposure Points"));
        QVERIFY(w.chkVS->isHidden());
        QCOMPARE(w.sliderWidth->value(), 1);
        // The comparison is exact, so the trailing blank is part of the item's text.
        QCOMPARE(w.cbDisplayUnits->currentText(), QString("Metric "));
        QCOMPARE(w.strCritValue[0]->text(), QString("2.5"));
        // alignment() also carries the vertical flag, so the horizontal one is masked out before
        // comparing.
        QCOMPARE(w.strCritValue[0]->alignment() & Qt::AlignRight, Qt::AlignRight);
        QVERIFY(!w.fraWholeBody->isEnabled());
        QVERIFY(w.cmdOK->isDefault());
    }

    void listButtonsAndUnitsWorkThroughTheWidgets() {
        AppState state;
        FreshPreferences(state, "Ostrik_Hexamon");
        SettingsDialog model(state, {prompts, folders, "/opt/j"});
        model.Load();
        OptionsDialog w(model, state.edition);
        w.show();
        w.tabOptions->setCurrentIndex(1);
        w.listAvailable->setCurrentRow(Row(w.listAvailable, "Points [15m]"));
        QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
        const int n = w.listCurrent->count();
        // "Exposure Points" keeps the last row, n - 1, so an added column goes in just above it at
        // n - 2. The new row also becomes the current one, which is what lets the next click on
        // Move Up act on it and take it to n - 3.
        QCOMPARE(w.listCurrent->item(n - 2)->text(), QString("Points [15m]"));
        QCOMPARE(w.listCurrent->currentRow(), n - 2);
        QCOMPARE(w.tabOptions->currentIndex(), 1);  // an action does not go back to General
        QTest::mouseClick(w.cmdMoveUp, Qt::LeftButton);
        QCOMPARE(w.listCurrent->item(n - 3)->text(), QString("Points [15m]"));

        w.cbMode->setCurrentIndex(1);
        // isVisibleTo also looks at the parents below the dialog, so it would be false if the box
        // sat on a tab page that is not in front.
        QVERIFY(w.chkVS->isVisibleTo(&w));
        w.cbMode->setCurrentIndex(0);
        QCOMPARE(w.listCurrent->item(n - 3)->text(), QString("Points [15m]"));  // kept while switching

        w.tabOptions->setCurrentIndex(3);
        w.cbDisplayUnits->setCurrentIndex(1);
        // The 2.5 m/s² of the first box becomes 2.5 × 3.2808 = 8.202, shown with one decimal.
        QCOMPARE(w.strCritValue[0]->text(), QString("8.2"));
        // Without the selection the typed digits would be added to the old value instead of
        // replacing it.
        w.strCritValue[1]->selectAll();
        QTest::keyClicks(w.strCritValue[1], "32.81");
        // The model keeps its limits metric whatever unit the boxes show: 32.81 / 3.2808 =
        // 10.0006.
        QVERIFY(std::abs(model.WorkingLimits()[1] - 10.0006) < 1e-3);
        w.sliderWidth->setValue(3);
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(state.prefs.LineWidth, int16_t(3));
        QCOMPARE(state.prefs.DisplayUnits, std::string("Imperial"));
        // Box 0 holds the Action value of the first limits entry and box 1 its Limit, so the edit
        // of box 1 arrives here.
        QVERIFY(std::abs(state.ExposureLimits[0].Limit - 10.0006) < 1e-3);
        // The first index is one above the mode's index in cbMode, so mode 0 is list 1. Stored
        // column numbers can carry a sign, which has to be dropped before the catalogue is asked
        // for the name.
        QCOMPARE(state.catalogue.FieldName(1, std::abs(state.ColumnLists.At(1, 0)[std::size_t(n - 3)])),
                 std::string("Points [15m]"));
        test::VerifyNoUnexpectedPrompts(prompts);
    }

    void escapeCancelsAndTheLogoDialogFillsTheBox() {
        AppState state;
        FreshPreferences(state, "Jentrix");
        // A full copy, so that the comparison at the end covers every preference that takes part
        // in ==, not just the two edited here.
        const Preferences before = state.prefs;
        SettingsDialog model(state, {prompts, folders, "/opt/j"});
        model.Load();
        OptionsDialog w(model, state.edition);
        QVERIFY(w.fraCustom->isHidden());  // the Corvale edition without an A(8) group
        QVERIFY(!w.cbMode->isEnabled());
        // The canned answer to the next file prompt. It stays in the shared prompts until it is
        // cleared at the end of the test.
        prompts.path = "/pictures/logo.bmp";
        QTest::mouseClick(w.cmdBrowse1, Qt::LeftButton);
        QCOMPARE(prompts.request.title, std::string("Company Logo File"));
        QCOMPARE(w.txtLogo->text(), QString("/pictures/logo.bmp"));
        folders.answers = {std::string("/images")};
        w.txtImageDir->setFocus();
        // The dialog is not shown yet, so setFocus() alone delivers no FocusIn. The event is sent
        // by hand because Browse asks for the directory whose box had the focus last, as the title
        // checked below proves.
        QFocusEvent focusIn(QEvent::FocusIn);
        QApplication::sendEvent(w.txtImageDir, &focusIn);
        QTest::mouseClick(w.cmdBrowse2, Qt::LeftButton);
        QCOMPARE(folders.titles.back(), std::string("Select your default Image File directory"));
        QCOMPARE(w.txtImageDir->text(), QString("/images"));
        w.show();
        QTest::keyClick(&w, Qt::Key_Escape);
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QVERIFY(model.closed());
        // closed() is true after OK as well as after Cancel; confirmed() tells them apart.
        QVERIFY(!model.confirmed());
        QCOMPARE(state.prefs, before);
        prompts.path.clear();
    }

    // Change settings, close the main window, start it again over the same INI store.
    void settingsSurviveARestart() {
        // Both windows use this one store, while the block below destroys the first window and its
        // AppState. What the second window shows can thus only have come through the store.
        QtSettingsStore store;
        {
            AppState state;
            state.edition = MakeEditionContext("Jentrix");
            PosixFileSystem files;
            AppServices services{store, prompts, "/opt/jentrix", files};
            services.folders = &folders;
            MainWindow w(state, services);
            w.Load();
            w.RefreshMenuState();
            PlayRunner runner([](SettingsDialog& d) {
                d.cbGroupBy.index = 1;  // Employee
                d.txtCompany = "Vibration Surveys Ltd";
                d.sliderWidth = 5;
                // The order of these calls matters: the unit and its reference come first, because
                // the text "130" is converted with whatever is chosen when it is entered.
                d.DisplayUnitsChosen(2);  // dB
                d.ReferenceChosen(0);     // e*10 -6
                d.CritValueEdited(0, "130");
                // Switching the mode changes which columns listCurrent holds, so it comes before
                // the row is picked. Row 4 moved up once ends at index 3, where the restarted
                // window is asked for it.
                d.ModeChosen(1);
                d.chkVS = true;
                d.listCurrent.index = 4;  // Note
                d.MoveUpClicked();
                d.OK();
            });
            w.logic().ViewOptions(runner, {prompts, folders, "/opt/jentrix"});
            QVERIFY(w.close());
        }
        QCoreApplication::sendPostedEvents();  // the store writes its file when the event loop next runs
        // The folder and the file bear the same name below XDG_CONFIG_HOME.
        const QString ini = config.path() + "/Corvale Jentrix/Corvale Jentrix.ini";
        QVERIFY2(QFile::exists(ini), qPrintable(ini));

        AppState state;
        state.edition = MakeEditionContext("Jentrix");
        PosixFileSystem files;
        AppServices services{store, prompts, "/opt/jentrix", files};
        MainWindow w(state, services);
        w.Load();
        QCOMPARE(state.prefs.GroupBy, std::string("Employee"));
        QCOMPARE(state.prefs.Company, std::string("Vibration Surveys Ltd"));
        QCOMPARE(state.prefs.LineWidth, int16_t(5));
        QCOMPARE(state.prefs.DisplayUnits, std::string("dB"));
        QCOMPARE(state.prefs.dBReferenceValue, std::string("e*10 -6"));
        QCOMPARE(state.prefs.WBV_ExpPoints, int16_t(1));
        // 130 dB over the reference 1e-6 is 10^(130/20) × 1e-6 = 3.16228 m/s², so the limit is
        // stored metric and not as decibels.
        QVERIFY(std::abs(state.ExposureLimits[0].Action - 3.16228) < 1e-4);
        QCOMPARE(state.catalogue.FieldName(2, state.ColumnLists.At(2, 0)[3]), std::string("Note"));
        test::VerifyNoUnexpectedPrompts(prompts);
    }

private:
    // Removes the directory and the INI file in it when the test object is destroyed.
    QTemporaryDir config;
    test::UiTestPrompts prompts;
    test::RecordingFolderBrowser folders;
};

QTEST_MAIN(OptionsDialogTest)
#include "options_dialog_test.moc"
