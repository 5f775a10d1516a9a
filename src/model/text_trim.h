#pragma once
// Blanks cut from the ends of a text. Meter and table texts are padded with spaces only, so a space
// is the default blank; settings values typed by hand also allow tabs.
#include <string>
#include <string_view>

namespace jx {

std::string Trim(std::string_view s, std::string_view blanks = " ");
std::string TrimRight(std::string_view s, std::string_view blanks = " ");

}  // namespace jx
