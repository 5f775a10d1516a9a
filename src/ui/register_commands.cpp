/*
 * Adds open or freshly downloaded folders to the register database and leads from a stored
 * measurement back to its group in the tree. The constructor hooks two menu items and the download
 * callback to these paths; both ways of adding meet in AddToRegister, which prepares the folders,
 * imports them under a cancellable progress dialog and reports one summary. The register window is
 * created on first use and refreshed after each import, and its callback ends in OpenMeasurement.
 * The main window's File and View menus and its download command must exist before construction.
 */
#include "ui/register_commands.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProgressDialog>

#include "files/file_manager.h"
#include "platform/prompts.h"
#include "qt_platform/database_module.h"
#include "register/register_address.h"
#include "state/app_state.h"
#include "ui/download_command.h"
#include "tree/tree_manager.h"
#include "ui/main_window.h"
#include "ui/register_window.h"

namespace jx {

std::string ImportSummaryMessage(const ImportSummary& s) {
    std::string text = ImportSummaryText(s);
    // A failed file without a path still gets a line, such as "(unsaved): reason". A database
    // error follows after a blank line, since it concerns the whole import and not one file.
    for (const auto& f : s.failed) text += "\n" + (f.path.empty() ? std::string("(unsaved)") : f.path) + ": " + f.reason;
    if (!s.databaseError.empty()) text += "\n\n" + s.databaseError;
    return text;
}

RegisterCommands::RegisterCommands(MainWindow& window, AppState& state, Prompts& prompts)
    : QObject(&window), window_(window), state_(state), prompts_(prompts) {
    // After Close All, with the other commands on open files.
    const QList<QAction*> items = window.mnuFile->actions();
    const qsizetype at = items.indexOf(window.mnuFileCloseAll);
    // The item goes before whatever follows Close All: if that is at index 6 of 9, before item 7.
    // If Close All is last or not found, before is null and insertAction appends to the end.
    QAction* before = at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr;
    mnuFileAddToRegister = new QAction("Add to &Register", &window);
    mnuFileAddToRegister->setObjectName("mnuFileAddToRegister");
    window.mnuFile->insertAction(before, mnuFileAddToRegister);
    connect(window.mnuFile, &QMenu::aboutToShow, this,
            [this] { mnuFileAddToRegister->setEnabled(state_.workspace.FolderCount() > 0); });
    connect(mnuFileAddToRegister, &QAction::triggered, this, &RegisterCommands::AddOpenFiles);

    mnuViewRegister = new QAction("&Register", &window);
    mnuViewRegister->setObjectName("mnuViewRegister");
    window.mnuView->insertAction(window.mnuViewOptions, mnuViewRegister);
    connect(mnuViewRegister, &QAction::triggered, this, [this] { ShowRegister(); });

    window.download().onDownloaded = [this](const std::vector<const Folder*>& folders) {
        // The preference is read at each download, so a change to it applies to the next one
        // without reconnecting.
        if (state_.prefs.AddDownloadsToRegister) AddToRegister(folders, true);
    };
}

void RegisterCommands::AddOpenFiles() {
    std::vector<const Folder*> folders;
    // These point at the workspace's own folders, so they are used at once and not kept.
    for (const auto& f : state_.workspace.folders()) folders.push_back(&f);
    if (!folders.empty()) AddToRegister(folders);
}

ImportSummary RegisterCommands::AddToRegister(const std::vector<const Folder*>& folders, bool quiet) {
    ImportSummary summary;
    // A failed parse is not returned early: its error goes into the summary, so it is reported in
    // the same way as a database failure.
    const AddressParse parsed =
        ParseRegisterAddress(state_.prefs.RegisterDatabase, DefaultRegisterPath(JENTRIX_PRODUCT_NAME));
    std::vector<PreparedFile> files = PrepareOpenFolders(folders);
    if (!parsed.address) {
        summary.databaseError = parsed.error;
    } else {
        try {
            auto db = OpenRegisterDatabase(*parsed.address);
            QProgressDialog progress("Adding to the register...", "Cancel", 0, static_cast<int>(files.size()), &window_);
            progress.setWindowTitle("Add to Register");
            // With 4 or more files the dialog is due at once; with up to 3 it appears only if the
            // work is expected to take longer than 800 ms.
            progress.setMinimumDuration(files.size() > 3 ? 0 : 800);
            // The files are moved away here, which is why their number is read above for the
            // dialog. If this throws, summary is still empty and receives only the database error.
            summary = ImportPreparedFiles(*db, std::move(files), CurrentUserName(),
                                          [&](int done, int total, const std::string& path) {
                                              progress.setMaximum(total);
                                              progress.setValue(done);
                                              progress.setLabelText(QString::fromStdString(
                                                  path.empty() ? "Adding to the register..." : path));
                                              // The import runs on this thread, so events are
                                              // handled here to let the dialog repaint and a click
                                              // on Cancel arrive. The callback then returns false
                                              // to report the cancel.
                                              QApplication::processEvents();
                                              return !progress.wasCanceled();
                                          });
        } catch (const DatabaseError& e) {
            summary.databaseError = e.what();
        }
    }
    const std::string message = ImportSummaryMessage(summary);
    // Quiet only spares the user a box on success; a quiet import that fails still opens one with
    // the full details.
    if (quiet && summary.ok()) {
        window_.UpdateStatusText(QString::fromStdString("Register: " + ImportSummaryText(summary)));
    } else {
        prompts_.MsgBox(message, summary.ok() ? MsgInformation : MsgExclamation, "Add to Register");
    }
    if (register_) register_->Refresh();
    return summary;
}

RegisterWindow* RegisterCommands::ShowRegister() {
    // The QPointer turns null when the window is destroyed, so a new one is built then; a window
    // that was merely hidden is shown again with its state.
    if (!register_)
        register_ = new RegisterWindow(state_, prompts_, [this](const StoredMeasurement& m) { OpenMeasurement(m); },
                                       &window_);
    register_->show();
    register_->raise();
    register_->activateWindow();
    return register_;
}

void RegisterCommands::OpenMeasurement(const StoredMeasurement& m) {
    if (m.filePath.empty()) {
        prompts_.MsgBox("This measurement was added from a file that was never saved.", MsgExclamation, "Register");
        return;
    }
    auto openFolder = [&]() -> Folder* {
        Folder* found = nullptr;
        // Both the file path and the folder name must match, as one file can hold several folders.
        // Folders without a File are skipped, and the last match wins.
        for (auto& f : state_.workspace.folders())
            if (f.File && f.File->File_Name == m.filePath && f.Name == m.folderName) found = &f;
        return found;
    };
    Folder* folder = openFolder();
    if (!folder) {
        const OpenResult opened = OpenLinearFile(state_, m.filePath);
        if (!opened.opened()) {
            ShowOpenFailure(prompts_, opened);
            return;
        }
        // Searched again because the folder can only be in the workspace once the file is open. It
        // may still be absent if the file has changed since the measurement was stored.
        if (!(folder = openFolder())) {
            prompts_.MsgBox("The file " + m.filePath + " no longer holds the folder " + m.folderName + ".",
                            MsgExclamation, "Register");
            return;
        }
    }
    // Groups count from 1, and the same g goes into the node key. The first group with the stored
    // name is selected; if none has it, the file stays open and the selection is left alone.
    for (int g = 1; g <= folder->Groups.Count(); ++g) {
        const Group& group = folder->Groups(g);
        if (group.Name != m.groupName) continue;
        NodeClick(state_, prompts_, window_.logic(), GroupKey(folder->iTreeID, group.iMeasurementType, g));
        break;
    }
    window_.raise();
    window_.activateWindow();
}

}  // namespace jx
