#pragma once
// A sheet's data rows as the XML libxlsxwriter writes for them in constant-memory mode, made with
// std::to_chars into a buffer: the library's fprintf of every cell was much of a long export's time.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace jx {

class XlsxRowsXml {
public:
    // Appends to `out`; rows in increasing order, cells of a row in increasing columns.
    explicit XlsxRowsXml(std::FILE* out);
    ~XlsxRowsXml();
    XlsxRowsXml(const XlsxRowsXml&) = delete;
    XlsxRowsXml& operator=(const XlsxRowsXml&) = delete;

    // `row` and `col` 0-based; `style` the format's xf index, 0 for none.
    void Number(std::uint32_t row, std::uint16_t col, double value, std::int32_t style);
    // An empty text is a blank, as the library takes it.
    void Text(std::uint32_t row, std::uint16_t col, const std::string& text, std::int32_t style);
    void Blank(std::uint32_t row, std::uint16_t col, std::int32_t style);
    // Ends the last row and writes what is buffered; throws std::runtime_error when the file
    // takes it not.
    void Finish();

    bool Empty() const { return !anyCell_; }
    std::uint32_t FirstRow() const { return firstRow_; }
    std::uint32_t LastRow() const { return lastRow_; }
    std::uint16_t MinCol() const { return minCol_; }
    std::uint16_t MaxCol() const { return maxCol_; }

private:
    void Open(std::uint32_t row, std::uint16_t col, std::int32_t style);
    void Flush();

    std::FILE* out_;
    std::string buffer_;
    std::vector<std::string> columnNames_;
    bool anyCell_ = false;
    bool rowOpen_ = false;
    std::uint32_t firstRow_ = 0;
    std::uint32_t lastRow_ = 0;
    std::uint16_t minCol_ = 0;
    std::uint16_t maxCol_ = 0;
};

}  // namespace jx
