#pragma once
// The numbered fields of each column-list mode and the signed column lists built on them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace jx {

struct FieldDef {
    std::string name;
    int width = 0;     // twips; the calculator grids replace it while the program runs
    char align = '^';  // "<" left, ">" right, "^" centre
};

// Modes 1 HARM, 2 WBV, 3 SingleAxis, 4 Custom, 5 VDV; fields numbered from 1.
class FieldCatalogue {
public:
    const std::vector<FieldDef>& Fields(int mode) const { return modes_.at(static_cast<std::size_t>(mode)); }
    std::vector<FieldDef>& Fields(int mode) { return modes_.at(static_cast<std::size_t>(mode)); }
    int Size(int mode) const { return static_cast<int>(Fields(mode).size()); }
    // "" for a number outside the mode's catalogue.
    const std::string& FieldName(int mode, int number) const;
    // 0 when the mode has no such field.
    int FieldNumber(int mode, const std::string& name) const;

private:
    std::array<std::vector<FieldDef>, 6> modes_;
};

constexpr int kColumnListSize = 40;  // positions; more than the largest catalogue

// Per mode (1..5) and destination (0 screen, 1 clipboard, 2 print): positive entries are shown
// columns in order, negative ones available but hidden, 0 ends the list.
class ColumnListTable {
public:
    using List = std::array<int16_t, kColumnListSize>;
    List& At(int mode, int destination) { return lists_.at(static_cast<std::size_t>(mode)).at(static_cast<std::size_t>(destination)); }
    const List& At(int mode, int destination) const {
        return lists_.at(static_cast<std::size_t>(mode)).at(static_cast<std::size_t>(destination));
    }
    // The shown field numbers: entries up to the first that is not positive.
    std::vector<int> Columns(int mode, int destination) const;
    // The non-zero entries joined by ",".
    std::string StoredText(int mode, int destination) const;
    // Rearranges a stored text into the list: positives first, then negatives, each in stored order;
    // zeros, items that are not whole numbers and numbers beyond the catalogue are dropped.
    // An empty text leaves the list as it is.
    void LoadStoredText(int mode, int destination, const std::string& text, int catalogueSize);
    bool operator==(const ColumnListTable&) const = default;

private:
    std::array<std::array<List, 3>, 6> lists_{};
};

const char* ColumnModeWord(int mode);         // "HARM", "WBV", "SingleAxis", "Custom", "VDV"
const char* DestinationWord(int destination);  // "Screen", "Clipboard", "Print"

// Fills the catalogue, widths, alignments and the default lists of every destination.
void BuildFieldCatalogue(FieldCatalogue& catalogue, ColumnListTable& lists);

struct PrintHeadingInfo {
    double factor = 1.9;
    std::string heading;
};
PrintHeadingInfo PrintHeading(const std::string& fieldName);

}  // namespace jx
