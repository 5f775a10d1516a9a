#pragma once
// Files named on the command line, opened after the window is painted: each is read on a worker
// thread while the status bar says which and shows a busy bar, then put into the tree.
#include <QObject>
#include <QStringList>

class QProgressBar;

namespace jx {

class MainWindow;
class Prompts;
struct AppState;

class FileOpenTask : public QObject {
    Q_OBJECT
public:
    FileOpenTask(MainWindow& window, AppState& state, Prompts& prompts, QStringList paths);
    void Start();

signals:
    void finished();

private:
    void next();

    MainWindow& window_;
    AppState& state_;
    Prompts& prompts_;
    QStringList paths_;
    QProgressBar* bar_ = nullptr;
};

}  // namespace jx
