// jentrix-cli show: the text the Calculator or VDV Calculator copy puts on the clipboard.
#include <charconv>
#include <iostream>
#include <memory>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/edition.h"
#include "state/app_state.h"
#include "app/locale_numbers.h"
#include "shell/main_window_settings.h"
#include "cli/cli_commands.h"
#include "cli/stderr_prompts.h"
#include "files/data_file_io.h"
#include "reports/clipboard_export.h"

#ifdef JENTRIX_CLI_HAS_QT
#include "qt_platform/qt_locale.h"
#include "qt_platform/qt_settings_store.h"
#endif

namespace jx::cli {
namespace {

#ifndef JENTRIX_CLI_HAS_QT
// Without the Qt adapters there is no settings store to read: every preference has its default.
class DefaultsStore : public SettingsStore {
public:
    std::string GetSetting(const std::string&, const std::string&, const std::string&, const std::string& def) override {
        return def;
    }
    void SaveSetting(const std::string&, const std::string&, const std::string&, const std::string&) override {}
};
#endif

bool PositiveNumber(const std::string& text, int& value) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && r.ec == std::errc{} && r.ptr == text.data() + text.size() && value >= 1;
}

const char* kUsage = "usage: jentrix-cli show FILE --folder F --group G [--tab 0|1] [--json]";

// The table with its cells named by their column headings.
nlohmann::ordered_json TableJson(const MeasurementTable& table) {
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
    for (const auto& row : table.rows) {
        nlohmann::ordered_json record = nlohmann::ordered_json::object();
        for (std::size_t c = 0; c < row.size() && c < table.headings.size(); ++c) record[table.headings[c]] = row[c];
        records.push_back(std::move(record));
    }
    nlohmann::ordered_json totals = nullptr;
    if (table.totals) {
        totals = nlohmann::ordered_json::object();
        for (std::size_t c = 0; c < table.totals->size() && c < table.headings.size(); ++c)
            if (!(*table.totals)[c].empty()) totals[table.headings[c]] = (*table.totals)[c];
    }
    return {{"groupName", table.groupName}, {"columns", table.headings}, {"records", std::move(records)},
            {"totals", std::move(totals)}};
}

}  // namespace

int CmdShow(const Args& args) {
    const Args pos = Positionals(args, {"--folder", "--group", "--tab"});
    int folderIndex = 0, groupIndex = 0;
    const std::string tab = Option(args, "--tab", "0");
    if (pos.size() != 1 || !PositiveNumber(Option(args, "--folder"), folderIndex) ||
        !PositiveNumber(Option(args, "--group"), groupIndex) || (tab != "0" && tab != "1"))
        return Fail(kUsage);
    const std::string& path = pos[0];

    AppState state;
    state.edition = MakeEditionContext(JENTRIX_PRODUCT_NAME);
#ifdef JENTRIX_CLI_HAS_QT
    QtLocale locale;
    ProbeSeparators(locale, state.edition);
    QtSettingsStore store;
#else
    DefaultsStore store;
#endif
    ReadStartupSettings(state, {store, state.edition.AppName, ""});

    auto file = std::make_shared<clsFile>();
    file->File_Name = path;
    FolderReadResult read;
    try {
        read = ReadDataFile(path, file);
    } catch (const std::system_error& e) {
        return Fail("cannot read " + path + ": " + e.code().message());
    }
    if (!read.complete) return Fail("cannot read " + path + ": not a complete data file");
    if (folderIndex > static_cast<int>(read.folders.size()))
        return Fail("no folder " + std::to_string(folderIndex) + " in " + path);
    for (auto& folder : read.folders) state.gFolders.Add(std::move(folder));
    clsFolder& folder = state.gFolders(folderIndex);
    if (groupIndex > folder.Groups.Count())
        return Fail("no group " + std::to_string(groupIndex) + " in folder " + std::to_string(folderIndex));
    state.gCurrentFolderIndex = folderIndex;
    state.gCurrentFolder = &folder;
    state.gCurrentGroupIndex = groupIndex;
    state.gCurrentGroup = &folder.Groups(groupIndex);
    state.gCurrentMeasurementIndex = 1;

    StderrPrompts prompts;
    MeasurementTable table;
    try {
        table = MeasurementViewTable(state, prompts, tab == "1" ? 1 : 0);
    } catch (const std::exception& e) {
        return Fail(e.what());  // a group type without column list
    }
    if (HasFlag(args, "--json")) {
        nlohmann::ordered_json out = {
            {"file", path}, {"folder", folderIndex}, {"group", groupIndex}, {"tab", tab == "1" ? 1 : 0}};
        out.update(TableJson(table));
        std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
        return 0;
    }
    std::cout << ClipboardText(table) << std::flush;
    return 0;
}

}  // namespace jx::cli
