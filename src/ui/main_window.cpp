/*
 * Builds the main window and connects its menus, toolbar, tree and right-hand pages to the
 * program's commands. User actions go through lambdas to logic_, editing_ or functions working on
 * the shared state_, and methods such as ShowPage and ShowEditMenus put results back on screen.
 * The constructor builds the frame and home page, and Load then applies texts and stored settings.
 * The measurement and chart pages are built later, after the first paint or when ShowPage first
 * needs them. Closing asks whether it may proceed, then writes geometry and settings once.
 */
#include "ui/main_window.h"

#include "qt_platform/program_folders.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "app/string_ids.h"
#include "shell/home_page_layout.h"
#include "shell/main_window_settings.h"
#include "analysis/measurement_view.h"
#include "app/caption.h"
#include "files/file_manager.h"
#include "tree/tree_manager.h"
#include "shell/about_box.h"
#include "editing/measurement_editing.h"
#include "ui/chart_widget.h"
#include "ui/download_command.h"
#include "ui/export_commands.h"
#include "ui/firmware_command.h"
#include "ui/about_dialog.h"
#include "ui/options_dialog.h"
#include "ui/tool_image_window.h"
#include "ui/grid_widget.h"
#include "ui/home_page.h"
#include "ui/measurement_view_widget.h"
#include "ui/register_commands.h"
#include "ui/report_commands.h"
#include "ui/set_form_text.h"
#include "ui/tree_widget.h"
#include "ui/twips.h"

namespace jx {
namespace {
// The index is the grouping code: it goes to GroupFolderBy and is compared with GroupByChecked, so
// "Tool" is 2. Reordering the words changes what each entry does.
const char* const kGroupByWords[5] = {"Date", "Location", "Tool", "Record", "Employee"};
}

// The dialog helpers receive their parent as a callable rather than a fixed pointer.
// folderBrowser_ uses this to pick the modal dialog that is open when it asks, and falls back to
// this window when there is none.
MainWindow::MainWindow(AppState& state, AppServices& services, QWidget* parent)
    : QMainWindow(parent),
      state_(state),
      services_(services),
      viewServices_{services.prompts, pictures_},
      logic_(state, viewServices_, *this),
      editDialogs_([this] { return this; }, services.prompts, locale_),
      editing_{services.prompts, logic_, locale_, editDialogs_, pictures_},
      helpWindow_([this] { return this; }),
      folderBrowser_([this] { return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : this; }) {
    setObjectName("MainWindow");
    // The program's windows are drawn in Arial; SetFormText gives every control the window's family.
    QFont arial = font();
    arial.setFamily("Arial");
    setFont(arial);
    // The order matters: buildEditMenus inserts its menus in front of mnuView, and buildToolbar
    // connects its buttons to actions made by buildMenus.
    buildMenus();
    buildEditMenus();
    buildToolbar();

    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName("imgSplitterVertical");
    // Otherwise dragging the handle could collapse a pane to nothing in spite of the minimum
    // widths set below.
    splitter->setChildrenCollapsible(false);
    tvTreeView = new TreeWidget(state.tree.tvTreeView, splitter);
    tvTreeView->setObjectName("tvTreeView");
    // The splitter stays 500 twips from either edge.
    tvTreeView->setMinimumWidth(TwipsToPx(500));
    rightPane = new QStackedWidget(splitter);
    rightPane->setMinimumWidth(TwipsToPx(500));
    // The first widget added to a stacked widget becomes its current page, so the window starts on
    // the home page, at index 0.
    LogoBox = new HomePage(state.edition.edition, rightPane);
    rightPane->addWidget(LogoBox);
    buildChartMenus();
    // The tree must be pane 0 and the stack pane 1: the stretch factor, the sizes set in Load and
    // the position saved in Form_Unload all rely on these indexes.
    splitter->addWidget(tvTreeView);
    splitter->addWidget(rightPane);
    // Extra width goes to the right pane when the window grows, while the tree keeps its own.
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);
    statusBar()->setObjectName("StatusBar");
    // A label rather than a passing message: the text stays while the user browses the menus.
    statusText_ = new QLabel(statusBar());
    statusText_->setObjectName("StatusText");
    statusBar()->addWidget(statusText_, 1);
    // The window is never narrower than 3000 twips.
    setMinimumWidth(TwipsToPx(3000));
    LogoBox->setAction("imgSettings", [this] { ShowSettings(); });
    LogoBox->setAction("imgManual", [this] { OpenManual(helpContext()); });
    LogoBox->setAction("imgProducts", [this] { ProductsPictureClicked(helpContext()); });
    // Triggering the menu action keeps a single handler for the menu, the toolbar and this
    // picture.
    LogoBox->setAction("imgOpenFile", [this] { mnuFileOpen->trigger(); });
    LogoBox->setAction("imgDownload", [this] { mnuFileAcquire->trigger(); });
    connectView();
    reports = new ReportCommands(*this, state, services.prompts);
    exports = new ExportCommands(*this, state, services.prompts, services.files);
    // Must come before firmware_, which takes a reference to it. The Download handler connected in
    // buildMenus dereferences download_ only when it is triggered, so connecting it earlier does
    // no harm.
    download_ = std::make_unique<DownloadCommand>(state, services.prompts, services.settings, *this);
    firmware_ = std::make_unique<FirmwareCommand>(state, services.prompts, services.settings, *this, *download_);
    connect(mnuHelpUpdateFirmware, &QAction::triggered, this, [this] { firmware_->Run(); });
    registerCommands = new RegisterCommands(*this, state, services.prompts);
    // Comes after the menus, toolbar and home page exist, since it touches all three. It also
    // turns on the Acquire button, which buildToolbar left disabled.
    SetConversationEntryPointsEnabled(true);
}

