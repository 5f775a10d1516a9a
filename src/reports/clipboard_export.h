#pragma once
// Texts that the copy commands put on the clipboard: tab between cells, CR LF between lines.
#include <string>

namespace jx {

struct AppState;
class Prompts;

// The Calculator (tab 0) or VDV Calculator (tab 1) view of the current group, with the Clipboard
// column lists: group name, headings, an empty line, one line per record and, when any total is
// positive, a totals line without line break. Resets and fills GroupTotals; cell failures are
// reported through `prompts` as the grids do. Throws std::logic_error without a current group and
// std::invalid_argument for another tab or a measurement type without column list.
std::string MeasurementViewClipboardText(AppState& state, Prompts& prompts, int tab);

}  // namespace jx
