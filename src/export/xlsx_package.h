#pragma once
// The package libxlsxwriter wrote, copied with data rows put into some of its sheets.
#include <cstdio>
#include <map>
#include <string>

namespace jx {

struct SheetRows {
    std::FILE* xml = nullptr;  // the rows' XML, read from its start
    std::string dimension;     // the sheet's used range with these rows, "A1:E1000000"
};

// Copies the package at `from` to `to`. Each part named in `rows` ("xl/worksheets/sheet1.xml") gets
// those rows at the end of its sheet data and the dimension given; the rest is copied as
// compressed. The rows, by far the most of the file, are deflated at the fastest level.
// Throws std::runtime_error on failure.
void CopyPackageWithRows(const std::string& from, const std::string& to, const std::map<std::string, SheetRows>& rows);

}  // namespace jx
