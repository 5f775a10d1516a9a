/*
 * Turns cells into worksheet XML in a memory buffer and passes it to the file in large pieces.
 * Number, Text and Blank each call Open, which ends the previous row when the row changes, widens
 * the used range and writes the cell's start tag without closing it; the caller completes the tag.
 * Finish has to come last, because the destructor writes nothing.
 */
#include "export/xlsx_rows.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

namespace jx {
namespace {

constexpr std::size_t kFlushAt = 1 << 16;
constexpr std::size_t kMaxStringChars = 32767;
constexpr std::uint16_t kMaxColumns = 16384;

void AppendInt(std::string& s, long long v) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    s.append(digits, end);
}

// As printf's "%.16G", which the library uses, in any locale.
void AppendNumber(std::string& s, double v) {
    char digits[40];
    char* const end = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::general, 16).ptr;
    // The exponent comes in lower case: 1e+20 becomes 1E+20.
    for (char* p = digits; p != end; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    s.append(digits, end);
}

std::string ColumnName(std::uint16_t col) {
    std::string name;
    // Letters have no zero digit, hence n - 1 in each step: column 27 gives n = 28, which yields B
    // and leaves n = 1, which yields A, so AB.
    for (int n = col + 1; n > 0; n = (n - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

std::size_t CharCount(const std::string& s) {
    std::size_t n = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted.
    for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

bool IsControl(unsigned char c) { return c < 0x20 && c != '\t' && c != '\n'; }

// Control characters as _xHHHH_, then the XML specials, as the library escapes an inline string.
std::string Escaped(const std::string& text) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsControl(c)) {
            // c is below 0x20 here, so the first two digits are 00: a carriage return becomes
            // _x000D_.
            out += "_x00";
            out += hex[c >> 4];
            out += hex[c & 15];
            out += '_';
        } else if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace

XlsxRowsXml::XlsxRowsXml(std::FILE* out) : out_(out) { buffer_.reserve(kFlushAt + 4096); }

XlsxRowsXml::~XlsxRowsXml() = default;

void XlsxRowsXml::Open(std::uint32_t row, std::uint16_t col, std::int32_t style) {
    if (col >= kMaxColumns) throw std::runtime_error("Worksheet row or column index out of range.");
    // lastRow_ starts at 0, so without anyCell_ a first cell in row 0 would get no row element.
    if (!anyCell_ || row != lastRow_) {
        if (rowOpen_) buffer_ += "</row>";
        // Flushed only between rows, so the buffer can pass kFlushAt by the length of a row.
        if (buffer_.size() >= kFlushAt) Flush();
        buffer_ += "<row r=\"";
        AppendInt(buffer_, static_cast<long long>(row) + 1);
        buffer_ += "\">";
        rowOpen_ = true;
    }
    if (!anyCell_) {
        firstRow_ = row;
        minCol_ = maxCol_ = col;
    }
    minCol_ = std::min(minCol_, col);
    maxCol_ = std::max(maxCol_, col);
    anyCell_ = true;
    lastRow_ = row;
    while (columnNames_.size() <= col) columnNames_.push_back(ColumnName(static_cast<std::uint16_t>(columnNames_.size())));
    buffer_ += "<c r=\"";
    // The loop has made the names up to this column; each is built once for the sheet.
    buffer_ += columnNames_[col];
    AppendInt(buffer_, static_cast<long long>(row) + 1);
    buffer_ += '"';
    if (style) {
        buffer_ += " s=\"";
        AppendInt(buffer_, style);
        buffer_ += '"';
    }
}

void XlsxRowsXml::Number(std::uint32_t row, std::uint16_t col, double value, std::int32_t style) {
    Open(row, col, style);
    buffer_ += "><v>";
    AppendNumber(buffer_, value);
    buffer_ += "</v></c>";
}

void XlsxRowsXml::Text(std::uint32_t row, std::uint16_t col, const std::string& whole, std::int32_t style) {
    // The library takes a C string: it ends at a NUL.
    const std::string text = whole.substr(0, whole.find('\0'));
    if (text.empty()) return Blank(row, col, style);
    // Counted before escaping, so & is one character although it is stored as five.
    if (CharCount(text) > kMaxStringChars) throw std::runtime_error("String exceeds Excel's limit of 32,767 characters.");
    const std::string escaped = Escaped(text);
    Open(row, col, style);
    // Without the attribute a reader may drop white space at the ends of the text. An escaped
    // carriage return there begins and ends with an underscore and needs none.
    const bool preserve = std::isspace(static_cast<unsigned char>(escaped.front())) ||
                          std::isspace(static_cast<unsigned char>(escaped.back()));
    buffer_ += preserve ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">" : " t=\"inlineStr\"><is><t>";
    buffer_ += escaped;
    buffer_ += "</t></is></c>";
}

void XlsxRowsXml::Blank(std::uint32_t row, std::uint16_t col, std::int32_t style) {
    Open(row, col, style);
    buffer_ += "/>";
}

// A second call does no harm, but no cell may join the last row afterwards: Open would see the
// same row number and start no new element.
void XlsxRowsXml::Finish() {
    if (rowOpen_) buffer_ += "</row>";
    rowOpen_ = false;
    Flush();
}

void XlsxRowsXml::Flush() {
    if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size())
        throw std::runtime_error("cannot write the sheet's rows to a temporary file");
    buffer_.clear();
}

}  // namespace jx
