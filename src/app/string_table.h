#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "state/edition_context.h"

namespace jx {

// Raw text of an id, before substitution; nullopt when the table has none.
std::optional<std::string> StringTableText(int id);
// The id the running edition shows in place of `id`.
int EditionStringId(Edition e, int id);
// "~" becomes CR LF, "$" the application title, blanks trimmed.
std::string ExpandStringText(const EditionContext& ctx, std::string text);
// Edition-substituted text: "~" becomes CR LF, "$" the application title, trimmed; a missing id gives its digits.
std::string LoadEditionString(const EditionContext& ctx, int id);

}  // namespace jx
