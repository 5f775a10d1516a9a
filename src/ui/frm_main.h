/*
 * Declares the main window, a QMainWindow that works on an AppState and an AppServices handed to
 * it by reference and kept for as long as it lives, so both must outlive the window. Its menus,
 * actions, toolbar, tree, splitter and right-hand stack are public pointers, which lets other code
 * use the controls directly instead of going through accessors.
 */
#pragma once
#include <QMainWindow>

#include "app/app_state.h"
#include "ui/app_services.h"

class QAction;
class QMenu;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QTreeView;

namespace jx {

class HomePage;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    frmMain(AppState& state, AppServices& services, QWidget* parent = nullptr);

    void Form_Load();
    void RefreshMenuState();
    void GoHome();
    void UpdateStatusText(const QString& text);
    bool TreeHasNodes() const;

    // Controls under the names the rest of the program knows them by.
    QMenu *mnuFile = nullptr, *mnuEdit = nullptr, *mnuView = nullptr, *mnuHelp = nullptr;
    // Each of these pointers starts as null, so code that runs before a control is assigned must
    // not dereference it.
    QAction *mnuFileAcquire = nullptr, *mnuFileNew = nullptr, *mnuFileOpen = nullptr, *mnuFileSave = nullptr,
            *mnuFileSaveAs = nullptr, *mnuFileClose = nullptr, *mnuFileCloseAll = nullptr, *mnuFilePrint = nullptr,
            *mnuFileExit = nullptr;
    QAction *mnuViewToolbar = nullptr, *mnuViewOptions = nullptr;
    QAction *mnuHelpContents = nullptr, *mnuHelpConnect = nullptr, *mnuHelpAbout = nullptr,
            *mnuHelpUpdateFirmware = nullptr;
    QToolBar* tbToolbar = nullptr;
    QAction* ToolbarButton(const QString& key) const;
    QTreeView* tvTreeView = nullptr;
    QSplitter* splitter = nullptr;
    QStackedWidget* rightPane = nullptr;
    HomePage* LogoBox = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();
    void buildToolbar();
    void Form_Unload();
    bool minimized_ = false;

    AppState& state_;
    AppServices& services_;
    bool unloaded_ = false;
};

}  // namespace jx
