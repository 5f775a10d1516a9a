#pragma once
#include <QMainWindow>
#include <array>
#include <memory>

#include "analysis/measurement_view.h"
#include "state/app_state.h"
#include "shell/main_window_logic.h"
#include "download/download_host.h"
#include "ui/app_services.h"
#include "qt_platform/qt_folder_browser.h"
#include "qt_platform/qt_help_viewer.h"
#include "qt_platform/qt_picture_probe.h"
#include "qt_platform/qt_shell.h"
#include "shell/help_commands.h"
#include "qt_platform/qt_locale.h"
#include "editing/editing_services.h"
#include "ui/qt_edit_dialogs.h"

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;
class QToolBar;

namespace jx {

class ChartWidget;
class DownloadCommand;
class FirmwareCommand;
class GridWidget;
class HomePage;
class MeasurementViewWidget;
class RegisterCommands;
class ReportCommands;
class ExportCommands;
class TreeWidget;

class MainWindow : public QMainWindow, public MainWindowView, public DownloadHost {
    Q_OBJECT
public:
    MainWindow(AppState& state, AppServices& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    void Load();
    void RefreshMenuState();
    // Draws the toolbar's icons into the icon cache the toolbar paints from: done while the window
    // system maps the window, the first paint only copies them.
    void DrawToolbarIcons();
    void GoHome();
    void UpdateStatusText(const QString& text);
    QString StatusText() const;
    bool TreeHasNodes() const;
    MainWindowLogic& logic() { return logic_; }
    // View > "&Settings" and the home page's settings picture.
    void ShowSettings();
    HelpContext helpContext();

    // MainWindowView
    void ShowPage(RightPanePage page) override;
    void SetCaption(const std::string& caption) override;
    void SetFileCommandsEnabled(bool enabled) override;
    void ShowEditMenus(const EditMenus& menus) override;
    void SizeControls() override;
    // DownloadHost
    void UpdateStatusText(const std::string& text) override;
    void SetConversationEntryPointsEnabled(bool enabled) override;

    // Controls under the names the rest of the program knows them by.
    QMenu *mnuFile = nullptr, *mnuEdit = nullptr, *mnuView = nullptr, *mnuHelp = nullptr;
    QAction *mnuFileAcquire = nullptr, *mnuFileNew = nullptr, *mnuFileOpen = nullptr, *mnuFileSave = nullptr,
            *mnuFileSaveAs = nullptr, *mnuFileClose = nullptr, *mnuFileCloseAll = nullptr, *mnuFilePrint = nullptr,
            *mnuFileExit = nullptr;
    QAction *mnuViewToolbar = nullptr, *mnuViewOptions = nullptr;
    QAction *mnuHelpContents = nullptr, *mnuHelpConnect = nullptr, *mnuHelpAbout = nullptr,
            *mnuHelpUpdateFirmware = nullptr;
    // The tree's menus, each also an "&Edit" menu of the menu bar shown for its node kind.
    QMenu *mnuPopupTreeTop = nullptr, *mnuPopupGroupTop = nullptr, *mnuPopupTreeGroup = nullptr,
          *mnuPopupGroup = nullptr, *mnuPopupLocation = nullptr, *mnuPopupOctave = nullptr;
    QAction *mnuRenameFolder = nullptr, *mnuViewAllModes = nullptr, *mnuPopupTreeNewGroup = nullptr;
    // The group menu's items (main_window_group_menu.cpp).
    QAction *mnuPopupGroupNewGroup = nullptr, *mnupopupAddPicture = nullptr, *mnupopupGroupCopy = nullptr,
            *mnuPopupGroupRename = nullptr, *mnuPopupGroupDelete = nullptr, *mnuPopupGroupPrint = nullptr,
            *mnuPopupGroupDelMeasure = nullptr, *mnupopupGroupCopyMeasure = nullptr,
            *mnupopupGroupPasteMeasure = nullptr, *mnuPopupGroupIncExc = nullptr,
            *mnuPopupGroupEditExposure = nullptr, *mnuPopupGroupLogInfoEdit = nullptr,
            *mnuPopupGroupLogInfoCopy = nullptr, *mnuPopupGroupEditNote = nullptr;
    QMenu* mnuPopupGroupLogInfo = nullptr;
    // Captions and enabled items for the current selection and front tab, as when the menu opens.
    void UpdateGroupMenu();
    EditingServices& editing() { return editing_; }
    std::array<QAction*, 5> mnuGroupBy{};
    QToolBar* tbToolbar = nullptr;
    QAction* ToolbarButton(const QString& key) const;
    TreeWidget* tvTreeView = nullptr;
    QSplitter* splitter = nullptr;
    QStackedWidget* rightPane = nullptr;
    HomePage* LogoBox = nullptr;
    // Built when first needed, at the latest just after the window's first paint, which shows the
    // home page: building it takes about a third of the start.
    MeasurementViewWidget* measurementView();
    // The location table and the chart area of the location, octave and comparison views: built
    // with the measurement view, or by ShowPage when first shown (null until then).
    GridWidget* gridLocation = nullptr;
    ChartWidget* Chart1 = nullptr;
    QAction *mnuLocationCopy = nullptr, *mnuLocationDelete = nullptr, *mnuLocationPrint = nullptr,
            *mnuLocationDeleteMeasurement = nullptr, *mnuLocationEditNote = nullptr,
            *mnuLocationInclude = nullptr, *mnuLocationShowAsChart = nullptr;
    QAction *mnuOctaveCopy = nullptr, *mnuOctaveDelete = nullptr, *mnuOctavePrint = nullptr,
            *mnuOctaveCompare = nullptr, *mnuOctaveEditNote = nullptr;
    QMenu* VisibleEditMenu() const;
    DownloadCommand& download() { return *download_; }
    ReportCommands* reports = nullptr;
    RegisterCommands* registerCommands = nullptr;
    ExportCommands* exports = nullptr;
    // Chart copy: the chart's picture and its data text with the footnote, together.
    void CopyChartToClipboard();

protected:
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void buildMenus();
    void buildEditMenus();
    void buildToolbar();
    void connectView();
    void connectMeasurementView();
    // main_window_views.cpp: the location and chart pages, their menus and the history tabs' events.
    void buildChartMenus();
    void buildChartViews();
    void connectHistoryTabs();
    void Form_Unload();
    void refreshGroupByChecks();
    void buildGroupMenu();
    void toolPictureClicked();
    void connectRowDrag();

    MeasurementViewWidget* measurementView_ = nullptr;
    bool formTextSet_ = false, viewQueued_ = false;
    AppState& state_;
    AppServices& services_;
    QtPictureProbe pictures_;
    ViewServices viewServices_;
    MainWindowLogic logic_;
    QtLocale locale_;
    QtEditDialogs editDialogs_;
    EditingServices editing_;
    std::array<QAction*, 7> editMenuActions_{};
    QtShell desktopShell_;
    QtHelpViewer helpWindow_;
    QtFolderBrowser folderBrowser_;
    std::unique_ptr<DownloadCommand> download_;
    std::unique_ptr<FirmwareCommand> firmware_;
    QLabel* statusText_ = nullptr;
    bool unloaded_ = false;
};

}  // namespace jx
