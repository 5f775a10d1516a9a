#include <iostream>
#include <map>
#include <string>

#include "app/preferences.h"
#include "cli/cli_commands.h"

namespace {

void Usage() {
    std::cerr << "usage: jentrix-cli --version\n"
                 "       jentrix-cli strings ID [--edition NAME]\n"
                 "       jentrix-cli list FILE\n"
                 "       jentrix-cli show FILE --folder F (--group G [--tab 0|1|2|3|6] [--record R] | --location L)\n"
                 "       jentrix-cli report FILE --folder F (--group G [--tab N] [--record R] | --location L) --out OUT.pdf\n"
                 "       jentrix-cli convert IN OUT [--group-by Date|Location|Tool|Record|Employee]\n"
                 "       jentrix-cli download --port DEVICE --out FILE [--group-by G] [--no-combine] [--logs 1,3,...]\n";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace jx::cli;
    Args args(argv + 1, argv + argc);
    if (args.empty()) {
        Usage();
        return 2;
    }
    const std::string command = args[0];
    args.erase(args.begin());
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
        {"convert", CmdConvert},
        {"download", CmdDownload},
    };
    const auto it = commands.find(command);
    if (it == commands.end()) {
        Usage();
        return 2;
    }
    return it->second(args);
}