// Defined here, where the command classes are complete types, as std::unique_ptr needs in order to
// delete them.
MainWindow::~MainWindow() = default;

// Handlers connected here may use members that are created later in the constructor, such as
// tbToolbar and download_, because they read them through this when triggered.
void MainWindow::buildMenus() {
    mnuFile = menuBar()->addMenu("&File");
    mnuFileAcquire = mnuFile->addAction("&Download");
    mnuFileAcquire->setShortcut(QKeySequence("Ctrl+D"));
    mnuFileNew = mnuFile->addAction("&New");
    mnuFileNew->setShortcut(QKeySequence("Ctrl+N"));
    mnuFileOpen = mnuFile->addAction("&Open");
    mnuFileOpen->setShortcut(QKeySequence("Ctrl+O"));
    mnuFile->addSeparator();
    mnuFileSave = mnuFile->addAction("&Save");
    mnuFileSave->setShortcut(QKeySequence("Ctrl+S"));
    mnuFileSaveAs = mnuFile->addAction("Save &As");
    mnuFileClose = mnuFile->addAction("&Close");
    mnuFileCloseAll = mnuFile->addAction("Close &All");
    mnuFile->addSeparator();
    mnuFilePrint = mnuFile->addAction(IdCaption(string_id::kFilePrint));
    mnuFile->addSeparator();
    mnuFileExit = mnuFile->addAction(IdCaption(string_id::kFileExit));
    connect(mnuFileExit, &QAction::triggered, this, &QWidget::close);

    // The lambdas capture the Prompts object this refers to, not the local name, so they stay
    // valid after the function returns. That object has to outlive the window's connections.
    Prompts& prompts = services_.prompts;
    connect(mnuFileAcquire, &QAction::triggered, this, [this] { download_->Run(); });
    connect(mnuFileNew, &QAction::triggered, this, [this] { FileNew(state_); });
    // The caption follows the current folder, which opening and closing change.
    connect(mnuFileOpen, &QAction::triggered, this, [this, &prompts] {
        OpenDataFile(state_, prompts);
        DoCaption(state_, logic_);
    });
    // Pairs each action with the code that tells SaveOrClose which command to carry out.
    const std::pair<QAction*, int> saveClose[] = {
        {mnuFileSave, actSave}, {mnuFileSaveAs, actSaveAs}, {mnuFileClose, actClose}, {mnuFileCloseAll, actCloseAll}};
    // The init capture code = code is needed because C++17 does not let a lambda capture a
    // structured binding by name.
    for (auto [action, code] : saveClose)
        connect(action, &QAction::triggered, this, [this, &prompts, code = code] {
            // The caption is recomputed only after a close that returned true and left nodes in
            // the tree; saving does not touch it, and neither does closing the last file.
            if (SaveOrClose(state_, prompts, logic_, services_.files, code) && (code == actClose || code == actCloseAll) && TreeHasNodes())
                DoCaption(state_, logic_);
        });

    mnuEdit = menuBar()->addMenu("&Edit");
    // This plain menu is entry 0 of editMenuActions_, which ShowEditMenus shows when the node kind
    // has no Edit menu of its own.
    mnuEdit->setEnabled(false);

    mnuView = menuBar()->addMenu("&View");
    mnuViewToolbar = mnuView->addAction("&Toolbar");
    mnuViewToolbar->setCheckable(true);
    mnuView->addSeparator();
    mnuViewOptions = mnuView->addAction("&Settings");
    // The toolbar is also shown or hidden outside this action, for instance by Load, so the tick
    // is read afresh each time the menu opens.
    connect(mnuView, &QMenu::aboutToShow, this, [this] { mnuViewToolbar->setChecked(tbToolbar->isVisible()); });
    connect(mnuViewToolbar, &QAction::triggered, this, [this] {
        tbToolbar->setVisible(!tbToolbar->isVisible());
        // A checkable action flips its own tick before triggered is emitted; setting it from the
        // toolbar keeps the two from drifting apart.
        mnuViewToolbar->setChecked(tbToolbar->isVisible());
        state_.window.Toolbar = tbToolbar->isVisible();
        // The toolbar takes or gives back space, so the visible page is refreshed.
        SizeControls();
    });

    mnuHelp = menuBar()->addMenu("&Help");
    mnuHelpContents = mnuHelp->addAction(IdCaption(string_id::kHelpContents));
    mnuHelp->addSeparator();
    mnuHelpConnect = mnuHelp->addAction(IdCaption(string_id::kHelpHomepage));
    mnuHelp->addSeparator();
    mnuHelpAbout = mnuHelp->addAction(IdCaption(string_id::kHelpAbout));
    mnuHelpUpdateFirmware = mnuHelp->addAction("&Update Instrument...");
    connect(mnuViewOptions, &QAction::triggered, this, &MainWindow::ShowSettings);
    connect(mnuHelpContents, &QAction::triggered, this,
            [this] { mnuHelpContents_Click(helpContext(), windowTitle().toStdString()); });
    connect(mnuHelpConnect, &QAction::triggered, this, [this] { mnuHelpConnect_Click(helpContext()); });
    connect(mnuHelpAbout, &QAction::triggered, this, [this] {
        const AboutBox box = MakeAboutBox(state_.edition, JENTRIX_VERSION_MAJOR, JENTRIX_VERSION_MINOR,
                                          JENTRIX_VERSION_PATCH);
        AboutDialog about(box, [this](int index, const std::string& text) {
            // An empty target means the clicked text leads nowhere, and nothing is opened.
            if (const std::string target = AboutWebTarget(index, text); !target.empty()) OpenTarget(helpContext(), target);
        }, this);
        about.exec();
    });

    // The file commands start disabled and follow the open files (SetFileCommandsEnabled).
    for (QAction* a : {mnuFileSave, mnuFileSaveAs, mnuFileClose, mnuFilePrint})
        a->setEnabled(false);
}

