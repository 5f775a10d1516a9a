/*
 * Cuts chosen blanks from the ends of a text and lowers letters, returning new strings that do not
 * depend on the viewed input.
 */
#include "model/text_trim.h"

#include <cctype>

namespace jx {

std::string Trim(std::string_view s, std::string_view blanks) {
    const auto b = s.find_first_not_of(blanks);
    if (b == std::string_view::npos) return "";
    return std::string(s.substr(b, s.find_last_not_of(blanks) - b + 1));
}

std::string TrimRight(std::string_view s, std::string_view blanks) {
    const auto e = s.find_last_not_of(blanks);
    if (e == std::string_view::npos) return "";
    return std::string(s.substr(0, e + 1));
}

std::string Lower(std::string_view s) {
    std::string t(s);
    // tolower is undefined for negative values, which a plain char above 127 can be, hence the
    // inner cast.
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
}

std::string TrimLower(std::string_view s) { return Lower(Trim(s, " \t")); }

}  // namespace jx
