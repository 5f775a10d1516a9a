/*
 * Finds the program's folders from where the executable lies, preferring an installed tree over
 * the executable's own folder, and falls back to the user's documents for data.
 */
#include "qt_platform/program_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace jx {
namespace {

std::string InstalledOrOwn(const char* fromBinDir) {
    const QString own = QCoreApplication::applicationDirPath();
    const QFileInfo installed(QDir(own).filePath(QString::fromUtf8(fromBinDir)));
    // canonicalFilePath resolves links and ".." but gives an empty string for a missing path, so
    // isDir is asked first.
    const QString folder = installed.isDir() ? installed.canonicalFilePath() : own;
    return QDir::toNativeSeparators(folder).toStdString();
}

}  // namespace

std::string ProgramFolder() { return InstalledOrOwn(JENTRIX_DATADIR_FROM_BINDIR); }

std::string ProgramLibraryFolder() { return InstalledOrOwn(JENTRIX_PKGLIBDIR_FROM_BINDIR); }

std::string DefaultDataFolder(const std::string& programFolder) {
    const QFileInfo program(QString::fromStdString(programFolder));
    if (program.isDir() && program.isWritable()) return programFolder;
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt may name no documents folder; the home folder then stands in.
    if (documents.isEmpty()) documents = QDir::homePath();
    QDir().mkpath(documents);
    return documents.toStdString();
}

}  // namespace jx
