/*
 * Keeps buffer_ padded beyond the text it holds: pieces overwrite the padding from count_ onward,
 * so buffer_.size() is room, not length.
 */
#include "model/string_buffer.h"

#include <cmath>

namespace jx {

void StringBuffer::initialise() {
    buffer_.clear();
    count_ = 0;
}

void StringBuffer::append(const std::string& sNew) {
    if (sNew.empty()) return;
    const auto len = static_cast<int64_t>(sNew.size());
    if (count_ + len >= static_cast<int64_t>(buffer_.size())) {
        // Banker's rounding of len/15000 + 1 (nearbyint rounds halves to even).
        const double n = std::nearbyint(static_cast<double>(len) / 15000.0 + 1.0);
        // The step covers the piece: 22500 characters give 2.5, rounded to 2, so 30000 are added.
        buffer_.resize(buffer_.size() + static_cast<std::size_t>(15000.0 * n));
    }
    buffer_.replace(static_cast<std::size_t>(count_), sNew.size(), sNew);
    count_ += static_cast<int32_t>(len);
}

}  // namespace jx
