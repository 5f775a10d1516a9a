/*
 * Opens a list of files one after another, reading each on a worker thread and adding it to the
 * program state on the window's thread. Start shows the busy bar and calls next, which launches
 * one read; the handler of its end calls next again until the list is empty. One read at a time
 * keeps the files in the given order.
 */
#include "ui/file_open_task.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QProgressBar>
#include <QStatusBar>
#include <QtConcurrent/QtConcurrentRun>

#include "app/caption.h"
#include "files/file_manager.h"
#include "ui/main_window.h"

namespace jx {

FileOpenTask::FileOpenTask(MainWindow& window, AppState& state, Prompts& prompts, QStringList paths)
    : QObject(&window), window_(window), state_(state), prompts_(prompts), paths_(std::move(paths)) {}

void FileOpenTask::Start() {
    bar_ = new QProgressBar(&window_);
    bar_->setObjectName("openProgress");
    bar_->setRange(0, 0);  // the readers report no fraction: a busy bar
    bar_->setMaximumWidth(200);
    window_.statusBar()->addPermanentWidget(bar_);
    next();
}

void FileOpenTask::next() {
    // An empty list gets here straight from Start, so connect to finished() before calling Start.
    if (paths_.isEmpty()) {
        window_.statusBar()->clearMessage();
        window_.statusBar()->removeWidget(bar_);
        bar_->deleteLater();
        emit finished();
        return;
    }
    const QString path = QFileInfo(paths_.takeFirst()).absoluteFilePath();
    window_.statusBar()->showMessage(tr("Opening %1 ...").arg(QDir::toNativeSeparators(path)));
    auto* watcher = new QFutureWatcher<FileRead>(this);
    // Connected before setFuture, so that even a very quick read is noticed.
    connect(watcher, &QFutureWatcher<FileRead>::finished, this, [this, watcher] {
        // Back on the window's thread: only here does the program state change.
        ShowOpenFailure(prompts_, AddFileRead(state_, OfferSaveBackup(prompts_, watcher->future().takeResult())));
        DoCaption(state_, window_.logic());
        // Deleted later because this handler runs inside the watcher's own signal.
        watcher->deleteLater();
        next();
    });
    // The worker gets its own copy of the path and touches no member of this object.
    watcher->setFuture(QtConcurrent::run([p = path.toStdString()] { return ReadFileForOpening(p); }));
}

}  // namespace jx
