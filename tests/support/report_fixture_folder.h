#pragma once
// A data file for the report and copy runs of jentrix-cli: the survey folder plus a hand-arm group
// long enough for two pages (one record with a long note), a record with a five-sample history and
// a location with more readings than one page holds, one of 201 readings with a 600-character note,
// two velocity snapshots and a third with that note. The first record of that group shows the tool
// picture "tool.ppm" of the image folder.
#include <string>

namespace jx::test {

void WriteReportFile(const std::string& path);

}  // namespace jx::test
