// Shows one edition's about box or settings dialog for the screenshot script (the program itself is
// built for one edition only).
//   show_dialog about <product name>
//   show_dialog settings <product name> [tab]   fresh preferences, no file open
#include <QApplication>
#include <QString>

#include "app/edition_profile.h"
#include "app/preferences_io.h"
#include "platform/folder_browser.h"
#include "qt_platform/qt_prompts.h"
#include "settings/settings_dialog.h"
#include "shell/about_box.h"
#include "state/app_state.h"
#include "ui/about_dialog.h"
#include "ui/options_dialog.h"

namespace {

// Answers each read with the caller's default and drops each write, so LoadPreferences sees a
// first run and nothing from one run shows up in the next.
class NoStore : public jx::SettingsStore {
public:
    std::string GetSetting(const std::string&, const std::string&, const std::string&, const std::string& def) override {
        return def;
    }
    void SaveSetting(const std::string&, const std::string&, const std::string&, const std::string&) override {}
};

// Gives back an empty optional at once, so a request for a folder ends without a path and opens no
// window.
class NoFolders : public jx::FolderBrowser {
public:
    std::optional<std::string> BrowseForFolder(const std::string&, const std::string&) override { return {}; }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources);
    QFont arial = QApplication::font();
    arial.setFamily("Arial");
    QApplication::setFont(arial);
    const QString what = argc > 1 ? argv[1] : "about";
    jx::AppState state;
    state.edition = jx::MakeEditionContext(argc > 2 ? argv[2] : "Jentrix");
    // Any other first argument, or none at all, falls through to the about box.
    if (what == "settings") {
        // The store, the folder browser and the prompts are declared before the model and the
        // dialog, so they are destroyed after them.
        NoStore store;
        NoFolders folders;
        // Passed as callbacks because the dialog that can become the active modal widget does not
        // exist yet here.
        jx::QtPrompts prompts([] { return QApplication::activeModalWidget(); }, [&state] { return state.edition.AppTitle; });
        jx::LoadPreferences({store, state.edition.AppName, "/opt/jentrix"}, jx::RunningVersionText(), state.prefs,
                            state.catalogue, state.ColumnLists, state.ExposureLimits);
        jx::SettingsDialog model(state, {prompts, folders, "/opt/jentrix"});
        model.Load();
        // toInt gives 0 for text that is not a number, so a mistyped tab selects index 0.
        if (argc > 3) model.selectedTab = QString(argv[3]).toInt();
        jx::OptionsDialog dialog(model, state.edition);
        // The exit status tells the calling script how the dialog was closed: 0 when accepted, 1
        // otherwise.
        return dialog.exec() == QDialog::Accepted ? 0 : 1;
    }
    jx::AboutDialog about(jx::MakeAboutBox(state.edition, JENTRIX_VERSION_MAJOR, JENTRIX_VERSION_MINOR,
                                        JENTRIX_VERSION_PATCH),
                       nullptr);
    return about.exec() == QDialog::Accepted ? 0 : 1;
}
