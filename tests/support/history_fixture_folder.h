#pragma once
// A foundry survey with time histories, a location and octave snapshots: a hand-arm group of two
// records (1,000 samples at 1 s from 10:00:00, and 300 samples), the location "Press hall" of
// twelve readings (reading 3 excluded) and the snapshots 1, 2 (ACC, other ranges) and 3 (VEL); the
// linear layout names snapshots by number.
#include <memory>
#include <string>

#include "model/folder.h"

namespace jx::test {

std::unique_ptr<Folder> MakeHistoryFolder(const std::shared_ptr<DataFile>& file);
// Writes the folder as a .cd5 file at `path`.
void WriteHistoryFile(const std::string& path);

}  // namespace jx::test