// Each menu built here serves twice: as a popup on a right click, and as the Edit entry in the
// menu bar for the matching kind of node. Handlers on aboutToShow therefore cover both ways of
// opening it.
void MainWindow::buildEditMenus() {
    Prompts& prompts = services_.prompts;
    auto edit = [this](const char* name) {
        auto* m = new QMenu("Edit", this);
        m->setObjectName(name);
        return m;
    };
    mnuPopupTreeTop = edit("mnuPopupTreeTop");
    mnuRenameFolder = mnuPopupTreeTop->addAction("&Rename Folder");
    QMenu* groupBy = mnuPopupTreeTop->addMenu("&Group Folder By");
    for (int k = 0; k < 5; ++k) {
        QAction* a = groupBy->addAction(kGroupByWords[k]);
        a->setCheckable(true);
        mnuGroupBy[static_cast<std::size_t>(k)] = a;
        connect(a, &QAction::triggered, this, [this, &prompts, k] {
            GroupFolderBy(state_, logic_, k);
            // Clicking an entry flips its own tick, even when it was the current grouping.
            // Redrawing all five from the state leaves the tick only on the entry that matches.
            refreshGroupByChecks();
        });
    }
    connect(mnuRenameFolder, &QAction::triggered, this, [this, &prompts] { RenameFolder(state_, prompts); });
    connect(mnuPopupTreeTop, &QMenu::aboutToShow, this, [this] {
        // Runs before the ticks are set, so they reflect whatever it leaves in GroupByChecked.
        OpenFolderMenu(state_);
        refreshGroupByChecks();
    });

    mnuPopupGroupTop = edit("mnuPopupGroupTop");
    mnuViewAllModes = mnuPopupGroupTop->addAction("&View All Modes");
    mnuViewAllModes->setCheckable(true);
    mnuViewAllModes->setChecked(true);
    connect(mnuPopupGroupTop, &QMenu::aboutToShow, this, [this] {
        OpenGroupingMenu(state_);
        mnuViewAllModes->setChecked(state_.tree.ViewAllModesChecked);
    });
    connect(mnuViewAllModes, &QAction::triggered, this, [this] {
        ToggleViewAllModes(state_);
        // The state decides the tick, overriding the flip that the click itself made.
        mnuViewAllModes->setChecked(state_.tree.ViewAllModesChecked);
    });

    mnuPopupTreeGroup = edit("mnuPopupTreeGroup");
    mnuPopupTreeNewGroup = mnuPopupTreeGroup->addAction("&New Group");
    connect(mnuPopupTreeNewGroup, &QAction::triggered, this, [this] { NewGroup(state_, editing_); });

    mnuPopupGroup = edit("mnuPopupGroup");
    buildGroupMenu();
    // The location and octave menus are filled by buildChartViews.
    mnuPopupLocation = edit("mnuPopupLocation");
    mnuPopupOctave = edit("mnuPopupOctave");

    QAction* before = mnuView->menuAction();
    // The order is fixed by ShowEditMenus: menus[k] becomes entry k + 1, which must match kinds[k
    // + 1] there. For example, mnuPopupGroup is menus[3], so it is entry 4, kind "E".
    const std::array<QMenu*, 6> menus = {mnuPopupTreeTop, mnuPopupGroupTop, mnuPopupTreeGroup,
                                         mnuPopupGroup,   mnuPopupLocation, mnuPopupOctave};
    editMenuActions_[0] = mnuEdit->menuAction();
    for (std::size_t k = 0; k < menus.size(); ++k) {
        editMenuActions_[k + 1] = menuBar()->insertMenu(before, menus[k]);
        // Hidden until ShowEditMenus picks one, so at first only the disabled plain Edit menu is
        // seen.
        editMenuActions_[k + 1]->setVisible(false);
    }
}

