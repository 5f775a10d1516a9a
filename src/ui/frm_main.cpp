/*
 * Builds the main window with its menus, toolbar, tree and stacked right pane, and carries the
 * window settings between the store and the widgets. The constructor only creates the widgets,
 * with most commands disabled; Form_Load must follow to apply the stored geometry, and closing
 * writes it back through Form_Unload. In between, state_.window holds the settings.
 * RefreshMenuState and GoHome bring the commands and the visible page in line with the tree and
 * the selection.
 */
#include "ui/frm_main.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QIcon>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeView>

#include "app/main_window_settings.h"
#include "app/home_page_layout.h"
#include "ui/home_page.h"
#include "ui/set_form_text.h"
#include "ui/twips.h"

namespace jx {

frmMain::frmMain(AppState& state, AppServices& services, QWidget* parent)
    : QMainWindow(parent), state_(state), services_(services) {
    setObjectName("frmMain");
    buildMenus();
    buildToolbar();

    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName("imgSplitterVertical");
    // Neither pane can be dragged down to nothing, so the tree cannot vanish by accident.
    splitter->setChildrenCollapsible(false);
    tvTreeView = new QTreeView(splitter);
    tvTreeView->setObjectName("tvTreeView");
    tvTreeView->setHeaderHidden(true);
    tvTreeView->setModel(new QStandardItemModel(tvTreeView));
    rightPane = new QStackedWidget(splitter);
    LogoBox = new HomePage(state.edition.edition, rightPane);
    rightPane->addWidget(LogoBox);
    splitter->addWidget(tvTreeView);
    splitter->addWidget(rightPane);
    // Index 1 is the right pane, by the order of adding above: it takes the extra width when the
    // window grows, while the tree keeps its own.
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);
    statusBar()->setObjectName("StatusBar");
    // Commands whose windows come later stay visible but disabled.
    LogoBox->setButtonEnabled("imgSettings", false);
}

void frmMain::buildMenus() {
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
    mnuFilePrint = mnuFile->addAction("1008");
    mnuFile->addSeparator();
    mnuFileExit = mnuFile->addAction("1009");
    // Exit goes through close(), so closeEvent runs and the settings are written just as with the
    // window's own close button.
    connect(mnuFileExit, &QAction::triggered, this, &QWidget::close);

    mnuEdit = menuBar()->addMenu("&Edit");

    mnuView = menuBar()->addMenu("&View");
    mnuViewToolbar = mnuView->addAction("&Toolbar");
    mnuViewToolbar->setCheckable(true);
    mnuView->addSeparator();
    mnuViewOptions = mnuView->addAction("&Settings");
    // The toolbar does not exist yet while the menus are built; these handlers read the member
    // only when the menu is used. The check mark is set at each opening because the toolbar can
    // also be shown or hidden elsewhere, as Form_Load does.
    connect(mnuView, &QMenu::aboutToShow, this, [this] { mnuViewToolbar->setChecked(tbToolbar->isVisible()); });
    connect(mnuViewToolbar, &QAction::triggered, this, [this] {
        tbToolbar->setVisible(!tbToolbar->isVisible());
        mnuViewToolbar->setChecked(tbToolbar->isVisible());
        // Only noted in the state here; the store is written by Form_Unload.
        state_.window.Toolbar = tbToolbar->isVisible();
    });

    mnuHelp = menuBar()->addMenu("&Help");
    mnuHelpContents = mnuHelp->addAction("1014");
    mnuHelp->addSeparator();
    mnuHelpConnect = mnuHelp->addAction("1016");
    mnuHelp->addSeparator();
    mnuHelpAbout = mnuHelp->addAction("1017");
    mnuHelpUpdateFirmware = mnuHelp->addAction("&Update Instrument...");

    // Until their commands are built these stay disabled rather than doing nothing when chosen.
    for (QAction* a : {mnuFileAcquire, mnuFileNew, mnuFileOpen, mnuFileSave, mnuFileSaveAs, mnuFileClose,
                       mnuFileCloseAll, mnuFilePrint, mnuViewOptions, mnuHelpContents, mnuHelpConnect, mnuHelpAbout,
                       mnuHelpUpdateFirmware})
        a->setEnabled(false);
}

