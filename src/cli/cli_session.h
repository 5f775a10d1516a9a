#pragma once
// What show and report share: the preferences of the user's settings store, one data file read
// into folders and the folder, group and record chosen on the command line.
#include <memory>
#include <optional>
#include <string>

#include "cli/cli_commands.h"
#include "cli/stderr_prompts.h"
#include "platform/picture_probe.h"
#include "state/app_state.h"

namespace jx::cli {

class CliSession {
public:
    CliSession();
    ~CliSession();
    // Reads FILE and selects --folder F (and, when given, --group G with --record R, default 1).
    // An empty result means success; otherwise the message to fail with.
    std::string Load(const std::string& path, const Args& args);
    // The measurement view of the selected record with `tab` in front; an error text when the
    // record does not show that tab.
    std::string ShowMeasurementView(int tab);

    // Puts one view in the right-hand pane as the window would: tab `tab` of the selected group, or
    // location `location` (its chart with `chart`), or snapshot `octave` (compared with snapshot
    // `compare` when not 0). An empty result means success; otherwise the message to fail with.
    struct ViewChoice {
        int tab = 0;
        int location = 0;
        bool chart = false;
        int octave = 0;
        int compare = 0;
    };
    std::string ShowView(const ViewChoice& choice);

    AppState state;
    StderrPrompts prompts;
    Folder* folder = nullptr;

private:
    std::unique_ptr<PictureProbe> pictures_;
};

bool PositiveNumber(const std::string& text, int& value);

// The view options of show, report and export: --group G [--tab N], --location L [--chart],
// --octave O [--compare O2]. `views` counts the selectors given (group, location, octave);
// nothing when an option is malformed or --tab is not one of `tabs` ("01236").
struct ViewArgs {
    CliSession::ViewChoice choice;
    bool group = false;
    int views = 0;
};
std::optional<ViewArgs> ParseViewArgs(const Args& args, const std::string& tabs);

}  // namespace jx::cli
