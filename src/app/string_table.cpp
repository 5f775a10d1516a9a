/*
 * Finds the text an edition shows for a string id. LoadEditionString runs the whole path:
 * EditionStringId exchanges the id for the edition's own, StringTableText looks it up in a map
 * built once from the resource rows, and ExpandStringText puts in line breaks and the application
 * title.
 */
#include "app/string_table.h"

#include <charconv>
#include <map>

#include "app/resource_text.h"
#include "model/text_trim.h"

namespace jx {
namespace {

const std::map<int, std::string>& Table() {
    static const std::map<int, std::string> table = [] {
        std::map<int, std::string> t;
        // The contacts come second, so a row there replaces a string with the same id. Rows
        // without a second cell or a leading number are skipped.
        for (auto file : {ResourceFile::Strings, ResourceFile::EditionContacts})
            for (const auto& row : ResourceRows(file)) {
                if (row.size() < 2) continue;
                int id = 0;
                const auto r = std::from_chars(row[0].data(), row[0].data() + row[0].size(), id);
                if (r.ec == std::errc{}) t[id] = row[1];
            }
        return t;
    }();
    return table;
}

struct Substitution {
    int id;
    int ostrik, brunmoor, tellwin, marrick, corvale, pendrake;  // 0: unchanged
};

constexpr Substitution kSubstitutions[] = {
    {1014, 0, 10000, 0, 0, 5108, 10009},
    {1016, 1018, 1019, 1020, 1021, 5101, 1022},
    {1017, 0, 10001, 0, 0, 5109, 10010},
    {1030, 0, 10002, 0, 0, 5110, 1037},
    {1032, 0, 10003, 0, 0, 5111, 1038},
    {1067, 0, 10004, 0, 0, 5112, 1038},
    {1072, 0, 10005, 0, 0, 5113, 1083},
    {1114, 0, 10006, 0, 0, 5114, 10011},
    {1118, 1120, 1121, 1122, 1123, 5102, 1124},
    {1221, 1222, 1223, 1224, 1225, 5103, 1226},
    {5002, 5003, 5020, 5021, 5022, 5104, 5023},
    {5006, 5007, 5040, 5041, 5042, 5106, 5043},
    {5008, 5009, 5050, 5051, 5052, 5107, 5053},
    {9001, 0, 10007, 0, 0, 5115, 10012},
    {9003, 0, 10008, 0, 0, 5116, 10013},
};

void ReplaceAll(std::string& s, const std::string& what, const std::string& with) {
    // Continues after the inserted text, so a replacement that contains `what` is not expanded
    // again. `what` must not be empty, or the search would match forever.
    for (std::size_t p = 0; (p = s.find(what, p)) != std::string::npos; p += with.size()) s.replace(p, what.size(), with);
}

}  // namespace

std::optional<std::string> StringTableText(int id) {
    const auto& t = Table();
    const auto it = t.find(id);
    if (it == t.end()) return std::nullopt;
    return it->second;
}

int EditionStringId(Edition e, int id) {
    if (e == Edition::Ravelle) return id;
    // Corvale keeps these nine texts in its own block, so 10003 becomes 5120.
    if (e == Edition::Corvale && id >= 10000 && id <= 10008) return 5117 + (id - 10000);
    for (const auto& s : kSubstitutions) {
        if (s.id != id) continue;
        int to = 0;
        switch (e) {
            case Edition::Ostrik: to = s.ostrik; break;
            case Edition::Brunmoor: to = s.brunmoor; break;
            case Edition::Tellwin: to = s.tellwin; break;
            case Edition::Marrick: to = s.marrick; break;
            case Edition::Corvale: to = s.corvale; break;
            case Edition::Pendrake: to = s.pendrake; break;
            case Edition::Ravelle: break;
        }
        // A single step with no second lookup: Brunmoor turns 1014 into 10000, while Ostrik has 0
        // there and keeps 1014.
        return to ? to : id;
    }
    return id;
}

std::string LoadEditionString(const EditionContext& ctx, int id) {
    // Ids are cut to 16 bits, so 70000 looks up 4464.
    const int16_t id16 = static_cast<int16_t>(id);
    const int actual = EditionStringId(ctx.edition, id16);
    auto text = StringTableText(actual);
    // Shows the exchanged id, not the requested one, which tells which table row is absent.
    if (!text) return std::to_string(actual);
    return ExpandStringText(ctx, *text);
}

std::string ExpandStringText(const EditionContext& ctx, std::string s) {
    // Line breaks go in before the title, so a "~" inside the title itself survives.
    ReplaceAll(s, "~", "\r\n");
    ReplaceAll(s, "$", ctx.AppTitle);
    return Trim(s);
}

}  // namespace jx
