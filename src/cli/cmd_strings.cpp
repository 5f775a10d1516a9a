/*
 * Prints one text of the string table by its number, for this build's edition or the one named by
 * --edition. The number and the name are checked before anything is looked up.
 */
#include <charconv>
#include <iostream>

#include "app/edition_profile.h"
#include "app/string_table.h"
#include "cli/cli_commands.h"

namespace jx::cli {

int CmdStrings(const Args& args) {
    const Args pos = Positionals(args, {"--edition"});
    if (pos.empty()) return Fail("usage: jentrix-cli strings ID [--edition NAME]");
    int id = 0;
    const auto r = std::from_chars(pos[0].data(), pos[0].data() + pos[0].size(), id);
    // from_chars accepts "12a" and stops after 12, so the end pointer must be checked too.
    if (r.ec != std::errc{} || r.ptr != pos[0].data() + pos[0].size()) return Fail("not a string id: " + pos[0]);
    EditionContext ctx = MakeEditionContext(JENTRIX_PRODUCT_NAME);
    if (const std::string name = Option(args, "--edition"); !name.empty()) {
        Edition e{};
        if (!EditionFromName(name, e)) return Fail("unknown edition: " + name);
        // Start up as the product whose name selects that edition.
        const char* selector = ProfileOf(e).selector;
        // A profile may have an empty selector; a fixed name then stands in.
        ctx = MakeEditionContext(*selector ? selector : "Hexamon");
    }
    std::cout << LoadEditionString(ctx, id) << "\n";
    return 0;
}

}  // namespace jx::cli
