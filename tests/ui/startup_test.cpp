/*
 * Drives the start-up sequence against real windows and checks what a user would meet: the order
 * of the steps, the home page, pictures drawn ahead, and settings that survive a restart. A
 * recording host stands in for the program's shell and notes each step that Main() asks for. The
 * remaining tests build windows, pages or stores directly. They share one temporary configuration
 * folder, and Qt Test runs them in the order they are declared, so settings written by one test
 * are there for the next.
 */
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QTest>
#include <QThreadPool>
#include <QToolBar>

#include <optional>

#include "state/app_state.h"
#include "shell/main_window_settings.h"
#include "platform/posix_file_system.h"
#include "shell/startup.h"
#include "qt_platform/program_folders.h"
#include "ui/main_window.h"
#include "ui/home_page.h"
#include "ui/picture_widget.h"
#include "ui/drawn_picture_cache.h"
#include "qt_platform/qt_locale.h"
#include "qt_platform/qt_settings_store.h"
#include "ui/set_form_text.h"
#include "ui_test_prompts.h"

using namespace jx;

namespace {

using NoPrompts = jx::test::UiTestPrompts;

// Runs the start-up sequence with real windows, recording the order of its steps.
class RecordingHost : public StartupHost {
public:
    // The state and services are held by reference, so the caller declares them before the host
    // and they outlive the window it makes.
    RecordingHost(AppState& s, AppServices& sv, std::string productName)
        : state(s), services(sv), product(std::move(productName)) {}
    std::string ProductName() override { return product; }
    Locale& UserLocale() override { steps << "probe"; return locale; }
    void SetApplicationTitle(const std::string&) override { steps << "title"; }
    void ShowSplash(const EditionProfile&) override { steps << "splash"; }
    // The window comes into being here. The caption, menu refresh and show steps dereference
    // `main` without a check, so they may come only after this one.
    void LoadMainWindow() override {
        steps << "load";
        main = std::make_unique<MainWindow>(state, services);
        main->Load();
    }
    void SetMainCaption(const std::string& c) override { steps << "caption"; main->setWindowTitle(QString::fromStdString(c)); }
    void RefreshMenuState() override { steps << "refresh"; main->RefreshMenuState(); }
    void CloseSplash() override { steps << "unsplash"; }
    void ShowMainWindow() override { steps << "show"; main->showMaximized(); }
    AppState& state;
    AppServices& services;
    std::string product;
    QtLocale locale;
    QStringList steps;
    // Declared last and so destroyed first, while the locale and the other members still exist.
    std::unique_ptr<MainWindow> main;
};

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        Q_INIT_RESOURCE(resources);
        QVERIFY(config.isValid());
        // Set before the first settings store is made, so that the tests read and write a
        // temporary folder and never the user's own settings.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    }
    // Runs after each test function. Taking the problems also clears them, so one test's stray
    // prompt is not charged to the next.
    void cleanup() { jx::test::VerifyNoUnexpectedPrompts(prompts); }

    // An installed program's folder is not the user's: the data folder defaults to the documents
    // folder, made when missing; a folder the user can write (a build folder) stays the default.
    void dataFolderDefaultsToOneTheUserCanWrite() {
        QTemporaryDir home;
        const QByteArray before = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        // Nothing can normally be created below this path, so the function has to fall back to the
        // documents folder under the temporary HOME.
        const QString documents = QString::fromStdString(jx::DefaultDataFolder("/nonexistent/share/jentrix"));
        QVERIFY2(documents.startsWith(home.path()), qPrintable(documents));
        QVERIFY(QFileInfo(documents).isDir());
        QCOMPARE(QString::fromStdString(jx::DefaultDataFolder(home.path().toStdString())), home.path());
        qputenv("HOME", before);
    }