void MainWindow::refreshGroupByChecks() {
    // Exactly one entry is ticked for values 0 to 4; any other value clears them all.
    for (int k = 0; k < 5; ++k) mnuGroupBy[static_cast<std::size_t>(k)]->setChecked(state_.tree.GroupByChecked == k);
}

void MainWindow::buildToolbar() {
    tbToolbar = addToolBar("Toolbar");
    tbToolbar->setObjectName("tbToolbar");
    tbToolbar->setMovable(false);
    struct Button { const char* key; const char* tip; };
    const Button buttons[] = {{"Acquire", "Download Data"}, {"New", "New Measurement Folder"}, {"Open", "Open File"},
                              {"Save", "Save Data"},        {"Copy", "Copy to Clipboard"},     {"Print", "Print"},
                              {"Home", "Home"}};
    // The key is at once the icon's file name, the action's text and the object name that
    // ToolbarButton searches for, so renaming one affects all three uses.
    for (const auto& b : buttons) {
        QAction* a = tbToolbar->addAction(QIcon(QString(":/artwork/toolbar/%1.svg").arg(b.key)), b.key);
        a->setObjectName(b.key);
        a->setToolTip(b.tip);
        a->setEnabled(false);
    }
    // These three need no open file. Acquire follows SetConversationEntryPointsEnabled, while
    // Save, Copy and Print follow SetFileCommandsEnabled.
    ToolbarButton("Home")->setEnabled(true);
    ToolbarButton("New")->setEnabled(true);
    ToolbarButton("Open")->setEnabled(true);
    connect(ToolbarButton("Home"), &QAction::triggered, this, &MainWindow::GoHome);
    connect(ToolbarButton("New"), &QAction::triggered, mnuFileNew, &QAction::trigger);
    connect(ToolbarButton("Open"), &QAction::triggered, mnuFileOpen, &QAction::trigger);
    connect(ToolbarButton("Save"), &QAction::triggered, mnuFileSave, &QAction::trigger);
    connect(ToolbarButton("Acquire"), &QAction::triggered, mnuFileAcquire, &QAction::trigger);
}

