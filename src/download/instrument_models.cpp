/*
 * Translates the numeric codes meters report into model texts and into the codes the program uses.
 * One family is looked up in a table, the other is told apart by two special model codes. For the
 * latter the mode must go through A8ModeField before A8Model turns it into text.
 */
#include "download/instrument_models.h"

#include <array>

namespace jx {

namespace {

struct LinearRow {
    int32_t code;
    InstrumentModel model;
};

const std::array<LinearRow, 10>& LinearRows() {
    static const std::array<LinearRow, 10> rows{{
        {0, {"KT4410S", "Solvane", "Single"}},
        {1, {"KT4410H", "Solvane", "HARM"}},
        {2, {"RV3320S", "Torvix", "Single"}},
        {3, {"RV3320T", "Torvix", "HARM"}},
        {6, {"", "Dunmar", "HARM"}},
        {7, {"615-8830KRT", "Solvane", "HARM"}},
        {8, {"TW8830H", "Nimbrel", "HARM"}},
        {9, {"JX417", "Corvale Zeph", "HARM"}},
        {10, {"V40", "Pendrake-HAV", "HARM"}},
        {143, {"Quadrix", "Solvane", "HARM"}},
    }};
    return rows;
}

std::string A8ModeText(int32_t modeField) {
    if (modeField == 0) return "WBV";
    if (modeField == 1) return "HARM";
    return "";
}

}  // namespace

// Codes have gaps, so the rows are searched rather than indexed. An unlisted code such as 4 gives
// three empty texts.
InstrumentModel LinearModel(int32_t modelCode) {
    for (const auto& row : LinearRows())
        if (row.code == modelCode) return row.model;
    return {};
}

int32_t A8ModeField(int32_t modelCode, int32_t headerMode) {
    if (modelCode == kZephWbvModel) return 0;
    if (modelCode == kZephHavModel) return 1;
    return headerMode;
}

int32_t ConvertRange(int32_t code) { return code == 0 ? 0 : 3; }
int32_t ConvertUnits(int32_t code) { return code == 1 ? 2 : code; }

InstrumentModel A8Model(int32_t modelCode, int32_t modeField) {
    // The escaped bytes are the UTF-8 form of the superscript two.
    if (modelCode == kZephWbvModel || modelCode == kZephHavModel) return {"", "Zeph\xC2\xB2", A8ModeText(modeField)};
    return {"KT4409", "Quadrix", A8ModeText(modeField)};
}

}  // namespace jx