    void startsOnTheHomePageWithFileCommandsDisabled() {
        AppState state;
        QtSettingsStore store;
        PosixFileSystem files;
        AppServices services{store, prompts, "/opt/jentrix", files};
        RecordingHost host(state, services, "Jentrix");
        Main(state, host);
        // The caption and the menu state are set between loading and showing, so the window first
        // appears complete, and the splash has closed by then.
        QCOMPARE(host.steps, (QStringList{"probe", "title", "splash", "load", "caption", "refresh", "unsplash", "show"}));
        MainWindow& w = *host.main;
        QCOMPARE(w.windowTitle(), QString("Corvale Jentrix"));
        QCOMPARE(w.mnuFilePrint->text(), QString("&Print"));
        QCOMPARE(w.mnuFileExit->text(), QString("E&xit"));
        QCOMPARE(w.mnuHelpContents->text(), QString("&Corvale Jentrix"));
        QCOMPARE(w.mnuHelpConnect->text(), QString("Corvale &Homepage"));
        for (QAction* a : {w.mnuFileClose, w.mnuFilePrint, w.mnuFileSave, w.mnuFileSaveAs, w.ToolbarButton("Print"),
                           w.ToolbarButton("Save")})
            QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
        // QCOMPARE needs both sides to have the same type, hence the cast to the base class.
        QCOMPARE(w.rightPane->currentWidget(), static_cast<QWidget*>(w.LogoBox));
        QVERIFY(w.LogoBox->normal("imgManual"));
        QVERIFY(!w.LogoBox->normal("imgProducts"));  // this edition has no products button
        // This holds only while the configuration folder has no stored value.
        // closingWritesSettingsAndTheSecondStartReadsThemBack() saves "Employee" there, so it must
        // stay below this test.
        QCOMPARE(state.prefs.GroupBy, std::string("Tool"));  // first run of this version
    }

    void homePageTwinShowsOnHoverAndRunsItsAction() {
        HomePage page(Edition::Ostrik);
        page.resize(900, 500);
        page.show();
        bool ran = false;
        page.setAction("imgOpenFile", [&] { ran = true; });
        QVERIFY(page.normal("imgProductsOstrik"));
        // The signal is emitted directly, so the check does not depend on where the real pointer
        // stands. The twin then lies ready for the click, and it is the twin that runs the action
        // set under the shared name.
        emit page.normal("imgOpenFile")->hovered();
        QVERIFY(page.twin("imgOpenFile")->isVisible());
        QTest::mouseClick(page.twin("imgOpenFile"), Qt::LeftButton);
        QVERIFY(ran);
        QTest::mouseMove(&page, QPoint(2, 2));
        page.hideTwins();
        QVERIFY(!page.twin("imgOpenFile")->isVisible());
    }

    // The splash and the home page's buttons are drawn on a worker while their windows open: the
    // first paint must show exactly the pixels the picture drawn in place shows, and show them from
    // the worker's drawing (a wrong background given to it shows through the transparent corners).
    void picturesDrawnAheadShowTheirPixelsDrawnInPlace() {
        const struct {
            const char* resource;
            QSize size;
        } cases[] = {{":/artwork/ostrik/splash.svg", {450, 335}}, {":/artwork/common/imgDownload.svg", {220, 117}},
                     {":/artwork/ostrik/imgProductsOstrik.svg", {220, 117}}};
        for (const auto& c : cases) {
            // Without a brush the picture is drawn when the box is grabbed. With one, drawAhead()
            // starts first and the brush is the background it draws on, which must match the white
            // of the box's palette for the pixels to agree.
            auto shown = [&c](std::optional<QBrush> ahead) {
                QWidget box;
                box.setFixedSize(c.size);
                QPalette pal = box.palette();
                pal.setColor(QPalette::Window, Qt::white);
                box.setPalette(pal);
                auto* picture = new PictureWidget(c.resource, &box);
                picture->setGeometry(box.rect());
                if (ahead) picture->drawAhead(*ahead);
                return box.grab().toImage();
            };
            const QImage inPlace = shown(std::nullopt);
            QCOMPARE(shown(QBrush(Qt::white)), inPlace);
            // Red differs from the box's real background, so an equal image would mean that the
            // drawing made ahead was not the one shown. The splash is left out, as its path does
            // not contain "img".
            if (QString(c.resource).contains("img")) QVERIFY(shown(QBrush(Qt::red)) != inPlace);
        }
    }

