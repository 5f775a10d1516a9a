#pragma once
// Worksheet names a spreadsheet accepts.
#include <set>
#include <string>

namespace jx {

// `wish` made legal (at most 31 characters, none of []:*?/\, no leading or trailing apostrophe,
// not empty) and unique among `used` without regard to case; the result is added to `used`.
// A clash is numbered: "Drill (2)".
std::string UniqueSheetName(const std::string& wish, std::set<std::string>& used);

}  // namespace jx
