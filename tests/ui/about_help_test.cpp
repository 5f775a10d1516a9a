// The about box, the help window, the manual and the web pages from the main window's menus and
// home page, under the offscreen platform, with the help sets and manuals the build made.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "app/edition_profile.h"
#include "app/string_table.h"
#include "qt_platform/qt_help_viewer.h"
#include "qt_platform/qt_shell.h"
#include "shell/about_box.h"
#include "shell/help_commands.h"
#include "support/memory_settings_store.h"
#include "support/recording_shell.h"
#include "ui/about_dialog.h"
#include "platform/posix_file_system.h"
#include "ui/main_window.h"
#include "ui/home_page.h"
#include "ui/picture_widget.h"
#include "ui/twips.h"

using namespace jx;

namespace {

// Records every message; answers AnswerNo to questions.
class NotingPrompts : public Prompts {
public:
    // The low four bits of style select the button set, so the mask drops the remaining flags
    // before the comparison. A yes/no box gets AnswerNo and other sets get AnswerOk; the message
    // is recorded in both cases.
    int MsgBox(const std::string& p, int style, const std::string& title) override {
        messages.push_back({p, title});
        return (style & 0x0F) == MsgYesNo ? AnswerNo : AnswerOk;
    }
    std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&) override { return {}; }
    std::optional<FileDialogResult> OpenFileDialog(const FileDialogRequest&) override { return {}; }
    std::optional<FileDialogResult> SaveFileDialog(const FileDialogRequest&) override { return {}; }
    void Beep() override {}
    // Each pair holds the text first and the title second, in the order the boxes were raised.
    std::vector<std::pair<std::string, std::string>> messages;
};

// A complete application around one main window, built afresh by each test that needs it, so
// recorded messages and opened targets start empty. Member order matters: services is built from
// store, prompts and files, which must exist before it, and w comes last so that the window is
// destroyed while state and services are still alive.
struct Window {
    Window(const std::string& product, const std::string& folder, bool recordingShell = true) {
        state.edition = MakeEditionContext(product);
        // The string lookup takes the edition as its argument, so the context has to be made on
        // the line before.
        state.edition.HomePageUrl = LoadEditionString(state.edition, 5002);
        services.programFolder = folder;
        if (recordingShell) services.shell = &shell;
        w = std::make_unique<MainWindow>(state, services);
        w->Load();
        // Triggering a disabled QAction does nothing, so the menu state is brought up to date
        // before a test triggers any item.
        w->RefreshMenuState();
        w->resize(1200, 800);
        w->show();
    }
    test::MemorySettingsStore store;
    NotingPrompts prompts;
    test::RecordingShell shell;
    AppState state;
    PosixFileSystem files;
    AppServices services{store, prompts, "", files};
    std::unique_ptr<MainWindow> w;
};

// Clicks the centre of the picture that the home page holds under this key. A missing picture
// records a failure and returns from this helper, which keeps the null pointer from being used but
// does not end the calling test.
void ClickTwin(HomePage* page, const QString& key) {
    PictureWidget* twin = page->twin(key);
    QVERIFY2(twin, qPrintable(key));
    QTest::mouseClick(twin, Qt::LeftButton, {}, twin->rect().center());
}

// Finds a window that the test has no pointer to by its object name. Hidden windows are passed
// over, since a closed window can still be in Qt's list; with no match the result is null, which
// callers must check.
QWidget* TopLevel(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible()) return w;
    return nullptr;
}

}  // namespace

class AboutHelpTest : public QObject {
    Q_OBJECT
private slots:
    // Resources linked in from a static library are not registered by themselves, so this has to
    // run before the first widget asks for a picture.
    void initTestCase() { Q_INIT_RESOURCE(resources); }

