#pragma once
// The data of a rich-text box: plain text with tab characters and line breaks, formatting spans
// and tab stops.
#include <optional>
#include <string>
#include <vector>

#include "controls/rgb.h"

namespace jx {

struct RichTextSpan {
    std::size_t start = 0;   // byte offset into the UTF-8 text
    std::size_t length = 0;  // bytes
    bool bold = false;
    int sizeDelta = 0;  // points added to the box's font size
    std::optional<Rgb> colour;
};

struct RichText {
    std::string Text;
    std::vector<RichTextSpan> Spans;
    std::vector<int> TabStops;  // twips from the left edge
    bool Visible = true;

    void Clear() {
        Text.clear();
        Spans.clear();
    }
};

}  // namespace jx
