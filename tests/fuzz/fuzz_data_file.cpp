// A data file of one layout, as the user meets it: read, the tree built, every node clicked and
// every tab's grid and clipboard text made, then written twice: the two writes must be equal, and
// a file we wrote must read back whole. An A(8) file is also listed and read parsing every sample.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/preferences_io.h"
#include "files/data_file_io.h"
#include "fuzz_support.h"
#include "reports/clipboard_export.h"
#include "state/app_state.h"
#include "support/memory_settings_store.h"
#include "tree/tree_manager.h"

#ifndef JX_FUZZ_LAYOUT
#error "JX_FUZZ_LAYOUT: 0 .cd5, 1 .cd3, 2 .cd8"
#endif

namespace jx::fuzz {
namespace {

constexpr bool kA8 = JX_FUZZ_LAYOUT == 2;
constexpr bool kOld = JX_FUZZ_LAYOUT == 1;

// As opening a file does: A(8) histories stay lines in the shared bytes until first used.
FolderReadResult Read(std::string_view bytes, const std::shared_ptr<DataFile>& file) {
    return kA8 ? ReadA8Layout(std::make_shared<const std::string>(bytes), file) : ReadLinearLayout(bytes, file, kOld);
}

// As Save and convert do: the first folder's GroupBy goes into the header.
std::string Write(const std::vector<std::unique_ptr<Folder>>& folders, const DataFile& file) {
    std::vector<const Folder*> list;
    for (const auto& f : folders) list.push_back(f.get());
    const std::string& groupBy = folders.front()->GroupBy;
    return kA8 ? WriteA8Layout(list, file, groupBy) : WriteLinearLayout(list, groupBy, kOld);
}

void ViewEverything(std::vector<std::unique_ptr<Folder>> folders) {
    AppState state;
    test::MemorySettingsStore store;
    LoadPreferences({store, "Fuzz", "/tmp"}, RunningVersionText(), state.prefs, state.catalogue, state.ColumnLists,
                    state.ExposureLimits);
    state.edition.AppTitle = "Fuzz";
    QuietPrompts prompts;
    NoPictures pictures;
    ViewServices services{prompts, pictures};
    jx::test::RecordingView view;
    MainWindowLogic logic{state, services, view};
    for (auto& folder : folders) {
        folder->iTreeID = static_cast<int16_t>(state.workspace.NextTreeId());
        Folder& added = state.workspace.AddFolder(std::move(folder));
        BuildTree(state, prompts, logic, added, false);
    }
    std::vector<std::string> keys;
    for (const TreeNode* n : state.tree.tvTreeView.InTreeOrder()) keys.push_back(n->Key);
    for (const std::string& key : keys) {
        NodeClick(state, prompts, logic, key);
        if (logic.Page() != RightPanePage::Measurement) continue;
        for (int tab = 0; tab < kTabCount; ++tab)
            if (state.view.Display.TabVisible[static_cast<std::size_t>(tab)]) logic.TabChosen(tab);
        for (int tab = 0; tab < 2; ++tab) {
            try {
                MeasurementViewClipboardText(state, prompts, tab);
            } catch (const std::invalid_argument&) {
                // a tab the group's type does not have
            } catch (const std::logic_error&) {
            }
        }
    }
}

}  // namespace
}  // namespace jx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace jx;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto file = std::make_shared<DataFile>();
    file->IsQuadrix = fuzz::kA8;
    file->File_Name = fuzz::kA8 ? "/fuzz/f.cd8" : fuzz::kOld ? "/fuzz/f.cd3" : "/fuzz/f.cd5";
    FolderReadResult read = fuzz::Read(bytes, file);
    if constexpr (fuzz::kA8) {
        // A listing and an opening that parses every sample judge the file as opening does; kept
        // lines copied as they stand are the bytes of their samples written again.
        const FolderReadResult listed = ListA8Layout(bytes, file);
        if (listed.complete != read.complete || listed.fault != read.fault || listed.folders.size() != read.folders.size())
            fuzz::Fault("a listing judges the file otherwise than opening");
        const FolderReadResult parsed = ReadA8Layout(bytes, file);
        if (parsed.complete != read.complete || parsed.folders.size() != read.folders.size())
            fuzz::Fault("parsing every sample judges the file otherwise than keeping its lines");
        if (!read.folders.empty() && fuzz::Write(parsed.folders, *file) != fuzz::Write(read.folders, *file))
            fuzz::Fault("kept lines are written otherwise than their samples");
    }
    // Folders of other groupings too: the window refuses to save them together, jentrix-cli convert
    // writes them, each keeping its own.
    if (read.folders.empty()) return 0;

    const std::string first = fuzz::Write(read.folders, *file);
    FolderReadResult again = fuzz::Read(first, file);
    if (!again.complete) fuzz::Fault("a file we wrote does not read back whole");
    if (again.folders.size() != read.folders.size()) fuzz::Fault("folders lost in a write and read");
    const std::string second = fuzz::Write(again.folders, *file);
    if (first != second) fuzz::Fault("the second write differs from the first, " + fuzz::FirstDifference(first, second));

    fuzz::ViewEverything(std::move(read.folders));
    return 0;
}