// Has an effect only once the window is shown, because isVisible is false for a toolbar whose
// window is still hidden. The pixmaps are discarded; the calls are made so that the icons get
// rendered with the size, mode and state that painting will ask for.
void MainWindow::DrawToolbarIcons() {
    if (!tbToolbar->isVisible()) return;
    // As the style asks for them when it paints a tool button.
    for (QAction* a : tbToolbar->actions())
        a->icon().pixmap(tbToolbar->iconSize(), a->isEnabled() ? QIcon::Normal : QIcon::Disabled,
                         a->isChecked() ? QIcon::On : QIcon::Off);
}

void MainWindow::connectView() {
    Prompts& prompts = services_.prompts;
    connect(tvTreeView, &TreeWidget::nodeClicked, this, [this, &prompts](const QString& key) {
        // The selection is recorded in the tree state first, so NodeClick runs with the clicked
        // node already selected.
        state_.tree.tvTreeView.SetSelected(key.toStdString(), true);
        NodeClick(state_, prompts, logic_, key.toStdString());
    });
    connect(tvTreeView, &TreeWidget::mouseReleased, this, [this](Qt::MouseButton button) {
        QMenu* menu = nullptr;
        // Called on release of any mouse button, not just the right one; the result alone decides
        // whether a menu opens, and None leaves menu null.
        switch (TreeMouseUp(state_, tvTreeView->dragScroll(), button == Qt::RightButton)) {
            case TreePopup::Folder: menu = mnuPopupTreeTop; break;
            case TreePopup::Grouping: menu = mnuPopupGroupTop; break;
            case TreePopup::Type: menu = mnuPopupTreeGroup; break;
            case TreePopup::Group: menu = mnuPopupGroup; break;
            case TreePopup::None: break;
        }
        if (menu && !menu->isEmpty()) menu->popup(QCursor::pos());
    });

    // Window-wide, so the keys work from the grids and the tree as well as from the tab strip.
    const std::pair<QKeySequence, int> tabKeys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},           {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1}, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}};
    // Ctrl+Shift+Tab is listed in two forms because Qt commonly reports Tab with Shift held as
    // Key_Backtab.
    for (const auto& [keys, step] : tabKeys) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [this, step = step] {
            // The shortcuts exist before the view does and stay active on the other pages, so both
            // conditions are needed.
            if (measurementView_ && rightPane->currentWidget() == measurementView_) measurementView_->StepTab(step);
        });
    }
}

// Creates the view on first use and returns the same one afterwards. Code that needs the view to
// exist should call this; code that must not build it tests measurementView_ instead, as
// SizeControls does.
MeasurementViewWidget* MainWindow::measurementView() {
    if (measurementView_) return measurementView_;
    measurementView_ = new MeasurementViewWidget(state_.view.Display, rightPane);
    // Second in the stack, as when it was built with the window.
    rightPane->insertWidget(1, measurementView_);
    // If Load has already set the window's texts, this late part missed them and gets them here.
    // If it has not, SetFormText will run over the whole window later.
    if (formTextSet_) SetFormTextOfPart(this, measurementView_, state_.edition);
    // Has to follow the assignment above, since it reads measurementView_. Running it just once,
    // on creation, keeps each signal from being connected twice.
    connectMeasurementView();
    return measurementView_;
}

