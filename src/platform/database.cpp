/*
 * Reads a variant column as the type the caller wants, converting between integer, floating and
 * text values, and builds a printable address. Each reader tries its own type first; a value of no
 * listed type falls through to zero or empty text.
 */
#include "platform/database.h"

#include <charconv>

namespace jx {

int64_t DbInt(const DbValue& v) {
    if (const auto* i = std::get_if<int64_t>(&v)) return *i;
    if (const auto* d = std::get_if<double>(&v)) return static_cast<int64_t>(*d);
    if (const auto* s = std::get_if<std::string>(&v)) {
        int64_t out = 0;
        // Reading stops at the first character that does not fit: "12ab" gives 12, while "ab"
        // leaves out at 0.
        std::from_chars(s->data(), s->data() + s->size(), out);
        return out;
    }
    return 0;
}

double DbDouble(const DbValue& v) {
    if (const auto* d = std::get_if<double>(&v)) return *d;
    if (const auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
    if (const auto* s = std::get_if<std::string>(&v)) {
        double out = 0;
        std::from_chars(s->data(), s->data() + s->size(), out);
        return out;
    }
    return 0;
}

std::string DbText(const DbValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    // to_string writes six decimals, so 0.5 becomes "0.500000".
    if (const auto* d = std::get_if<double>(&v)) return std::to_string(*d);
    return {};
}

std::string DescribeAddress(const RegisterAddress& a) {
    if (!a.postgres) return a.sqlitePath;
    std::string s = "postgresql://";
    if (!a.user.empty()) s += a.user + "@";
    s += a.host + ":" + std::to_string(a.port) + "/" + a.dbname;
    if (!a.sslmode.empty()) s += "?sslmode=" + a.sslmode;
    return s;
}

}  // namespace jx
