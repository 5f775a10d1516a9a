#pragma once
// The main window's register commands: File > "Add to Register" (every open file), View >
// "Register" (the register window), and adding each finished download when the user asked for it.
#include <QObject>
#include <QPointer>
#include <vector>

#include "register/register_import.h"

class QAction;

namespace jx {

struct AppState;
struct Folder;
class MainWindow;
class Prompts;
class RegisterWindow;

class RegisterCommands : public QObject {
    Q_OBJECT
public:
    RegisterCommands(MainWindow& window, AppState& state, Prompts& prompts);

    // Adds the folders with a progress bar and shows the summary; `quiet` shows the summary in the
    // status bar unless something failed.
    ImportSummary AddToRegister(const std::vector<const Folder*>& folders, bool quiet = false);
    void AddOpenFiles();
    RegisterWindow* ShowRegister();
    // Opens the record's file (unless open) and shows its group.
    void OpenMeasurement(const StoredMeasurement& m);

    QAction* mnuFileAddToRegister = nullptr;
    QAction* mnuViewRegister = nullptr;

private:
    MainWindow& window_;
    AppState& state_;
    Prompts& prompts_;
    QPointer<RegisterWindow> register_;
};

// The summary box's text: the counts, then each failed file with its reason, or the database's.
std::string ImportSummaryMessage(const ImportSummary& summary);

}  // namespace jx