// Puts off building the heavier pages until the window has painted once, so they do not delay its
// appearance. If ShowPage has already created the measurement view, nothing is queued, and
// ShowPage builds the chart views when they are needed.
void MainWindow::paintEvent(QPaintEvent* e) {
    QMainWindow::paintEvent(e);
    if (measurementView_ || viewQueued_) return;
    // Several paints can arrive before the timer fires; the flag makes sure only one build is
    // queued.
    viewQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        measurementView();
        buildChartViews();
    });
}

void MainWindow::connectMeasurementView() {
    MeasurementViewWidget* view = measurementView_;
    connect(view, &MeasurementViewWidget::tabChosen, this, [this](int tab) { logic_.TabChosen(tab); });
    // Only these two tabs react to selection moves, column resizing and mouse presses; the loop
    // further down handles button release on every grid.
    for (int tab : {kTabCalculator, kTabVdvCalculator}) {
        GridWidget* grid = view->gridCalculator[static_cast<std::size_t>(tab)];
        // Queued: the view is rebuilt after the grid has finished its own selection handling.
        connect(grid, &GridWidget::selectionMoved, this, [this, tab](int row, int rowSel) {
            GridSelectionChanged(state_, viewServices_, tab, row, rowSel);
            SizeControls();
        }, Qt::QueuedConnection);
        connect(grid, &GridWidget::columnsResized, this, [this, tab](const std::vector<int>& widths) {
            GridColumnsResized(state_, tab, widths);
            SizeControls();
        });
        connect(grid, &GridWidget::mousePressed, this, [this, tab](Qt::MouseButton b) {
            state_.view.CurrentViewKind = 20;
            // Set on a left press and cleared by the left release handler below, which tests the
            // same tab. Both conditions must stay in step, or the flag would remain set.
            if (tab == kTabCalculator && b == Qt::LeftButton) state_.tree.dragInProgress = true;
        });
    }
    for (GridWidget* grid : view->gridCalculator) {
        const int tab = grid->tab();
        connect(grid, &GridWidget::mouseReleased, this, [this, tab](Qt::MouseButton b) {
            if (b == Qt::LeftButton && tab == kTabCalculator) state_.tree.dragInProgress = false;
            if (b != Qt::RightButton) return;
            // Node kind "E" offers the group menu on every tab, but "R" offers the location menu
            // only on the kTabCalculator grid. Any other combination opens nothing.
            QMenu* menu = state_.workspace.currentNodeKind() == "E"                            ? mnuPopupGroup
                          : state_.workspace.currentNodeKind() == "R" && tab == kTabCalculator ? mnuPopupLocation
                                                                                    : nullptr;
            if (menu && !menu->isEmpty()) menu->popup(QCursor::pos());
        });
    }
    for (GridWidget* grid : {view->gridCalculator[kTabCalculator], view->gridCalculator[kTabAlarms]}) {
        const int tab = grid->tab();
        // The grid holds a function rather than a text, so the tip is worked out from the state at
        // the moment it is asked for.
        grid->toolTipOf = [this, tab](int col) { return GridColumnToolTip(state_, tab, col); };
    }
    connectRowDrag();
    connect(view, &MeasurementViewWidget::toolPictureClicked, this, &MainWindow::toolPictureClicked);
    connect(view, &MeasurementViewWidget::toolPictureRightClicked, this,
            [this] { mnuPopupGroup->popup(QCursor::pos()); });
    connectHistoryTabs();
    connect(view, &MeasurementViewWidget::summaryRightClicked, this, [this] {
        if (!mnuPopupGroup->isEmpty()) mnuPopupGroup->popup(QCursor::pos());
    });
}

// Compares object names exactly, including case, and returns null for an unknown key. Callers in
// this class use the result unchecked, so their keys must match the table in buildToolbar.
QAction* MainWindow::ToolbarButton(const QString& key) const {
    for (QAction* a : tbToolbar->actions())
        if (a->objectName() == key) return a;
    return nullptr;
}

