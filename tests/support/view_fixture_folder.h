#pragma once
// A survey folder as a user meets it: a hand-arm group with green, orange and red points, a
// whole-body group with VDV, and a single-axis machine record with an alarm grade.
#include <memory>
#include <string>

#include "model/folder.h"

namespace jx::test {

std::unique_ptr<Folder> MakeSurveyFolder(const std::shared_ptr<DataFile>& file);
// Writes the survey folder as a .cd5 file at `path`.
void WriteSurveyFile(const std::string& path);

}  // namespace jx::test
