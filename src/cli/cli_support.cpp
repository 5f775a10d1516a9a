/*
 * Picks options, flags and positional words out of an argument list and phrases the failures
 * commands report.
 */
#include <algorithm>
#include <iostream>

#include "cli/cli_commands.h"
#include "files/data_file_io.h"

namespace jx::cli {

// The first occurrence wins. A name in last place has no value after it and yields `def`; writing
// i + 1 avoids the wrap of size() - 1 on an empty list.
std::string Option(const Args& args, const std::string& name, const std::string& def) {
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == name) return args[i + 1];
    return def;
}

bool HasFlag(const Args& args, const std::string& name) { return std::find(args.begin(), args.end(), name) != args.end(); }

// Unlisted options drop only themselves: for "in out --group-by Date", Date is skipped if
// --group-by is listed and otherwise becomes a third positional.
Args Positionals(const Args& args, const std::vector<std::string>& optionsWithValue) {
    Args out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (std::find(optionsWithValue.begin(), optionsWithValue.end(), args[i]) != optionsWithValue.end()) {
            ++i;
            continue;
        }
        if (args[i].rfind("--", 0) == 0) continue;
        out.push_back(args[i]);
    }
    return out;
}

std::string IncompleteFileText(const std::string& path, const std::string& fault) {
    std::string text = "cannot read " + path + ": not a complete data file (" + fault + ")";
    if (const std::string backup = FindSaveBackup(path); !backup.empty())
        text += "; a save of it was cut short, and its earlier contents are kept in " + backup +
                ". To put them back, run: jentrix-cli restore " + path;
    return text;
}

int Fail(const std::string& message) {
    std::cerr << "jentrix-cli: " << message << "\n";
    return 2;
}

}  // namespace jx::cli
