/*
 * Cuts a byte buffer into fields and turns their text into numbers or UTF-8. Reads start at pos_,
 * have lineBounds find the end of the line, and then move pos_ past what they took, so fields must
 * be asked for in file order. The raw views point into the caller's bytes, which must outlive
 * them. Conversions work on those views, and running out of data throws FieldReadError.
 */
#include "files/field_reader.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#include "files/cp1252.h"
#include "model/text_trim.h"

namespace jx {
namespace {

// Extent of [sign] digits [. digits] at the start of `s`; 0 when it holds no digit.
std::size_t NumberExtent(std::string_view s, bool& hasDigits) {
    // For "-12.5mm" the extent is 5. A lone "-" or "." gives 1 with hasDigits false, so callers
    // must test the flag and not only the length.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    hasDigits = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, hasDigits = true;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, hasDigits = true;
    }
    return i;
}

std::string_view SkipBlanks(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return s.substr(i);
}

}  // namespace

double NumberRule(std::string_view text) {
    std::string_view s = SkipBlanks(text);
    bool hasDigits = false;
    const std::size_t n = NumberExtent(s, hasDigits);
    if (!hasDigits) return 0;
    std::string_view num = s.substr(0, n);
    const bool negative = num.front() == '-';
    if (num.front() == '+' || num.front() == '-') num.remove_prefix(1);
    // Up to 15 digits: the digits as a whole number and the power of ten are both exact doubles,
    // so one division rounds exactly as the full conversion does.
    if (num.size() <= 16) {
        static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        int64_t mantissa = 0;
        int digits = 0, decimals = 0;
        bool point = false;
        for (const char c : num) {
            if (c == '.') {
                point = true;
                continue;
            }
            mantissa = mantissa * 10 + (c - '0');
            ++digits;
            if (point) ++decimals;
        }
        // Sixteen characters without a point are sixteen digits and go on to from_chars. The limit
        // also keeps decimals inside kPow10. For "12.50", mantissa 1250 and decimals 2 give 1250 /
        // 100 = 12.5.
        if (digits <= 15) {
            const double v = static_cast<double>(mantissa) / kPow10[decimals];
            return negative ? -v : v;
        }
    }
    double v = 0;
    // from_chars takes no leading "+", which is one reason the sign was cut off above.
    const auto r = std::from_chars(num.data(), num.data() + num.size(), v, std::chars_format::fixed);
    if (r.ec == std::errc::result_out_of_range) throw FieldReadError("number out of range");
    return negative ? -v : v;
}

bool IsNumericText(std::string_view text) {
    const std::string s = Trim(text, " \t");
    bool hasDigits = false;
    return !s.empty() && NumberExtent(s, hasDigits) == s.size() && hasDigits;
}

std::string FileNamePart(const std::string& path) {
    const auto p = path.find_last_of("/\\");
    std::string name = p == std::string::npos ? path : path.substr(p + 1);
    if (name == "." || name == "..") name.clear();
    return name;
}

void FieldReader::lineBounds(std::size_t& contentEnd, std::size_t& next) const {
    // Needs pos_ within the data, or the unsigned length would wrap; both callers test AtEnd
    // first.
    const void* lf = std::memchr(data_.data() + pos_, '\n', data_.size() - pos_);
    const std::size_t e = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data_.data()) : data_.size();
    next = lf ? e + 1 : data_.size();
    // The e > pos_ test keeps contentEnd from falling before pos_ when the field starts right at
    // the LF.
    contentEnd = (e > pos_ && data_[e - 1] == '\r') ? e - 1 : e;
}

std::string_view FieldReader::RawItem() {
    // Set before the end test, so FieldStart names the right place even when the field is missing.
    fieldStart_ = pos_;
    if (AtEnd()) throw FieldReadError("missing field");
    std::size_t end = 0, next = 0;
    lineBounds(end, next);
    std::size_t p = pos_;
    while (p < end && (data_[p] == ' ' || data_[p] == '\t')) ++p;
    const bool quoted = p < end && data_[p] == '"';
    std::size_t itemStart = p, itemEnd = end, scan = p;
    if (quoted) {
        itemStart = p + 1;
        // Commas inside the quotes do not split: "a,b",5 gives a,b and then 5. Without a closing
        // quote the item runs to the end of the line.
        const std::size_t q = data_.substr(itemStart, end - itemStart).find('"');
        if (q != std::string_view::npos) itemEnd = itemStart + q;
        scan = itemEnd < end ? itemEnd + 1 : end;
    }
    std::size_t comma = scan;
    while (comma < end && data_[comma] != ',') ++comma;
    if (!quoted) itemEnd = comma;
    pos_ = comma < end ? comma + 1 : next;
    return data_.substr(itemStart, itemEnd - itemStart);
}

std::string_view FieldReader::RawLine() {
    fieldStart_ = pos_;
    if (AtEnd()) throw FieldReadError("missing line");
    std::size_t end = 0, next = 0;
    lineBounds(end, next);
    const std::string_view line = data_.substr(pos_, end - pos_);
    pos_ = next;
    return line;
}

std::string FieldReader::Item() { return Cp1252ToUtf8(RawItem()); }
std::string FieldReader::Line() { return Cp1252ToUtf8(RawLine()); }

}  // namespace jx
