#pragma once
// Texts that the copy commands put on the clipboard: tab between cells, CR LF between lines.
#include <optional>
#include <string>
#include <vector>

namespace jx {

struct AppState;
class Prompts;

// The Calculator (tab 0) or VDV Calculator (tab 1) view of the current group, with the Clipboard
// column lists: group name, headings, an empty line, one line per record and, when any total is
// positive, a totals line without line break. Resets and fills GroupTotals; cell failures are
// reported through `prompts` as the grids do. Throws std::logic_error without a current group and
// std::invalid_argument for another tab or a measurement type without column list.
std::string MeasurementViewClipboardText(AppState& state, Prompts& prompts, int tab);

// The same content before it is joined into text, for callers that want named cells.
struct MeasurementTable {
    std::string groupName;
    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> rows;  // one cell per heading
    std::optional<std::vector<std::string>> totals;  // one cell per heading, "" where no total
};
MeasurementTable MeasurementViewTable(AppState& state, Prompts& prompts, int tab);
std::string ClipboardText(const MeasurementTable& table);

}  // namespace jx
