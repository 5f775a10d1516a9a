/*
 * Translates numbers between the fixed "." and "," notation and the separators held in
 * EditionContext. ProbeSeparators takes those two separators from a sample the platform locale
 * formats, so it has to run before the other functions can follow the user's notation. Rewrite
 * exchanges the separators in a text; LocaleNumberText returns that result, while LocaleVal passes
 * it on to Val, which parses without any locale.
 */
#include "app/locale_numbers.h"

#include <cmath>
#include <charconv>
#include <vector>

namespace jx {
namespace {

void ReplaceAll(std::string& s, const std::string& what, const std::string& with) {
    if (what.empty() || what == with) return;
    for (std::size_t p = 0; (p = s.find(what, p)) != std::string::npos; p += with.size()) s.replace(p, what.size(), with);
}

std::string Rewrite(const EditionContext& ctx, std::string s) {
    // "=" holds the place of the decimal point while the commas change; without it a "." written
    // for a comma would be replaced again. With "," decimal and "." thousands, "1,234.5" goes
    // through "1,234=5" and "1.234=5" to "1.234,5".
    ReplaceAll(s, ".", "=");
    ReplaceAll(s, ",", ctx.ThousandsSeparator);
    ReplaceAll(s, "=", ctx.DecimalSeparator);
    return s;
}

std::vector<std::string> Utf8Chars(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length; a stray byte counts as one, so the loop moves
        // on even through malformed text.
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

double Val(const std::string& text) {
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') s += c;
    if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
        const int base = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
        long long v = 0;
        for (std::size_t i = 2; i < s.size(); ++i) {
            const char c = s[i];
            int d = -1;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
            if (d < 0 || d >= base) break;
            v = v * base + d;
        }
        return static_cast<double>(v);
    }
    std::string num;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) num += s[i++];
    bool dot = false, digits = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') { num += s[i]; digits = true; }
        else if (s[i] == '.' && !dot) { num += s[i]; dot = true; }
        else break;
    }
    if (!digits) return 0;
    // "d" counts as an exponent mark too: "1D3" becomes "1e3", 1000. A mark without digits is
    // dropped, so "1e" reads as 1.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::string exp = "e";
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
        const std::size_t start = j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') exp += s[j++];
        if (j > start) num += exp;
    }
    // from_chars accepts no leading "+".
    if (num[0] == '+') num.erase(0, 1);
    double v = 0;
    std::from_chars(num.data(), num.data() + num.size(), v);  // never the C locale
    return v;
}

double LocaleVal(const EditionContext& ctx, const std::string& text) { return Val(Rewrite(ctx, text)); }

std::string LocaleNumberText(const EditionContext& ctx, const std::string& text) {
    if (ctx.DecimalSeparator == "." && ctx.ThousandsSeparator == ",") return text;
    return Rewrite(ctx, text);
}

double Log10OrZero(double x) {
    if (x == 0 || !(x > 0) || !std::isfinite(x)) return 0;
    return std::log10(x);
}

void ProbeSeparators(Locale& locale, EditionContext& ctx) {
    const auto chars = Utf8Chars(locale.FormatNumber(9999.99, 2, true));
    // In "9,999.99" index 1 is the thousands and index 5 the decimal separator. They are counted
    // in characters because a separator may take several UTF-8 bytes; a shorter text leaves the
    // context unchanged.
    if (chars.size() >= 6) {
        ctx.DecimalSeparator = chars[5];
        ctx.ThousandsSeparator = chars[1];
    }
}

}  // namespace jx
