/*
 * Turns the tab-separated tables linked into the program as byte arrays into rows of cells.
 * ResourceRows parses all three on its first call, whichever is asked for, and then hands out
 * references to the same tables, which live until the program ends.
 */
#include "app/resource_text.h"

#include <cstddef>

// Declared outside the namespace so that the names refer to global symbols. The size comes
// separately, so no closing zero byte is needed.
extern const unsigned char res_strings_tsv[];
extern const std::size_t res_strings_tsv_size;
extern const unsigned char res_edition_contacts_tsv[];
extern const std::size_t res_edition_contacts_tsv_size;
extern const unsigned char res_edition_profile_tsv[];
extern const std::size_t res_edition_profile_tsv_size;

namespace jx {
namespace {

std::vector<std::vector<std::string>> Parse(const unsigned char* data, std::size_t size) {
    std::vector<std::vector<std::string>> rows;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        // The last line may lack a line feed; pos then moves past the end and stops the loop.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::size_t start = 0;
        for (;;) {
            const std::size_t tab = line.find('\t', start);
            // Empty cells are kept, so columns hold their positions: "a", two tabs and "b" give
            // three cells.
            cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

}  // namespace

const std::vector<std::vector<std::string>>& ResourceRows(ResourceFile file) {
    static const auto strings = Parse(res_strings_tsv, res_strings_tsv_size);
    static const auto contacts = Parse(res_edition_contacts_tsv, res_edition_contacts_tsv_size);
    static const auto profile = Parse(res_edition_profile_tsv, res_edition_profile_tsv_size);
    switch (file) {
        case ResourceFile::Strings: return strings;
        case ResourceFile::EditionContacts: return contacts;
        case ResourceFile::EditionProfile: return profile;
    }
    // Reached only by a value outside the enumerators.
    return strings;
}

}  // namespace jx
