/*
 * Shows help pages in a separate window with its own browsing history. QtHelpViewer checks that
 * the page exists, creates the HelpWindow when there is none and hands it the page, which the
 * window remembers for Contents. Closing the window deletes it and the QPointer then reads null,
 * so the next request builds a new one.
 */
#include "qt_platform/qt_help_viewer.h"

#include <QAction>
#include <QFileInfo>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace jx {

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window), browser_(new QTextBrowser(this)) {
    setObjectName("helpWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    resize(760, 640);
    auto* bar = new QToolBar(this);
    actContents = bar->addAction("&Contents", this, [this] { browser_->setSource(QUrl::fromLocalFile(contents_)); });
    actBack = bar->addAction("&Back", browser_, &QTextBrowser::backward);
    actForward = bar->addAction("&Forward", browser_, &QTextBrowser::forward);
    // Both start disabled; the browser's history signals below enable them once there is a page to
    // go to.
    actBack->setEnabled(false);
    actForward->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, actBack, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, actForward, &QAction::setEnabled);
    browser_->setObjectName("helpBrowser");
    browser_->document()->setDocumentMargin(12);
    // Links to the web or to mail leave the help window for the user's browser or mail program.
    browser_->setOpenExternalLinks(true);
    // Following a link changes the page without ShowContents, so the title is refreshed here.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { setWindowTitle(browser_->documentTitle()); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(browser_, 1);
}

void HelpWindow::ShowContents(const QString& contentsPage) {
    contents_ = contentsPage;
    browser_->setSource(QUrl::fromLocalFile(contentsPage));
    setWindowTitle(browser_->documentTitle());
    show();
    raise();
    activateWindow();
}

bool QtHelpViewer::ShowContents(const std::string& contentsPage) {
    const QString page = QString::fromStdString(contentsPage);
    // False tells the caller there is no such page; a window already open stays as it was.
    if (!QFileInfo(page).isFile()) return false;
    if (!window_) {
        QWidget* owner = owner_ ? owner_() : nullptr;
        window_ = new HelpWindow(owner);
        // Centres on the owner: one of 1000x800 at (100, 100) puts a 760x640 window at (220, 180).
        if (owner) window_->move(owner->geometry().center() - window_->rect().center());
    }
    window_->ShowContents(page);
    return true;
}

}  // namespace jx
