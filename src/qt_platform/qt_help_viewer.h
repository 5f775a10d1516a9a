#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/help_viewer.h"

class QTextBrowser;
class QAction;

namespace jx {

// The help window: the help set's pages in a browser with Contents, Back and Forward.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* owner);
    void ShowContents(const QString& contentsPage);
    QTextBrowser* browser() const { return browser_; }
    QAction *actContents = nullptr, *actBack = nullptr, *actForward = nullptr;

private:
    QTextBrowser* browser_;
    QString contents_;
};

class QtHelpViewer : public HelpViewer {
public:
    explicit QtHelpViewer(std::function<QWidget*()> owner) : owner_(std::move(owner)) {}
    bool ShowContents(const std::string& contentsPage) override;
    HelpWindow* window() const { return window_; }

private:
    std::function<QWidget*()> owner_;
    QPointer<HelpWindow> window_;
};

}  // namespace jx
