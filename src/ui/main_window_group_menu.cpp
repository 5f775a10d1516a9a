// The group menu of MainWindow: its items, how they read when it opens, and the tool picture's clicks.
#include <QAction>
#include <QMenu>

#include "analysis/measurement_view.h"
#include "editing/copy_paste.h"
#include "editing/group_menu.h"
#include "editing/measurement_editing.h"
#include "ui/main_window.h"
#include "ui/tool_image_window.h"

namespace jx {

// Fills mnuPopupGroup, which must exist by now, and hooks each entry to its command. The captions
// given here are only a start: UpdateGroupMenu replaces five of them from the state.
void MainWindow::buildGroupMenu() {
    QMenu* m = mnuPopupGroup;
    // Commands are plain function pointers sharing one signature, so the slot can pass state_ and
    // editing_ to each. A null command adds the item without a connection. The pointer is captured
    // by value because the slot runs long after this function has returned.
    auto item = [this, m](const char* name, const char* caption, void (*command)(AppState&, EditingServices&)) {
        QAction* a = m->addAction(caption);
        a->setObjectName(name);
        if (command) connect(a, &QAction::triggered, this, [this, command] { command(state_, editing_); });
        return a;
    };
    mnuPopupGroupNewGroup = item("mnuPopupGroupNewGroup", "New", &NewGroup);
    mnupopupAddPicture = item("mnupopupAddPicture", "Add Picture", &AddPicture);
    // Copy To Clipboard, Print Current View and the log information copy run the report commands.
    mnupopupGroupCopy = item("mnupopupGroupCopy", "&Copy To Clipboard", nullptr);
    mnuPopupGroupRename = item("mnuPopupGroupRename", "Rename", &RenameGroupCommand);
    mnuPopupGroupDelete = item("mnuPopupGroupDelete", "Delete", &DeleteGroupCommand);
    mnuPopupGroupPrint = item("mnuPopupGroupPrint", "&Print Current View", nullptr);
    mnuPopupGroupDelMeasure = item("mnuPopupGroupDelMeasure", "Delete Measurement", &DeleteMeasurement);
    // CopyMeasurement takes the state alone and does not fit the pointer type of item(), hence the
    // null here and the separate connection below.
    mnupopupGroupCopyMeasure = item("mnupopupGroupCopyMeasure", "Copy Measurement", nullptr);
    connect(mnupopupGroupCopyMeasure, &QAction::triggered, this, [this] { CopyMeasurement(state_); });
    mnupopupGroupPasteMeasure = item("mnupopupGroupPasteMeasure", "Paste Measurement", &PasteMeasurement);
    mnuPopupGroupIncExc = item("mnuPopupGroupIncExc", "Include Measurement", &IncludeExclude);
    mnuPopupGroupEditExposure = item("mnuPopupGroupEditExposure", "Edit Exposure Time", &EditExposureTime);
    mnuPopupGroupLogInfo = m->addMenu("Log Information");
    mnuPopupGroupLogInfo->setObjectName("mnuPopupGroupLogInfo");
    mnuPopupGroupLogInfoEdit = mnuPopupGroupLogInfo->addAction("E&dit");
    mnuPopupGroupLogInfoEdit->setObjectName("mnuPopupGroupLogInfoEdit");
    connect(mnuPopupGroupLogInfoEdit, &QAction::triggered, this, [this] { EditLogInformation(state_, editing_); });
    mnuPopupGroupLogInfoCopy = mnuPopupGroupLogInfo->addAction("C&opy to Clipboard");
    mnuPopupGroupLogInfoCopy->setObjectName("mnuPopupGroupLogInfoCopy");
    mnuPopupGroupEditNote = item("mnuPopupGroupEditNote", "Edit Note", &EditNote);
    // The state is read again each time the menu is about to open, so selection changes need not
    // update it. The direct call after this gives the items proper captions before the first
    // opening.
    connect(m, &QMenu::aboutToShow, this, &MainWindow::UpdateGroupMenu);
    UpdateGroupMenu();
}

// OpenGroupMenu decides the captions and flags from the state and the front tab; this method only
// copies them to the actions. A new item with a changing caption or flag needs a row in the
// matching table.
void MainWindow::UpdateGroupMenu() {
    const GroupMenuState menu = OpenGroupMenu(state_, state_.view.Display.SelectedTab);
    const std::pair<QAction*, std::string> captions[] = {
        {mnuPopupGroupNewGroup, menu.NewGroup}, {mnupopupAddPicture, menu.AddPicture},
        {mnuPopupGroupRename, menu.Rename},     {mnuPopupGroupDelete, menu.Delete},
        {mnuPopupGroupIncExc, menu.IncExc}};
    for (const auto& [action, text] : captions) action->setText(QString::fromStdString(text));
    const std::pair<QAction*, bool> enabled[] = {
        {mnuPopupGroupNewGroup, menu.NewGroupEnabled},
        {mnupopupAddPicture, menu.AddPictureEnabled},
        {mnuPopupGroupRename, menu.RenameEnabled},
        {mnuPopupGroupDelete, menu.DeleteEnabled},
        {mnuPopupGroupDelMeasure, menu.DelMeasureEnabled},
        {mnupopupGroupCopyMeasure, menu.CopyMeasureEnabled},
        {mnupopupGroupPasteMeasure, menu.PasteMeasureEnabled},
        {mnuPopupGroupIncExc, menu.IncExcEnabled},
        {mnuPopupGroupEditExposure, menu.EditExposureEnabled},
        {mnuPopupGroupEditNote, menu.EditNoteEnabled},
    };
    for (const auto& [action, on] : enabled) action->setEnabled(on);
    // Disabling the submenu makes both of its entries unreachable, so they need no flags of their
    // own.
    mnuPopupGroupLogInfo->setEnabled(menu.LogInfoEnabled);
}

void MainWindow::toolPictureClicked() {
    const auto* g = state_.workspace.currentGroup();
    const int i = state_.workspace.currentMeasurementIndex();
    // Measurement indexes count from 1: with three measurements 1 to 3 pass, while 0 and 4 return,
    // as does a missing group.
    if (!g || i < 1 || i > g->Measurements.Count()) return;
    // A measurement with no image yet turns the click into the Add Picture command.
    if (g->Measurements(i).Image.empty()) {
        AddPicture(state_, editing_);
        return;
    }
    const auto path = ShowToolPictureFullSize(state_);
    if (!path) return;
    // The window lives on the stack, which works because exec() blocks until it is closed. It
    // opens only if SetPicture accepts the path.
    ToolImageWindow window(this);
    if (window.SetPicture(QString::fromStdString(*path))) window.exec();
}

}  // namespace jx
