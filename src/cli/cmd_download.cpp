// jentrix-cli download: a whole meter download without windows, saved to one data file.
#include <charconv>
#include <iostream>
#include <set>
#include <sstream>

#include "app/edition_profile.h"
#include "state/app_state.h"
#include "app/string_table.h"
#include "cli/cli_commands.h"
#include "cli/stderr_prompts.h"
#include "download/acquire_from_instrument.h"
#include "download/download_services.h"
#include "files/file_manager.h"
#include "platform/main_window_services.h"
#include "platform/posix_file_system.h"

#ifdef JENTRIX_CLI_HAS_QT
#include "cli/meter_session.h"
#endif

namespace jx::cli {

#ifdef JENTRIX_CLI_HAS_QT
namespace {

// Ticks the logs asked for (all when none were named) and confirms.
class TickingRunner : public AcquireDialogRunner {
public:
    TickingRunner(Prompts& prompts, std::set<int> logs, bool combine)
        : prompts_(prompts), logs_(std::move(logs)), combine_(combine) {}
    // Stands in for the user at the dialog: it ticks items, sets the options and ends with either
    // OK or Cancel, without waiting for input.
    void ShowModal(AcquireModel& dialog) override {
        std::set<int> present;
        for (auto& item : dialog.items) {
            // The log number follows the key's first character: a letter followed by 12 gives 12.
            // std::stoi throws if no number stands there.
            const int n = std::stoi(item.key.substr(1));
            present.insert(n);
            item.checked = logs_.empty() || logs_.count(n) > 0;
        }
        // One missing log cancels the whole download instead of fetching the rest. With no logs
        // named, the loop has nothing to check.
        for (const int n : logs_) {
            if (present.count(n) == 0) {
                std::cerr << "jentrix-cli: the meter holds no log " << n << " (it holds " << present.size() << ")\n";
                dialog.Cancel();
                return;
            }
        }
        dialog.chkMergeFolders = false;
        dialog.chkCombineLogs = combine_;
        // OK can refuse, and nobody is there to correct the choices, so a refusal becomes a
        // cancel.
        if (!dialog.OK(prompts_)) dialog.Cancel();
    }

private:
    Prompts& prompts_;
    std::set<int> logs_;
    bool combine_;
};

// "1,3" gives {1, 3} and repeated numbers merge. "1,,3" and "1, 3" fail, since an empty part or a
// leading space is no number, while a trailing comma passes because getline yields no part after
// it. On failure `out` may already hold the earlier numbers.
bool ParseLogList(const std::string& text, std::set<int>& out) {
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        int n = 0;
        const auto r = std::from_chars(part.data(), part.data() + part.size(), n);
        if (r.ec != std::errc() || r.ptr != part.data() + part.size() || n < 1) return false;
        out.insert(n);
    }
    return !out.empty();
}

bool EndsWith(const std::string& s, const std::string& end) {
    // The size test comes first because the subtraction would wrap for a string shorter than
    // `end`. The comparison is case-sensitive, so ".CD8" does not match ".cd8".
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace
#endif

// Returns 2 for bad options or an --out suffix that does not fit the data, 1 when the download or
// the save fails, and 0 once the file is saved.
int CmdDownload(const Args& args) {
#ifndef JENTRIX_CLI_HAS_QT
    (void)args;
    return Fail("download needs the serial port adapter; this jentrix-cli was built without Qt");
#else
    const std::string device = Option(args, "--port");
    const std::string out = Option(args, "--out");
    const std::string groupBy = Option(args, "--group-by", "Date");
    if (device.empty() || out.empty())
        return Fail("usage: download --port DEVICE --out FILE [--group-by G] [--no-combine] [--logs 1,3,...]");
    static const std::set<std::string> groupings = {"Date", "Employee", "Location", "Tool", "Record"};
    if (groupings.count(groupBy) == 0) return Fail("--group-by must be Date, Employee, Location, Tool or Record");
    std::set<int> logs;
    // Without --logs the set stays empty, which TickingRunner takes as all logs.
    if (const std::string list = Option(args, "--logs"); !list.empty() && !ParseLogList(list, logs))
        return Fail("--logs takes log numbers from 1, separated by commas");

    // Created only after the options have passed. It owns the state and prompts that the runner
    // and services refer to, so it must be declared before them.
    MeterSession session(device);
    AppState& state = session.state;
    StderrPrompts& prompts = session.prompts;
    // Has to be set before the download, which receives the preferences through `state`.
    state.prefs.GroupBy = groupBy;
    TickingRunner runner(prompts, logs, !HasFlag(args, "--no-combine"));
    DownloadServices services{state, session.link, prompts, session.progress, runner, session.host, session.window};

    // The message of a failed or cancelled download is already on standard error.
    if (!AcquireFromInstrument(services).downloaded() || state.workspace.FolderCount() != 1) return 1;
    // Exactly one folder is required above because a single --out file is written from folder 1.
    Folder& folder = state.workspace.folder(1);
    // The kind of data is known only from the downloaded folder, so the suffix of --out cannot be
    // checked with the other options.
    const bool a8 = folder.IsQuadrix;
    if (a8 ? !EndsWith(out, ".cd8") : !(EndsWith(out, ".cd5") || EndsWith(out, ".cd3")))
        return Fail(std::string("the meter's logs are ") + (a8 ? "A(8) data: --out must end in .cd8"
                                                               : "linear data: --out must end in .cd5 or .cd3"));
    // SaveLinearFile is not passed `out`; the target name reaches it through the folder's file
    // object.
    folder.File->File_Name = out;
    PosixFileSystem files;
    if (!SaveLinearFile(state, prompts, files, 1).saved()) return 1;
    int records = 0;
    for (const auto& g : folder.Groups) records += g.Measurements.Count();
    // The summary goes to standard error, as the other messages here do.
    std::cerr << "jentrix-cli: " << records << " log(s) in " << folder.Groups.Count() << " group(s) saved to " << out
              << "\n";
    return 0;
#endif
}

}  // namespace jx::cli