void MainWindow::Load() {
    SetFormText(this, false, state_.edition, nullptr);
    formTextSet_ = true;
    // The Ravelle edition gets no window icon here.
    if (state_.edition.edition != Edition::Ravelle)
        setWindowIcon(QIcon(QString(":/artwork/%1/icon.svg").arg(ProfileOf(state_.edition.edition).artworkFolder)));
    const PreferenceContext pc{services_.settings, state_.edition.AppName, services_.programFolder,
                               DefaultDataFolder(services_.programFolder)};
    state_.window = LoadWindowSettings(pc);
    const WindowSettings& w = state_.window;
    setGeometry(TwipsToPx(w.MainLeft), TwipsToPx(w.MainTop), TwipsToPx(w.MainWidth), TwipsToPx(w.MainHeight));
    // The window opens maximized, so the splitter is kept inside the screen's width, not the restored one.
    const double shownWidth = PxToTwips(screen() ? screen()->availableGeometry().width() : width());
    const int treeWidth = TwipsToPx(ClampSplitter(w.SplitterPosition, shownWidth));
    // The two sizes add up to the shown width: with 1920 pixels available and a tree of 300, they
    // are 300 and 1620. The lower bound of 1 keeps the second size positive when the tree would
    // take everything.
    splitter->setSizes({treeWidth, std::max(1, TwipsToPx(shownWidth) - treeWidth)});
    tbToolbar->setVisible(w.Toolbar);
    ReadStartupSettings(state_, pc);
    // Set after ReadStartupSettings, so both flags are true here whatever that call did with them.
    state_.download.bMergeFolders = true;
    state_.download.bCombineLogs = true;
}

void MainWindow::ShowSettings() {
    // A folder browser supplied through the services takes precedence; the window's own is used
    // only when that pointer is null.
    FolderBrowser& folders = services_.folders ? *services_.folders : folderBrowser_;
    QtSettingsDialogRunner runner(state_.edition, this);
    logic_.ViewOptions(runner, {services_.prompts, folders, services_.programFolder});
}

// Put together afresh for each command. The shell and help services may be null, in which case the
// window's own desktopShell_ and helpWindow_ take their place.
HelpContext MainWindow::helpContext() {
    return {state_.edition, services_.programFolder, services_.shell ? *services_.shell : desktopShell_,
            services_.help ? *services_.help : helpWindow_, services_.prompts};
}

bool MainWindow::TreeHasNodes() const { return state_.tree.tvTreeView.Count() > 0; }

void MainWindow::RefreshMenuState() { logic_.RefreshMenuState(); }

void MainWindow::GoHome() { logic_.GoHome(); }

void MainWindow::UpdateStatusText(const QString& text) { statusText_->setText(text); }
QString MainWindow::StatusText() const { return statusText_->text(); }
void MainWindow::UpdateStatusText(const std::string& text) { UpdateStatusText(QString::fromStdString(text)); }

void MainWindow::ShowPage(RightPanePage page) {
    // The home page is the starting value, so the Home case has nothing to do.
    QWidget* shown = LogoBox;
    switch (page) {
        case RightPanePage::Measurement: shown = measurementView(); break;
        // gridLocation is read only after buildChartViews has run, because that call creates the
        // page. It is called on each switch and also from the first-paint timer, so it must
        // tolerate being repeated.
        case RightPanePage::LocationTable: buildChartViews(); shown = gridLocation; break;
        case RightPanePage::Chart: buildChartViews(); shown = Chart1; break;
        case RightPanePage::Home: break;
    }
    rightPane->setCurrentWidget(shown);
}

void MainWindow::SetCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

// reports is dereferenced, so this may be called only once the constructor has created it. exports
// is created after reports and is checked for null.
void MainWindow::SetFileCommandsEnabled(bool enabled) {
    for (QAction* a : {mnuFileClose, mnuFilePrint, mnuFileSave, mnuFileSaveAs, ToolbarButton("Print"),
                       ToolbarButton("Save"), ToolbarButton("Copy"), reports->mnuFileExportPdf})
        a->setEnabled(enabled);
    if (exports) exports->mnuFileExportSpreadsheet->setEnabled(enabled);
    // Close All stays available whatever the argument, unlike the other file commands.
    mnuFileCloseAll->setEnabled(true);
}

