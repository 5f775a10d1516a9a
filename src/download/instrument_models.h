#pragma once
// The model codes meters report, as model text, product word and mode text.
#include <cstdint>
#include <string>

namespace jx {

struct InstrumentModel {
    std::string ModelText;
    std::string ProductWord;
    std::string ModeText;  // "HARM", "WBV", "Single" or ""
};

inline constexpr int32_t kZephWbvModel = 16777216;
inline constexpr int32_t kZephHavModel = 16777217;

InstrumentModel LinearModel(int32_t modelCode);
// `modeField` is the header's mode after the Zeph² override (see A8ModeField).
InstrumentModel A8Model(int32_t modelCode, int32_t modeField);
// The Zeph² meters fix their mode by model; other meters keep the header's field.
int32_t A8ModeField(int32_t modelCode, int32_t headerMode);

// Header codes both families share: any range but 0 is range 3; units 1 are g.
int32_t ConvertRange(int32_t code);
int32_t ConvertUnits(int32_t code);

}  // namespace jx
