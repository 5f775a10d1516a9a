#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>

#include "app/edition_profile.h"
#include "state/app_state.h"
#include "shell/startup.h"
#include "files/file_manager.h"
#include "ui/file_open_task.h"
#include "ui/main_window.h"
#include "ui/splash_window.h"
#include "qt_platform/qt_locale.h"
#include "platform/posix_file_system.h"
#include "qt_platform/qt_prompts.h"
#include "qt_platform/qt_settings_store.h"
#include "qt_platform/program_folders.h"

namespace {

using namespace jx;

class QtStartupHost : public StartupHost {
public:
    QtStartupHost(AppState& state, AppServices& services) : state_(state), services_(services) {}
    std::string ProductName() override { return JENTRIX_PRODUCT_NAME; }
    Locale& UserLocale() override { return locale_; }
    void SetApplicationTitle(const std::string& title) override {
        QApplication::setApplicationDisplayName(QString());
        QApplication::setApplicationName(QString::fromStdString(title));
    }
    void ShowSplash(const EditionProfile&) override {
        splash_ = std::make_unique<SplashWindow>(state_.edition);
        // The font configuration and the program's font, which the main window's first text needs, are
        // loaded on a worker while this thread shows the splash (most of which is waiting on the window
        // system): loaded here, they held up the splash's paint by as long.
        fontLoad_ = QtConcurrent::run([font = QApplication::font()] { QFontMetrics(font).height(); });
        splash_->show();
        // Until the window system has mapped the window a repaint draws nothing; a stuck window
        // manager costs the splash, never the start.
        QTimer limit;
        limit.setSingleShot(true);
        limit.start(250);
        while (limit.isActive() && !(splash_->windowHandle() && splash_->windowHandle()->isExposed()))
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The expose has painted it; a window system that exposes without painting gets it painted here.
        if (!splash_->isDrawn()) splash_->repaint();
        QApplication::processEvents();
    }
    void LoadMainWindow() override {
        main_ = std::make_unique<MainWindow>(state_, services_);
        main_->Load();
    }
    void SetMainCaption(const std::string& caption) override { main_->setWindowTitle(QString::fromStdString(caption)); }
    void RefreshMenuState() override { main_->RefreshMenuState(); }
    void CloseSplash() override {
        // JENTRIX_SPLASH_HOLD_MS keeps the splash up a while (for screenshots of it).
        if (const int hold = qEnvironmentVariableIntValue("JENTRIX_SPLASH_HOLD_MS"); hold > 0) {
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < hold) QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        splash_.reset();
        fontLoad_.waitForFinished();
    }
    void ShowMainWindow() override {
        main_->showMaximized();
        main_->DrawToolbarIcons();
    }
    MainWindow* mainWindow() { return main_.get(); }

private:
    AppState& state_;
    AppServices& services_;
    QtLocale locale_;
    std::unique_ptr<SplashWindow> splash_;
    QFuture<void> fontLoad_;
    std::unique_ptr<MainWindow> main_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources);  // the resources live in a static library
    // Ties the windows to the installed desktop entry (task bar icon and name under Wayland).
    QGuiApplication::setDesktopFileName(
        QString::fromStdString(EditionProfileValue(DetectEdition(JENTRIX_PRODUCT_NAME), "app_id")));
    QFont arial = QApplication::font();
    arial.setFamily("Arial");
    QApplication::setFont(arial);
    AppState state;
    QtSettingsStore settings;
    QWidget* owner = nullptr;
    // Both values are fetched through callbacks: owner is null until the window exists, and the
    // title is read from the state when asked for.
    QtPrompts prompts([&owner] { return owner; }, [&state] { return state.edition.AppTitle; });
    PosixFileSystem files;
    AppServices services{settings, prompts, ProgramFolder(), files};
    // The host keeps references to state and services. Declared after them, it is destroyed first,
    // and its windows with it.
    QtStartupHost host(state, services);
    Main(state, host);
    owner = host.mainWindow();
    // Files named on the command line open as File > Open would open them, once the window is painted.
    QStringList paths;
    // QApplication has already taken the options it knows out of argv, and entry 0 is the program
    // itself.
    for (int k = 1; k < argc; ++k) paths << QString::fromLocal8Bit(argv[k]);
    if (!paths.isEmpty()) {
        auto* opening = new FileOpenTask(*host.mainWindow(), state, prompts, paths);
        QTimer::singleShot(0, opening, &FileOpenTask::Start);
    }
    return app.exec();
}
