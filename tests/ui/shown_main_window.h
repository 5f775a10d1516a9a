#pragma once
// The main window as the widget tests meet it: its own settings store, prompts and file system,
// shown at 1400 x 900, with a fixture file written where File > Open is pointed.
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidgetItem>
#include <memory>
#include <string>

#include "app/edition_profile.h"
#include "platform/posix_file_system.h"
#include "state/app_state.h"
#include "support/memory_settings_store.h"
#include "ui/app_services.h"
#include "ui/main_window.h"
#include "ui/tree_widget.h"
#include "ui_test_prompts.h"

namespace jx::test {

struct ShownMainWindow {
    // Writes the fixture `fileName` with `write`, then makes, loads and shows the window.
    void ShowWith(const std::string& fileName, void (*write)(const std::string&)) {
        QVERIFY(dir.isValid());
        prompts.path = (dir.path().toStdString() + "/" + fileName);
        write(prompts.path);
        state.edition = MakeEditionContext("Jentrix");
        window = std::make_unique<MainWindow>(state, services);
        window->Load();
        window->RefreshMenuState();
        window->resize(1400, 900);
        window->show();
    }
    // Clicks the tree's node `key` as a user would.
    void ClickNode(const std::string& key, Qt::MouseButton button = Qt::LeftButton) {
        TreeWidget* tree = window->tvTreeView;
        QTreeWidgetItem* item = tree->itemOf(key);
        QVERIFY2(item, key.c_str());
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), button, {}, tree->visualItemRect(item).center());
        QCOMPARE(state.workspace.currentNodeKey(), key);
    }

    QTemporaryDir dir;
    MemorySettingsStore store;
    UiTestPrompts prompts;
    AppState state;
    PosixFileSystem files;
    AppServices services{store, prompts, "/opt/jentrix", files};
    std::unique_ptr<MainWindow> window;
};

}  // namespace jx::test
