/*
 * An address text is taken apart from the outside in: scheme, query, path, user, port, and what
 * remains is the host. The parser returns either a complete address or an error text, since the
 * address is stored only once every check has passed. Text without a PostgreSQL scheme becomes a
 * SQLite path and is not checked further.
 */
#include "register/register_address.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

namespace jx {
namespace {

std::string PercentDecoded(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        int v = 0;
        // Both hex digits must be present and valid, otherwise the '%' is kept literally. "a%40b"
        // becomes "a@b", while "50%" and "%4g" stay unchanged.
        if (s[i] == '%' && i + 2 < s.size() &&
            std::from_chars(s.data() + i + 1, s.data() + i + 3, v, 16).ptr == s.data() + i + 3) {
            out += static_cast<char>(v);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

AddressParse ParseRegisterAddress(const std::string& text, const std::string& defaultSqlitePath) {
    AddressParse result;
    RegisterAddress a;
    if (text.empty()) {
        a.sqlitePath = defaultSqlitePath;
        result.address = a;
        return result;
    }
    std::string rest;
    if (StartsWith(text, "postgresql://")) rest = text.substr(13);
    else if (StartsWith(text, "postgres://")) rest = text.substr(11);
    else {
        a.sqlitePath = StartsWith(text, "sqlite://") ? text.substr(9) : text;
        result.address = a;
        return result;
    }
    a.postgres = true;
    std::string query;
    // The query goes first and the path next, so that an '@' or ':' inside them cannot be taken
    // for the user or port separator. "user@db:5433/reg?sslmode=require" leaves "user@db:5433" for
    // the steps below.
    if (const auto q = rest.find('?'); q != std::string::npos) {
        query = rest.substr(q + 1);
        rest.erase(q);
    }
    std::string path;
    if (const auto slash = rest.find('/'); slash != std::string::npos) {
        path = rest.substr(slash + 1);
        rest.erase(slash);
    }
    // The last '@' separates, so "a@b@host" gives the user "a@b". Decoding comes before the colon
    // test, so a password written after "%3A" is refused as well.
    if (const auto at = rest.rfind('@'); at != std::string::npos) {
        a.user = PercentDecoded(rest.substr(0, at));
        rest.erase(0, at + 1);
        if (a.user.find(':') != std::string::npos) {
            result.error = "the register address must not hold a password: put it in ~/.pgpass or PGPASSWORD";
            return result;
        }
    }
    // A ']' turns off the port split, which keeps the colons of "[::1]" in the host.
    if (const auto colon = rest.rfind(':'); colon != std::string::npos && rest.find(']') == std::string::npos) {
        const std::string port = rest.substr(colon + 1);
        rest.erase(colon);
        int p = 0;
        const auto [ptr, ec] = std::from_chars(port.data(), port.data() + port.size(), p);
        // The end pointer must reach the end of the text, so "54a" fails although it starts with a
        // number. An empty port, as in "host:", fails too.
        if (ec != std::errc() || ptr != port.data() + port.size() || p <= 0 || p > 65535) {
            result.error = "the register address has an invalid port: " + port;
            return result;
        }
        a.port = p;
    }
    a.host = PercentDecoded(rest);
    a.dbname = PercentDecoded(path);
    if (a.host.empty()) a.host = "localhost";
    // This must follow the user's parsing: a missing database name becomes the user's name, or
    // "postgres" without one.
    if (a.dbname.empty()) a.dbname = a.user.empty() ? "postgres" : a.user;
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string pair = query.substr(0, amp);
        query = amp == std::string::npos ? "" : query.substr(amp + 1);
        const auto eq = pair.find('=');
        // "sslmode" without '=' has an empty value and is refused as unknown. Empty pairs, as in
        // "a&&b", are skipped, and of repeated sslmode options the last one wins.
        const std::string key = pair.substr(0, eq), value = eq == std::string::npos ? "" : pair.substr(eq + 1);
        if (key == "sslmode") {
            static const char* modes[] = {"disable", "allow", "prefer", "require", "verify-ca", "verify-full"};
            bool known = false;
            for (const char* m : modes) known = known || value == m;
            if (!known) {
                result.error = "the register address has an unknown sslmode: " + value;
                return result;
            }
            a.sslmode = value;
        } else if (key == "password") {
            result.error = "the register address must not hold a password: put it in ~/.pgpass or PGPASSWORD";
            return result;
        } else if (!key.empty()) {
            result.error = "the register address has an unknown option: " + key;
            return result;
        }
    }
    result.address = a;
    return result;
}

std::string DefaultRegisterPath(const std::string& product) {
    std::string base;
    // A relative XDG_DATA_HOME is ignored, as is an empty HOME; with neither usable, the path
    // starts at the current directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = std::string(home) + "/.local/share";
    else base = ".";
    return base + "/" + product + "/register.sqlite";
}

}  // namespace jx
