/*
 * Makes a wished name legal, cuts it to length, then numbers it until its lower-case form is not
 * in the set. The set must hold lower-case names, as the lookups are made in that form.
 */
#include "export/sheet_names.h"
#include "model/text_trim.h"

#include <cctype>
#include <string_view>

namespace jx {
namespace {

constexpr std::size_t kMaxChars = 31;

// Code points, not bytes, count toward the limit; a cut never splits a UTF-8 sequence.
std::string FirstChars(const std::string& s, std::size_t chars) {
    std::size_t n = 0, i = 0;
    for (; i < s.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character, so they pass uncounted and stay with
        // the one before.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        if (n == chars) break;
        ++n;
    }
    return s.substr(0, i);
}

std::size_t CharCount(const std::string& s) {
    std::size_t n = 0;
    for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

}  // namespace

std::string UniqueSheetName(const std::string& wish, std::set<std::string>& used) {
    std::string base;
    for (const char c : wish) {
        if (std::string_view("[]:*?/\\").find(c) != std::string_view::npos) base += '_';
        else if (static_cast<unsigned char>(c) < 0x20) base += ' ';
        else base += c;
    }
    while (!base.empty() && base.front() == '\'') base.erase(base.begin());
    while (!base.empty() && base.back() == '\'') base.pop_back();
    // A wish of nothing but apostrophes ends up empty here.
    if (base.empty()) base = "Sheet";
    // "History" is a name the spreadsheet keeps for itself.
    if (Lower(base) == "history") base += " 1";
    std::string name = FirstChars(base, kMaxChars);
    // Each try cuts the base afresh, so suffixes don't pile up. A base of 31 characters keeps 27
    // before " (2)" and 26 before " (10)".
    for (int n = 2; used.count(Lower(name)); ++n) {
        const std::string suffix = " (" + std::to_string(n) + ")";
        name = FirstChars(base, kMaxChars - CharCount(suffix)) + suffix;
    }
    used.insert(Lower(name));
    return name;
}

}  // namespace jx