void frmMain::buildToolbar() {
    tbToolbar = addToolBar("Toolbar");
    tbToolbar->setObjectName("tbToolbar");
    tbToolbar->setMovable(false);
    struct Button { const char* key; const char* tip; };
    // Each key serves as icon file name, button text and object name. ToolbarButton searches by
    // the object name, so a changed key must also change in the artwork and at every lookup.
    const Button buttons[] = {{"Acquire", "Download Data"}, {"New", "New Measurement Folder"}, {"Open", "Open File"},
                              {"Save", "Save Data"},        {"Copy", "Copy to Clipboard"},     {"Print", "Print"},
                              {"Home", "Home"}};
    for (const auto& b : buttons) {
        QAction* a = tbToolbar->addAction(QIcon(QString(":/artwork/toolbar/%1.svg").arg(b.key)), b.key);
        a->setObjectName(b.key);
        a->setToolTip(b.tip);
        // Only Home works from the start, as its action is connected right below.
        a->setEnabled(QString(b.key) == "Home");
    }
    connect(ToolbarButton("Home"), &QAction::triggered, this, &frmMain::GoHome);
}

// Gives nullptr for an unknown key. The callers in this class use the result without a test, so
// "Home", "Print" and "Save" must stay in the button table.
QAction* frmMain::ToolbarButton(const QString& key) const {
    for (QAction* a : tbToolbar->actions())
        if (a->objectName() == key) return a;
    return nullptr;
}

// Applies the stored settings to the widgets the constructor made. The window settings are loaded
// first because the geometry, the splitter and the toolbar all read them from state_.window.
void frmMain::Form_Load() {
    SetFormText(this, false, state_.edition, nullptr);
    // One edition is left out and keeps the icon the window already has; the others take theirs
    // from the artwork folder of their profile.
    if (state_.edition.edition != Edition::Ravelle)
        setWindowIcon(QIcon(QString(":/artwork/%1/icon.svg").arg(ProfileOf(state_.edition.edition).artworkFolder)));
    const PreferenceContext pc{services_.settings, state_.edition.AppName, services_.programFolder};
    state_.window = LoadWindowSettings(pc);
    const WindowSettings& w = state_.window;
    setGeometry(TwipsToPx(w.MainLeft), TwipsToPx(w.MainTop), TwipsToPx(w.MainWidth), TwipsToPx(w.MainHeight));
    // The position is clamped against the stored window width while both are still in twips, and
    // converted to pixels only afterwards.
    const int treeWidth = TwipsToPx(ClampSplitter(w.SplitterPosition, w.MainWidth));
    // A window 1000 pixels wide with a tree of 250 gives 250 and 750. The lower bound of 1 keeps
    // the second size positive when the tree would fill the whole window.
    splitter->setSizes({treeWidth, std::max(1, width() - treeWidth)});
    tbToolbar->setVisible(w.Toolbar);
    ReadStartupSettings(state_, pc);
}

bool frmMain::TreeHasNodes() const { return tvTreeView->model() && tvTreeView->model()->rowCount() > 0; }

// Run this after nodes are added or removed, or the current node kind changes: the commands that
// need an open file follow the tree, and an empty tree puts the plain program title back.
void frmMain::RefreshMenuState() {
    const bool nodes = TreeHasNodes();
    if (!nodes) setWindowTitle(QString::fromStdString(state_.edition.AppTitle));
    for (QAction* a : {mnuFileClose, mnuFilePrint, mnuFileSave, mnuFileSaveAs, ToolbarButton("Print"),
                       ToolbarButton("Save")})
        a->setEnabled(nodes);
    const std::string& kind = state_.gCurrentNodeKind;
    // Only these three kinds may keep another page in the right pane; with any other the home page
    // comes up.
    if (kind != "R" && kind != "E" && kind != "S") rightPane->setCurrentWidget(LogoBox);
}

// The program state is cleared before the tree's highlight, so code that reacts to the tree's
// selection change already finds the state cleared.
void frmMain::GoHome() {
    state_.ClearSelection();
    state_.gCurrentOctave = nullptr;
    rightPane->setCurrentWidget(LogoBox);
    tvTreeView->clearSelection();
}

void frmMain::UpdateStatusText(const QString& text) { statusBar()->showMessage(text); }

void frmMain::closeEvent(QCloseEvent* e) {
    Form_Unload();
    e->accept();
}

// Copies the window's layout into state_.window and writes the settings. The flag lets this happen
// once only: a second close event changes nothing and writes nothing.
void frmMain::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    const bool minimized = isMinimized();
    // A minimized window has no useful layout to record, so position, size and splitter keep the
    // values from Form_Load; the writer is told through its last argument.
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
    // isHidden asks about the toolbar alone. isVisible would also be false when the window itself
    // is not shown, and the toolbar would then be recorded as switched off.
    state_.window.Toolbar = !tbToolbar->isHidden();
    WriteShutdownSettings(state_, {services_.settings, state_.edition.AppName, services_.programFolder}, minimized);
}

}  // namespace jx
