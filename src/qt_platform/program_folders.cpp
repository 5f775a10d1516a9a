#include "qt_platform/program_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace jx {
namespace {

std::string InstalledOrOwn(const char* fromBinDir) {
    const QString own = QCoreApplication::applicationDirPath();
    const QFileInfo installed(QDir(own).filePath(QString::fromUtf8(fromBinDir)));
    const QString folder = installed.isDir() ? installed.canonicalFilePath() : own;
    return QDir::toNativeSeparators(folder).toStdString();
}

}  // namespace

std::string ProgramFolder() { return InstalledOrOwn(JENTRIX_DATADIR_FROM_BINDIR); }

std::string ProgramLibraryFolder() { return InstalledOrOwn(JENTRIX_PKGLIBDIR_FROM_BINDIR); }

}  // namespace jx
