#pragma once
// Small linear survey files for the register tests: each record named by what the register reads.
#include <memory>
#include <string>
#include <vector>

#include "model/folder.h"

namespace jx::test {

struct SurveyRecord {
    int type = 1;  // 1 hand-arm, 2 whole-body
    std::string employee = "Ann", tool = "Drill";
    std::string record = "R1";
    int year = 2026, month = 3, day = 2, hour = 9, minute = 0;
    double x = 1, y = 1, z = 1;
    int expHours = 2, expMinutes = 0;
    std::string include = "Y";
    std::string serial = "S100";
    double vdv = 0;  // each axis' VDV
};

// One folder, one group per record type, in the order given.
std::unique_ptr<Folder> SurveyFolder(const std::vector<SurveyRecord>& records);
void WriteSurvey(const std::string& path, const std::vector<SurveyRecord>& records);

}  // namespace jx::test
