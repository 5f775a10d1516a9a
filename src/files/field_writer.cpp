#include "files/field_writer.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "files/cp1252.h"

namespace jx {
namespace {

void AppendFixed(std::string& out, double v, int decimals, bool trimZeros) {
    // "inf" and "nan" would read back as 0, so 0 is what is written: the second save equals the first.
    if (!std::isfinite(v)) v = 0;
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    char* begin = buf;
    char* end = r.ptr;
    if (trimZeros) {
        char* dot = static_cast<char*>(std::memchr(begin, '.', static_cast<std::size_t>(end - begin)));
        if (dot) {
            while (end > dot + 2 && end[-1] == '0') --end;
        }
    }
    // No "-0.0": the sign of a value that rounds to zero carries nothing.
    if (*begin == '-') {
        bool zero = true;
        for (char* c = begin + 1; c < end; ++c)
            if (*c >= '1' && *c <= '9') zero = false;
        if (zero) ++begin;
    }
    out.append(begin, end);
}

// The shortest text that reads back as the same value, unless that needs more than fourteen
// decimals: then the value rounded to fourteen.
template <class T>
void AppendShortest(std::string& out, T v) {
    if (!std::isfinite(v)) v = 0;
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    const char* dot = static_cast<const char*>(std::memchr(buf, '.', static_cast<std::size_t>(r.ptr - buf)));
    if (r.ec != std::errc{} || (dot && r.ptr - dot - 1 > 14)) {
        AppendFixed(out, static_cast<double>(v), 14, true);
        return;
    }
    const std::size_t start = out.size();
    out.append(buf, r.ptr);
    if (!dot) out += ".0";
    if (out.compare(start, std::string::npos, "-0.0") == 0) out.erase(start, 1);
}

}  // namespace

void AppendReal(std::string& out, double v) { AppendShortest(out, v); }
void AppendSingle(std::string& out, float v) { AppendShortest(out, v); }

char* FormatR4Fast(char* p, double v) {
    // The exact product v·10⁴ lies within |m|·2⁻⁵² of m; unless that reaches a half, m rounds as the
    // exact value does and the digits come from an integer. Near a half the full conversion decides.
    const double m = v * 10000.0;
    if (!(std::fabs(m) < 1e15)) return nullptr;
    const double whole = std::nearbyint(m);
    if (!(0.5 - std::fabs(m - whole) > std::fabs(m) * 0x1p-51)) return nullptr;
    long long q = static_cast<long long>(whole);
    if (q < 0) {
        *p++ = '-';
        q = -q;
    }
    p = std::to_chars(p, p + 16, q / 10000).ptr;
    int frac = static_cast<int>(q % 10000);
    p[0] = '.';
    for (int i = 4; i >= 1; --i, frac /= 10) p[i] = static_cast<char>('0' + frac % 10);
    return p + 5;
}

void AppendR4(std::string& out, double v) {
    char buf[kR4FastBytes];
    if (char* end = FormatR4Fast(buf, v)) {
        out.append(buf, static_cast<std::size_t>(end - buf));
        return;
    }
    AppendFixed(out, v, 4, false);
}

void AppendInt(std::string& out, long long v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void FieldWriter::appendText(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t brk = s.find_first_of("\r\n", i);
        AppendCp1252(out_, s.substr(i, brk == std::string_view::npos ? std::string_view::npos : brk - i));
        if (brk == std::string_view::npos) break;
        out_ += ' ';
        i = brk + ((s[brk] == '\r' && brk + 1 < s.size() && s[brk + 1] == '\n') ? 2 : 1);
    }
}

namespace {

bool NeedsQuotes(std::string_view s) {
    return s.find(',') != std::string_view::npos || (!s.empty() && (s.front() == ' ' || s.front() == '\t'));
}

}  // namespace

void FieldWriter::Item(std::string_view s) {
    // Decided on the text as it will stand in the file (line breaks already blanks, double quotes
    // single), so that what is read back is written again with the same bytes.
    std::string text;
    text.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' || s[i] == '\n') {
            text += ' ';
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else {
            text += s[i];
        }
    }
    const bool quote = NeedsQuotes(text) || (!text.empty() && text.front() == '"');
    if (quote) {
        for (char& c : text)
            if (c == '"') c = '\'';
    }
    if (NeedsQuotes(text)) {
        out_ += '"';
        AppendCp1252(out_, text);
        out_ += '"';
    } else {
        AppendCp1252(out_, text);
    }
    out_ += "\r\n";
}

void FieldWriter::Line(std::string_view s) {
    appendText(s);
    out_ += "\r\n";
}

void FieldWriter::Pass(std::string_view bytes) {
    // A large piece goes out as it stands, not copied.
    if (!sink_ || bytes.size() < kPiece) {
        out_.append(bytes);
        Spill();
        return;
    }
    Flush();
    sink_(bytes);
}

void FieldWriter::Flush() {
    if (!sink_ || out_.empty()) return;
    sink_(out_);
    out_.clear();
}

void FieldWriter::Raw(std::string_view text) {
    out_ += text;
    out_ += "\r\n";
}

void FieldWriter::Int(long long v) {
    AppendInt(out_, v);
    out_ += "\r\n";
}

void FieldWriter::Printed(long long v) {
    if (v >= 0) out_ += ' ';
    AppendInt(out_, v);
    out_ += " \r\n";
}

void FieldWriter::Real(double v) {
    AppendReal(out_, v);
    out_ += "\r\n";
}

void FieldWriter::Single(float v) {
    AppendSingle(out_, v);
    out_ += "\r\n";
}

}  // namespace jx