// Returns the plain mnuEdit when no kind-specific menu is showing, since ShowEditMenus keeps
// exactly one of the entries visible.
QMenu* MainWindow::VisibleEditMenu() const {
    for (QAction* a : editMenuActions_)
        if (a && a->isVisible()) return a->menu();
    return nullptr;
}

void MainWindow::ShowEditMenus(const EditMenus& menus) {
    static const char* const kinds[7] = {"", "I", "H", "T", "E", "R", "S"};
    // Index 0 stands for the plain menu and remains when the kind matches nothing. Kind "E"
    // matches at 4, so mnuPopupGroup becomes the visible Edit menu.
    int shown = 0;
    for (int k = 1; k < 7; ++k)
        if (menus.kind == kinds[k]) shown = k;
    // Hidden menus keep no mnemonic: seven "&Edit" titles would make Alt+E ambiguous.
    for (int k = 0; k < 7; ++k) {
        QAction* a = editMenuActions_[static_cast<std::size_t>(k)];
        a->setVisible(k == shown);
        a->setText(k == shown ? "&Edit" : "Edit");
    }
    // The caption and tick apply only to the menu of that kind, so the other menus keep what they
    // had.
    if (menus.kind == "T") mnuPopupTreeNewGroup->setText(QString::fromStdString(menus.newGroupCaption));
    if (menus.kind == "H") mnuViewAllModes->setChecked(menus.viewAllModesChecked);
}

// Refreshes just the page on top; the other pages are left alone, and a minimized window is
// skipped altogether.
void MainWindow::SizeControls() {
    if (isMinimized()) return;
    if (measurementView_ && rightPane->currentWidget() == measurementView_) measurementView_->refresh();
    if (rightPane->currentWidget() == gridLocation) gridLocation->refresh();
    if (rightPane->currentWidget() == Chart1) Chart1->refresh();
}

// Switches every way of starting a download or a firmware update together, so none stays open
// while the others are blocked. The home page button also hides its highlight and shows a tool tip
// when disabled.
void MainWindow::SetConversationEntryPointsEnabled(bool enabled) {
    mnuFileAcquire->setEnabled(enabled);
    ToolbarButton("Acquire")->setEnabled(enabled);
    LogoBox->setButtonEnabled("imgDownload", enabled);
    mnuHelpUpdateFirmware->setEnabled(enabled);
}

void MainWindow::closeEvent(QCloseEvent* e) {
    // A refusal leaves the window open with no settings written. Once unloaded_ is set, a repeated
    // close is accepted without asking again.
    if (!unloaded_ && !MainWindowMayClose(state_, services_.prompts, logic_, services_.files)) {
        e->ignore();
        return;
    }
    Form_Unload();
    e->accept();
}

// The flag makes this run once, so a second close event cannot write the settings again.
void MainWindow::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    const bool minimized = isMinimized();
    // A minimized window has no useful geometry, so the values already in state_.window are kept,
    // and WriteShutdownSettings is told about it.
    if (!minimized) {
        // The restored geometry, also when the window is maximized.
        const QRect g = normalGeometry().isValid() ? normalGeometry() : geometry();
        state_.window.MainLeft = static_cast<float>(PxToTwips(g.x()));
        state_.window.MainTop = static_cast<float>(PxToTwips(g.y()));
        state_.window.MainWidth = static_cast<float>(PxToTwips(g.width()));
        state_.window.MainHeight = static_cast<float>(PxToTwips(g.height()));
        // The handle's left edge inside the window.
        state_.window.SplitterPosition = static_cast<float>(PxToTwips(splitter->sizes().value(0)));
    }
    // isHidden reports whether the toolbar itself was hidden. isVisible would also be false when
    // only the window around it is not showing, and a wrong setting would be saved.
    state_.window.Toolbar = !tbToolbar->isHidden();
    WriteShutdownSettings(state_, {services_.settings, state_.edition.AppName, services_.programFolder}, minimized);
}

}  // namespace jx
