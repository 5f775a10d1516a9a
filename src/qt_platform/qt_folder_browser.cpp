/*
 * Asks for a folder through Qt's dialog, over the window the owner callback gives at that moment,
 * or over none without a callback.
 */
#include "qt_platform/qt_folder_browser.h"

#include <QDir>
#include <QFileDialog>

namespace jx {

std::optional<std::string> QtFolderBrowser::BrowseForFolder(const std::string& title, const std::string& startFolder) {
    const QString chosen = QFileDialog::getExistingDirectory(owner_ ? owner_() : nullptr, QString::fromStdString(title),
                                                             QString::fromStdString(startFolder),
                                                             QFileDialog::ShowDirsOnly);
    // An empty path means the dialog was cancelled.
    if (chosen.isEmpty()) return std::nullopt;
    return QDir::toNativeSeparators(chosen).toStdString();
}

}  // namespace jx
