/*
 * Takes the first argument as the command name, answers help and version requests itself, and
 * passes the remaining arguments to the matching handler, whose result becomes the exit code.
 */
#include <iostream>
#include <map>
#include <string>

#include "app/preferences_io.h"
#include "cli/cli_commands.h"

#ifdef JENTRIX_CLI_HAS_QT
#include "qt_platform/charts_module.h"
#endif

int main(int argc, char** argv) {
    using namespace jx::cli;
#ifdef JENTRIX_CLI_HAS_QT
    // The charts of printed reports are linked in, not loaded.
    jx::UseChartsModule(&jx::LinkedChartsModule());
#endif
    Args args(argv + 1, argv + argc);
    // Help nobody asked for goes to standard error with code 2; requested help goes to standard
    // output.
    if (args.empty()) {
        std::cerr << CommandHelp("");
        return 2;
    }
    const std::string command = args[0];
    args.erase(args.begin());
    if (command == "--help" || command == "-h" || command == "help") {
        const char* text = CommandHelp(args.empty() ? "" : args[0]);
        std::cout << (text ? text : CommandHelp(""));
        // A null text means there is no help under that name, so the general help is printed with
        // code 2.
        return text ? 0 : 2;
    }
    if (command == "--version") {
        std::cout << JENTRIX_PRODUCT_NAME << " " << JENTRIX_VERSION_MAJOR << "." << JENTRIX_VERSION_MINOR << "."
                  << JENTRIX_VERSION_PATCH << "\n";
        return 0;
    }
    static const std::map<std::string, int (*)(const Args&)> commands = {
        {"strings", CmdStrings},
        {"list", CmdList},
        {"show", CmdShow},
        {"report", CmdReport},
        {"export", CmdExport},
        {"convert", CmdConvert},
        {"restore", CmdRestore},
        {"download", CmdDownload},
        {"firmware", CmdFirmware},
        {"register", CmdRegister},
    };
    const auto it = commands.find(command);
    if (it == commands.end()) {
        std::cerr << "jentrix-cli: unknown command " << command << "\n\n" << CommandHelp("");
        return 2;
    }
    // Checked after the lookup, so an unknown command is reported even with a help option, and no
    // handler runs.
    if (WantsHelp(args)) {
        std::cout << CommandHelp(command);
        return 0;
    }
    return it->second(args);
}