    // A picture drawn ahead is kept in the user's cache folder, and a later drawing of it copies the
    // kept pixels back: the same pixels, read from that file, and drawn again when the file is damaged.
    void picturesDrawnAheadAreKeptAndCopiedBack() {
        QTemporaryDir cacheHome;
        const QByteArray before = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());
        const QSize size(450, 335);
        auto shown = [&size](bool ahead) {
            QWidget box;
            box.setFixedSize(size);
            auto* picture = new PictureWidget(":/artwork/corvale/splash.svg", &box);
            picture->setGeometry(box.rect());
            if (ahead) picture->drawAhead(box.palette().brush(QPalette::Window));
            const QImage image = box.grab().toImage();
            // The file is written on a pool thread. Without this wait the folder could be listed,
            // or the next drawing begun, before the file is complete.
            QThreadPool::globalInstance()->waitForDone();  // the keeping of the drawing
            return image;
        };
        const QImage inPlace = shown(false);
        QCOMPARE(shown(true), inPlace);
        const QFileInfoList kept = QDir(DrawnPictureCache::DefaultFolder()).entryInfoList(QDir::Files);
        // Two drawings have been made by now, one in place and one ahead, and they leave a single
        // file.
        QCOMPARE(kept.size(), 1);
        QVERIFY(kept[0].filePath().startsWith(cacheHome.path()));
        QCOMPARE(shown(true), inPlace);

        // The kept file is what the second drawing showed: pixels changed in it show.
        QFile file(kept[0].filePath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray bytes = file.readAll();
        QByteArray red = bytes;
        // The pixels are the last 450 * 335 * 4 = 603000 bytes of the file, so starting that far
        // from its end leaves whatever precedes them intact. Each four bytes are replaced by four
        // others, so the length stays the same and the file still passes as undamaged.
        for (qsizetype k = bytes.size() - qsizetype(size.width()) * size.height() * 4; k + 3 < red.size(); k += 4)
            red.replace(k, 4, QByteArray::fromHex("0000ffff"));
        // readAll() left the position at the end, so without the seek the red copy would be
        // appended instead of replacing the contents.
        QVERIFY(file.seek(0) && file.write(red) == red.size());
        file.close();
        QCOMPARE(shown(true).pixelColor(10, 10), QColor(Qt::red));

        // A damaged file is drawn over, and the picture is right again.
        QVERIFY(file.resize(bytes.size() / 2));
        // Cut to half its length, the file no longer holds all the pixels. The picture must still
        // be right, the size check then shows that the file was written anew in full, and the last
        // drawing uses that new file.
        QCOMPARE(shown(true), inPlace);
        QCOMPARE(QFileInfo(file.fileName()).size(), bytes.size());
        QCOMPARE(shown(true), inPlace);
        qputenv("XDG_CACHE_HOME", before);
    }

    void closingWritesSettingsAndTheSecondStartReadsThemBack() {
        QtSettingsStore store;
        PosixFileSystem files;
        AppServices services{store, prompts, "/opt/jentrix", files};
        {
            AppState state;
            state.edition = MakeEditionContext("Jentrix");
            MainWindow w(state, services);
            w.Load();
            state.prefs.GroupBy = "Employee";
            state.prefs.Company = "Acme, Ltd";
            // Stored as hundredths: 1.15 becomes "115" below. In double arithmetic 1.15 * 100
            // falls just short of 115, so a conversion that cut off the fraction would give 114.
            state.ExposureLimits[1].Limit = 1.15;
            // The list is normalised: positive numbers come first and negative ones after, each in
            // their given order, so "-4,2,-5,1" is saved as "2,1,-4,-5". Columns() returns only
            // the positive ones, here {2, 1}.
            state.ColumnLists.LoadStoredText(1, 0, "-4,2,-5,1", state.catalogue.Size(1));
            w.tbToolbar->hide();
            w.close();
        }
        // A separate QSettings reads the file back, so these checks see the stored keys and texts
        // and not values still held by the window or its state.
        QSettings ini(QSettings::IniFormat, QSettings::UserScope, "Corvale Jentrix", "Corvale Jentrix");
        QCOMPARE(ini.value("Settings/Version").toString(), QString::fromStdString(RunningVersionText()));
        QCOMPARE(ini.value("Preferences/Toolbar").toString(), QString("False"));
        QCOMPARE(ini.value("Preferences/WBV_RMS_LimitValue").toString(), QString("115"));
        QCOMPARE(ini.value("Preferences/Fields/HARM_Screen").toString(), QString("2,1,-4,-5"));
        QVERIFY(QFile::exists(config.path() + "/Corvale Jentrix/Corvale Jentrix.ini"));

        // Two further runs: every preference comes back unchanged.
        AppState first, second;
        // Each window closes, and so saves again, before the next one loads. The second state has
        // therefore been through one more round of saving, and equality with the first shows that
        // nothing drifts.
        for (AppState* s : {&first, &second}) {
            s->edition = MakeEditionContext("Jentrix");
            MainWindow w(*s, services);
            w.Load();
            // The window is never shown here, so isVisible() would be false for any toolbar.
            // isHidden() tells whether the toolbar itself was hidden.
            QVERIFY(w.tbToolbar->isHidden());
            w.close();
        }
        QCOMPARE(first.prefs.GroupBy, std::string("Employee"));
        QCOMPARE(first.prefs.Company, std::string("Acme, Ltd"));
        QVERIFY(first.prefs == second.prefs);
        QVERIFY(first.ColumnLists == second.ColumnLists);
        QVERIFY(first.ExposureLimits == second.ExposureLimits);
        QCOMPARE(first.ColumnLists.Columns(1, 0), (std::vector<int>{2, 1}));
    }

