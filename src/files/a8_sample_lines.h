#pragma once
// The A(8) time-history lines judged from their bytes alone, so a large file opens and saves
// without turning every sample into numbers and texts.
#include <cstddef>
#include <string_view>
#include <vector>

namespace jx {

// How many of the `count` sample lines at the start of `bytes` surely read as samples, in `lines`,
// and the offset just past them. A line surely reads when its 24 fields are there, no number in it
// is long enough to overflow and both direction fields fit their width; the scan stops at the
// first line it is not sure of, which the full reading then decides.
std::size_t SurelyReadableLines(std::string_view bytes, int count, int& lines);

// True when the sample writer, given what the line reads as, writes exactly these bytes again, so
// the line may be copied as it stands.
bool SampleLineAsWritten(std::string_view line);

// For each history's lines, where the lines start that may not be copied as they stand, in order:
// those not ending in CR LF and those SampleLineAsWritten refuses. Judged on several threads when
// there are megabytes of them.
std::vector<std::vector<std::size_t>> LinesNotAsWritten(const std::vector<std::string_view>& histories);

}  // namespace jx