    void theAboutBoxIsLaidOutAsItsModelSaysForEveryEdition() {
        for (const char* product :
             {"Hexamon", "Ostrik_Hexamon", "Brunmoor_Hexamon", "Tellwin_Hexamon", "Marrick_Hexamon", "Jentrix", "Larkspan"}) {
            // The three numbers are the version parts, which the versionLabel check at the end of
            // the loop expects as "Version 4.5.1".
            const AboutBox box = MakeAboutBox(MakeEditionContext(product), 4, 5, 1);
            AboutDialog about(box, nullptr);
            QCOMPARE(about.windowTitle(), QString::fromStdString(box.caption));
            // The model measures in twips and the widgets in pixels. Both sides go through
            // TwipsToPx, so the comparison allows no rounding difference.
            QCOMPARE(about.size(), QSize(TwipsToPx(box.width), TwipsToPx(box.height)));
            QVERIFY(about.logo);
            QCOMPARE(about.logo->geometry().top(), TwipsToPx(box.logo.top));
            QCOMPARE(about.cmdOK->geometry().top(), TwipsToPx(box.ok.top));
            for (const AboutLabel& l : box.labels) {
                QLabel* label = about.label(QString::fromStdString(l.name));
                QVERIFY2(label, l.name.c_str());
                QCOMPARE(label->text(), QString::fromStdString(l.text));
                // The dialog is not shown in this test, so isVisible() would be false for all
                // labels. isVisibleTo() tells whether the label would appear once its dialog does,
                // which is what the model's flag means.
                QCOMPARE(label->isVisibleTo(&about), l.visible);
                QCOMPARE(label->geometry().topLeft(), QPoint(TwipsToPx(l.rect.left), TwipsToPx(l.rect.top)));
                QCOMPARE(label->font().bold(), l.bold);
                QCOMPARE(label->font().underline(), l.link);
            }
            QCOMPARE(about.label("versionLabel")->text(), QString("Version 4.5.1"));
        }
    }

    void helpMenuAboutOpensTheBoxAndItsLabelsOpenTheirTargets() {
        Window win("Hexamon", "/opt/hexamon");
        bool shown = false;
        // The box is modal, so the trigger further down does not return until it closes. The
        // checks are therefore queued first and run inside the box's own event loop; the final
        // click on OK ends that loop. If the box is not found, shown stays false and the test
        // fails after the trigger.
        QTimer::singleShot(0, [&] {
            auto* about = qobject_cast<AboutDialog*>(QApplication::activeModalWidget());
            QVERIFY(about);
            shown = true;
            QCOMPARE(about->parentWidget(), static_cast<QWidget*>(win.w.get()));
            // The labels are clicked in the order 0, 2, 1, and the recorded targets must follow
            // the clicks: the web address, then the sales address from label 2, then the info
            // address from label 1.
            QTest::mouseClick(about->label("webLabel(0)"), Qt::LeftButton);
            QTest::mouseClick(about->label("webLabel(2)"), Qt::LeftButton);
            QTest::mouseClick(about->label("webLabel(1)"), Qt::LeftButton);
            QTest::mouseClick(about->label("webLabel(3)"), Qt::LeftButton);  // blank: nothing to open
            QTest::mouseClick(about->cmdOK, Qt::LeftButton);
        });
        QVERIFY(win.w->mnuHelpAbout->isEnabled());
        win.w->mnuHelpAbout->trigger();
        QVERIFY(shown);
        QCOMPARE(win.shell.opened, (std::vector<std::string>{"www.ravelle.example.com", "mailto:sales@ravelle.example.com",
                                                            "mailto:info@ravelle.example.com"}));
        win.w->mnuHelpConnect->trigger();
        // The menu item passes an address with its scheme, where the box's label passed the bare
        // host name. Reading back() looks at the newest entry, past the three left by the box.
        QCOMPARE(win.shell.opened.back(), std::string("http://www.ravelle.example.com"));
    }

