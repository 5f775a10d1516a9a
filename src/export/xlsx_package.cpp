/*
 * Copies a zip archive entry by entry into a new one, in the source's order, and splices prepared
 * row XML into chosen sheets on the way. CopyPackageWithRows moves the reader from entry to entry;
 * WriteSheet and CopyRaw read whichever entry is current and must not move it. An entry with rows
 * is unpacked, edited and compressed again, while the others pass through as compressed bytes. A
 * failed step throws through Check, and Reader and Writer then close the archives.
 */
#include "export/xlsx_package.h"

#include <unzip.h>
#include <zip.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace jx {
namespace {

constexpr int kRowsLevel = 1;
constexpr std::size_t kChunk = 1 << 16;

void Check(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error(what);
}

struct Reader {
    unzFile f;
    ~Reader() { unzClose(f); }
};

struct Writer {
    zipFile f;
    ~Writer() {
        if (f) zipClose(f, nullptr);
    }
};

// Carries the time stamp and attributes over. zip takes dosDate when it is not zero and works the
// date out from tmz_date otherwise, so both are filled.
zip_fileinfo InfoOf(const unz_file_info64& info) {
    zip_fileinfo zi{};
    zi.tmz_date.tm_sec = info.tmu_date.tm_sec;
    zi.tmz_date.tm_min = info.tmu_date.tm_min;
    zi.tmz_date.tm_hour = info.tmu_date.tm_hour;
    zi.tmz_date.tm_mday = info.tmu_date.tm_mday;
    zi.tmz_date.tm_mon = info.tmu_date.tm_mon;
    zi.tmz_date.tm_year = info.tmu_date.tm_year;
    zi.dosDate = info.dosDate;
    zi.internal_fa = info.internal_fa;
    zi.external_fa = info.external_fa;
    return zi;
}

std::string ReadEntry(unzFile in, const std::string& name) {
    Check(unzOpenCurrentFile(in) == UNZ_OK, "cannot read " + name);
    std::string text;
    std::vector<char> chunk(kChunk);
    int n = 0;
    while ((n = unzReadCurrentFile(in, chunk.data(), static_cast<unsigned>(chunk.size()))) > 0) text.append(chunk.data(), static_cast<std::size_t>(n));
    // A negative n is a read error. Closing an entry that was read to its end also compares its
    // CRC, so damaged content fails here.
    Check(n == 0 && unzCloseCurrentFile(in) == UNZ_OK, "cannot read " + name);
    return text;
}

void Write(zipFile out, const char* data, std::size_t size, const std::string& name) {
    Check(zipWriteInFileInZip(out, data, static_cast<unsigned>(size)) == ZIP_OK, "cannot write " + name);
}

void CopyRaw(unzFile in, zipFile out, const std::string& name, const unz_file_info64& info) {
    int method = 0;
    int level = 0;
    // The last argument asks for the bytes still compressed; method and level come back so that
    // the new entry can declare them.
    Check(unzOpenCurrentFile2(in, &method, &level, 1) == UNZ_OK, "cannot read " + name);
    const zip_fileinfo zi = InfoOf(info);
    Check(zipOpenNewFileInZip2_64(out, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, method, level, 1, 0) == ZIP_OK,
          "cannot write " + name);
    std::vector<char> chunk(kChunk);
    int n = 0;
    while ((n = unzReadCurrentFile(in, chunk.data(), static_cast<unsigned>(chunk.size()))) > 0)
        Write(out, chunk.data(), static_cast<std::size_t>(n), name);
    Check(n == 0, "cannot read " + name);
    unzCloseCurrentFile(in);
    // zip never saw the unpacked bytes, so their size and CRC must come from the source's entry.
    Check(zipCloseFileInZipRaw64(out, info.uncompressed_size, info.crc) == ZIP_OK, "cannot write " + name);
}

void WriteSheet(unzFile in, zipFile out, const std::string& name, const unz_file_info64& info, const SheetRows& rows) {
    std::string sheet = ReadEntry(in, name);
    // A sheet without rows of its own may have a self-closed element; opening it gives the splice
    // an end tag to find.
    if (const std::size_t empty = sheet.find("<sheetData/>"); empty != std::string::npos)
        sheet.replace(empty, 12, "<sheetData></sheetData>");
    const std::string dimension = "<dimension ref=\"";
    const std::size_t dim = sheet.find(dimension);
    const std::size_t dimEnd = dim == std::string::npos ? dim : sheet.find('"', dim + dimension.size());
    const std::size_t end = sheet.find("</sheetData>");
    Check(dimEnd != std::string::npos && end != std::string::npos && end > dimEnd, "unexpected sheet XML in " + name);
    sheet.replace(dim + dimension.size(), dimEnd - dim - dimension.size(), rows.dimension);
    // Searched again because the new dimension moves the text behind it: A1 replaced by
    // A1:E1000000 shifts the tag by 9 characters.
    const std::size_t splice = sheet.find("</sheetData>");

    // Seeking also lets a stream that was just written be read; the position at its end gives the
    // length.
    Check(std::fseek(rows.xml, 0, SEEK_END) == 0, "cannot read the rows of " + name);
    const long rowBytes = std::ftell(rows.xml);
    Check(rowBytes >= 0 && std::fseek(rows.xml, 0, SEEK_SET) == 0, "cannot read the rows of " + name);
    // The entry's header is written before its data, so the need for 64-bit sizes is settled now
    // from the unpacked total, from 4294967295 bytes up.
    const bool zip64 = static_cast<unsigned long long>(rowBytes) + sheet.size() >= 0xffffffffULL;

    const zip_fileinfo zi = InfoOf(info);
    Check(zipOpenNewFileInZip64(out, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, kRowsLevel, zip64) ==
              ZIP_OK,
          "cannot write " + name);
    Write(out, sheet.data(), splice, name);
    std::vector<char> chunk(kChunk);
    std::size_t n = 0;
    while ((n = std::fread(chunk.data(), 1, chunk.size(), rows.xml)) > 0) Write(out, chunk.data(), n, name);
    // fread returns 0 both at the end and on an error.
    Check(!std::ferror(rows.xml), "cannot read the rows of " + name);
    Write(out, sheet.data() + splice, sheet.size() - splice, name);
    Check(zipCloseFileInZip(out) == ZIP_OK, "cannot write " + name);
}

}  // namespace

void CopyPackageWithRows(const std::string& from, const std::string& to, const std::map<std::string, SheetRows>& rows) {
    Reader in{unzOpen64(from.c_str())};
    Check(in.f != nullptr, "cannot read " + from);
    Writer out{zipOpen64(to.c_str(), APPEND_STATUS_CREATE)};
    Check(out.f != nullptr, "cannot create " + to);
    int at = unzGoToFirstFile(in.f);
    for (; at == UNZ_OK; at = unzGoToNextFile(in.f)) {
        unz_file_info64 info{};
        char name[512];
        Check(unzGetCurrentFileInfo64(in.f, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK,
              "cannot read " + from);
        if (const auto it = rows.find(name); it != rows.end()) WriteSheet(in.f, out.f, name, info, it->second);
        else CopyRaw(in.f, out.f, name, info);
    }
    Check(at == UNZ_END_OF_LIST_OF_FILE, "cannot read " + from);
    const int closed = zipClose(out.f, nullptr);
    // Cleared before Check can throw, so that Writer does not close the archive a second time.
    out.f = nullptr;
    Check(closed == ZIP_OK, "cannot write " + to);
}

}  // namespace jx