    void closingWritesTheSettingsFileOnce() {
        const QString path = config.path() + "/Corvale Jentrix/Corvale Jentrix.ini";
        // A file that is missing or cannot be opened counts as empty, so the comparison also works
        // before the first write.
        auto bytes = [&path] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        {
            QtSettingsStore store;
            PosixFileSystem files;
            AppServices services{store, prompts, "/opt/jentrix", files};
            AppState state;
            state.edition = MakeEditionContext("Jentrix");
            MainWindow w(state, services);
            w.Load();
            state.prefs.Company = "Written once";
            const QByteArray before = bytes();
            w.close();
            // The store is still alive here and holds the new values back. They are looked for in
            // the file only after the block has destroyed it.
            QCOMPARE(bytes(), before);  // dozens of values, none written one by one
        }
        QVERIFY(bytes().contains("Company=Written once"));
    }

    void windowsStyleFieldSectionIsRead() {
        // A Windows-style section name and an unquoted list are read as the same keys.
        QFile f(config.path() + "/Legacy/Legacy.ini");
        // QFile does not create folders, so this has to come before the open.
        QDir().mkpath(config.path() + "/Legacy");
        QVERIFY(f.open(QIODevice::WriteOnly));
        // QSettings reads an unquoted value with commas as a list of strings, so the store has to
        // join it again to give back "3,-2,1".
        f.write("[Preferences\\Fields]\nVDV_Print=3,-2,1\n");
        f.close();
        QtSettingsStore store;
        QCOMPARE(store.GetSetting("Legacy", "Preferences\\Fields", "VDV_Print", ""), std::string("3,-2,1"));
    }

    void setFormTextRules() {
        EditionContext ctx = MakeEditionContext("Larkspan");
        QWidget dialog;
        dialog.setProperty(kTagProperty, "1067");
        auto* blank = new QLabel("designed", &dialog);
        auto* tagged = new QLabel("designed", &dialog);
        tagged->setProperty(kTagProperty, "1030");
        auto* button = new QPushButton("designed", &dialog);
        button->setProperty(kTagProperty, "1065");
        // A tooltip property that is not a number yields an empty tooltip, not the raw text.
        button->setProperty(kToolTipProperty, "not a number");
        SetFormText(&dialog, false, ctx, nullptr);
        QCOMPARE(dialog.windowTitle(), QString("About Larkspan"));
        QCOMPARE(blank->text(), QString());
        QCOMPARE(tagged->text(), QString("Larkspan Vibration"));
        QCOMPARE(button->text(), QString("Cancel"));
        QCOMPARE(button->toolTip(), QString());

        QWidget settings;
        // Both calls pass the same arguments, yet the untagged label is emptied in the dialog
        // tagged 1067 and keeps its text in this one tagged 1059.
        settings.setProperty(kTagProperty, "1059");
        auto* kept = new QLabel("Company:", &settings);
        SetFormText(&settings, false, ctx, nullptr);
        QCOMPARE(settings.windowTitle(), QString("Settings"));
        QCOMPARE(kept->text(), QString("Company:"));
    }

private:
    QTemporaryDir config;
    NoPrompts prompts;
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
