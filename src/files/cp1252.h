#pragma once
// Windows-1252 is the 8-bit code page of the data files; the model holds UTF-8.
#include <string>
#include <string_view>

namespace jx {

std::string Cp1252ToUtf8(std::string_view bytes);
// Appends the Windows-1252 form; a character the code page lacks becomes "?".
void AppendCp1252(std::string& out, std::string_view utf8);
std::string Utf8ToCp1252(std::string_view utf8);

}  // namespace jx
