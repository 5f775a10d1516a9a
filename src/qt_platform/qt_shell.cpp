/*
 * A target string is turned into a URL by its form and handed to the desktop, and an invalid URL
 * is silently ignored. The PDF check runs a helper process and blocks until it answers or times
 * out.
 */
#include "qt_platform/qt_shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>

namespace jx {

QUrl ShellTargetUrl(const QString& target) {
    // The "//" is required, so "localhost:8080" does not pass as a scheme; mailto has no slashes
    // and is tested by itself.
    static const QRegularExpression scheme("^[A-Za-z][A-Za-z0-9+.-]*://");
    if (target.startsWith("mailto:", Qt::CaseInsensitive) || scheme.match(target).hasMatch())
        return QUrl(target, QUrl::TolerantMode);
    if (QDir::isAbsolutePath(target)) return QUrl::fromLocalFile(target);
    return QUrl::fromUserInput(target);
}

void QtShell::ShellOpen(const std::string& target) {
    const QUrl url = ShellTargetUrl(QString::fromStdString(target));
    if (url.isValid()) QDesktopServices::openUrl(url);
}

bool QtShell::PdfReaderRegistered() {
    QProcess query;
    query.start("xdg-mime", {"query", "default", "application/pdf"});
    if (!query.waitForFinished(5000)) {
        // The second wait lets the killed process end before QProcess is destroyed. A helper that
        // cannot be started also ends here.
        query.kill();
        query.waitForFinished(1000);
        return false;
    }
    // Success with empty output means that no default is set, so the text must be tested too.
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
           !query.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace jx