    void helpContentsShowsTheBuiltHelpSetWithBackAndForward() {
        Window win("Jentrix", JENTRIX_PROGRAM_DIR);
        win.w->mnuHelpContents->trigger();
        // No message means the help set was found; a folder without one raises a message instead,
        // as aMissingHelpSetSaysSo shows.
        QVERIFY(win.prompts.messages.empty());
        auto* help = qobject_cast<HelpWindow*>(TopLevel("helpWindow"));
        QVERIFY(help);
        QCOMPARE(help->windowTitle(), QString("Corvale Jentrix Help"));
        QTextBrowser* b = help->browser();
        QVERIFY(b->toPlainText().contains("Reading the Calculator and VDV figures"));
        // The relative name is resolved against the page now shown. This makes the second history
        // entry, so Back leads to the contents page, Forward returns to the figures, and Contents
        // goes to the first page by itself. The window title follows the page and tells which one
        // is showing.
        b->setSource(QUrl("figures.html"));
        QVERIFY(b->toPlainText().contains("400 points"));
        QVERIFY(b->toPlainText().contains("2.5 m/s"));
        QCOMPARE(help->windowTitle(), QString("Reading the Calculator and VDV figures"));
        QVERIFY(help->actBack->isEnabled());
        help->actBack->trigger();
        QCOMPARE(help->windowTitle(), QString("Corvale Jentrix Help"));
        help->actForward->trigger();
        QCOMPARE(help->windowTitle(), QString("Reading the Calculator and VDV figures"));
        help->actContents->trigger();
        QCOMPARE(help->windowTitle(), QString("Corvale Jentrix Help"));
        help->close();
    }

    void everyEditionsHelpSetAndManualWereBuilt() {
        for (const char* product :
             {"Hexamon", "Ostrik_Hexamon", "Brunmoor_Hexamon", "Tellwin_Hexamon", "Marrick_Hexamon", "Jentrix", "Larkspan"}) {
            const EditionContext ctx = MakeEditionContext(product);
            const QString page = QString::fromStdString(HelpContentsPage(ctx, JENTRIX_PROGRAM_DIR));
            const QString manual = QString::fromStdString(ManualFile(ctx, JENTRIX_PROGRAM_DIR));
            QVERIFY2(QFile::exists(page), qPrintable(page));
            // QFileInfo gives size 0 for a file that does not exist, so this one check covers both
            // a missing manual and one too small to hold real pages.
            QVERIFY2(QFileInfo(manual).size() > 1000, qPrintable(manual));
            QFile f(page);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(QString::fromUtf8(f.readAll()).contains(QString::fromStdString(ctx.AppName) + " Help"));
            // The manual says what the help pages say.
            QProcess text;
            // The "-" sends the extracted text to standard output, where it is read after the
            // process ends. The wait also fails if pdftotext cannot be started, so the tool must
            // be installed where the test runs.
            text.start("pdftotext", {manual, "-"});
            QVERIFY(text.waitForFinished(20000));
            const QString manualText = QString::fromUtf8(text.readAllStandardOutput());
            QVERIFY(manualText.contains(QString::fromStdString(ctx.AppName) + " User Manual"));
            QVERIFY(manualText.contains("Reading the Calculator and VDV figures"));
            QVERIFY(manualText.contains("Updating the instrument's firmware"));
            // The placeholder for the application name must have been filled in; finding it in the
            // text means a page went into the manual unprocessed.
            QVERIFY(!manualText.contains("{{APP}}"));
        }
    }

    void aMissingHelpSetSaysSo() {
        QTemporaryDir empty;
        Window win("Larkspan", empty.path().toStdString());
        win.w->mnuHelpContents->trigger();
        QCOMPARE(win.prompts.messages.size(), std::size_t(1));
        // The comparison is exact, including the two spaces before "help".
        QCOMPARE(win.prompts.messages[0].first, std::string("Unable to display  help."));
        QCOMPARE(win.prompts.messages[0].second, win.w->windowTitle().toStdString());
    }

