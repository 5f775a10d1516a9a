#pragma once

namespace jx {

// Calculator rows on their way to a group node of the tree. Only our own tree accepts it; the
// rows themselves are read from the selection when they land.
inline constexpr char kMeasurementRowsMime[] = "application/x-jentrix-measurement-rows";

}  // namespace jx
