#pragma once
// Blanks cut from the ends of a text. Meter and table texts are padded with spaces only, so a space
// is the default blank; settings values typed by hand also allow tabs.
#include <string>
#include <string_view>

namespace jx {

std::string Trim(std::string_view s, std::string_view blanks = " ");
std::string TrimRight(std::string_view s, std::string_view blanks = " ");
// ASCII letters lowered; other bytes (Windows-1252 or UTF-8) unchanged.
std::string Lower(std::string_view s);
// Trimmed of blanks and tabs, then lowered: how hand-typed settings texts are compared.
std::string TrimLower(std::string_view s);

}  // namespace jx