    void homePagePicturesOpenTheManualAndTheProductsPage() {
        Window corvale("Jentrix", "/opt/jentrix");
        corvale.shell.pdfReader = true;
        ClickTwin(corvale.w->LogoBox, "imgManual");
        QCOMPARE(corvale.shell.opened, std::vector<std::string>{"/opt/jentrix/manuals/JentrixUserManual.pdf"});

        Window ostrik("Ostrik_Hexamon", "/opt/hexamon");
        // Without a reader the question is asked, and NotingPrompts answers No. The manual is
        // still handed to the shell, so opened holds the PDF first and the web page from the
        // second click after it, with one message in all.
        ostrik.shell.pdfReader = false;  // "Install Adobe Reader?" is answered No
        ClickTwin(ostrik.w->LogoBox, "imgManual");
        ClickTwin(ostrik.w->LogoBox, "imgProductsOstrik");
        QCOMPARE(ostrik.prompts.messages.size(), std::size_t(1));
        QCOMPARE(ostrik.prompts.messages[0].first, std::string("Install Adobe Reader?"));
        QCOMPARE(ostrik.shell.opened, (std::vector<std::string>{"/opt/hexamon/manuals/HexamonPro.pdf",
                                                               "http://www.ostrik.example.com"}));
        Window pendrake("Larkspan", "/opt/larkspan");
        ClickTwin(pendrake.w->LogoBox, "imgProductsPendrake");
        QCOMPARE(pendrake.shell.opened, std::vector<std::string>{"http://www.pendrake.example.net/products"});
    }

    void theSettingsPictureOpensTheSettingsDialog() {
        Window win("Jentrix", "/opt/jentrix");
        bool shown = false;
        // As with the about box, the check is queued before the click because the modal dialog
        // holds up ClickTwin until Cancel closes it.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            QCOMPARE(dialog->objectName(), QString("OptionsDialog"));
            shown = true;
            QTest::mouseClick(dialog->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
        });
        ClickTwin(win.w->LogoBox, "imgSettings");
        QVERIFY(shown);
    }

    void shellTargetsBecomeTheRightAddresses() {
        QCOMPARE(ShellTargetUrl("http://www.example.com"), QUrl("http://www.example.com"));
        // A bare host name gets the http scheme, addresses that have a scheme stay as they are,
        // and a path becomes a file URL. The path contains a space to show that it survives the
        // conversion.
        QCOMPARE(ShellTargetUrl("www.example.com").scheme(), QString("http"));
        QCOMPARE(ShellTargetUrl("mailto:info@example.com"), QUrl("mailto:info@example.com"));
        QCOMPARE(ShellTargetUrl("/opt/j/manuals/Larkspan UserManual.pdf"),
                 QUrl::fromLocalFile("/opt/j/manuals/Larkspan UserManual.pdf"));
    }

    void aPdfReaderIsFoundByTheDesktopsDefaultForPdf() {
        QTemporaryDir home;
        // The variables belong to the whole process, so their values are kept here and put back at
        // the end for whatever runs later.
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME"), oldData = qgetenv("XDG_DATA_HOME"),
                         oldDirs = qgetenv("XDG_DATA_DIRS");
        // Pointing all three at the temporary folder hides the defaults of the machine running the
        // test. The "none" folder is not created, so no system-wide entry can be found.
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
        qputenv("XDG_DATA_DIRS", (home.path() + "/none").toUtf8());
        QtShell shell;
        // The same shell object is asked again after the files are written, so the answer must
        // come from the current files and not from an earlier lookup.
        QVERIFY(!shell.PdfReaderRegistered());
        QDir().mkpath(home.path() + "/data/applications");
        QDir().mkpath(home.path() + "/config");
        QFile desktop(home.path() + "/data/applications/reader.desktop");
        QVERIFY(desktop.open(QIODevice::WriteOnly));
        desktop.write("[Desktop Entry]\nType=Application\nName=Reader\nExec=true %f\nMimeType=application/pdf;\n");
        desktop.close();
        QFile defaults(home.path() + "/config/mimeapps.list");
        QVERIFY(defaults.open(QIODevice::WriteOnly));
        // The name must match the desktop file written above, which is how the default leads to an
        // installed application. Closing both files flushes them before the shell looks.
        defaults.write("[Default Applications]\napplication/pdf=reader.desktop\n");
        defaults.close();
        QVERIFY(shell.PdfReaderRegistered());
        for (const auto& [name, old] : {std::pair{"XDG_CONFIG_HOME", oldConfig}, std::pair{"XDG_DATA_HOME", oldData},
                                        std::pair{"XDG_DATA_DIRS", oldDirs}}) {
            // An empty saved value means the variable was unset or empty; it is removed in either
            // case.
            if (old.isEmpty()) qunsetenv(name);
            else qputenv(name, old);
        }
    }
};

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(AboutHelpTest)
#include "about_help_test.moc"
