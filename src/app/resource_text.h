#pragma once
// The text resources compiled into the program (string table, edition configuration).
#include <string>
#include <vector>

namespace jx {

enum class ResourceFile { Strings, EditionContacts, EditionProfile };

// Tab-separated rows of a resource, comments and blank lines left out.
const std::vector<std::vector<std::string>>& ResourceRows(ResourceFile file);

}  // namespace jx
