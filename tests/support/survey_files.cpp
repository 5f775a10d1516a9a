/*
 * Turns a flat list of records into a folder whose groups are keyed by measurement type, and can
 * write that folder to disk. Groups are created on demand in the order in which their types first
 * occur, and records keep their input order within a group. WriteSurvey builds the folder through
 * SurveyFolder, so both give the same content.
 */
#include "support/survey_files.h"

#include "files/data_file_io.h"

namespace jx::test {

std::unique_ptr<Folder> SurveyFolder(const std::vector<SurveyRecord>& records) {
    auto folder = std::make_unique<Folder>();
    folder->Name = "Survey";
    folder->InsName = "Solvane 4";
    folder->InsSerial = "S100";
    folder->GroupBy = "Date";
    for (const SurveyRecord& s : records) {
        Group* group = nullptr;
        // A group is added only when this search finds none, so there is at most one match per
        // type and the loop can do without a break.
        for (auto& g : folder->Groups)
            if (g.iMeasurementType == s.type) group = &g;
        if (!group) {
            group = &folder->Groups.Add();
            // Types other than 1 take the whole-body labels, here and for Mode below.
            group->Name = s.type == 1 ? "Hand-arm" : "Whole-body";
            group->iMeasurementType = static_cast<int16_t>(s.type);
            group->iIntegration = 2;
        }
        auto r = std::make_unique<MeasurementData>();
        r->Instrument = "Solvane 4";
        r->Mode = s.type == 1 ? "HAV" : "WBV";
        r->SerialNumber = s.serial;
        r->Record = s.record;
        r->UserRecord = "Record";
        r->Employee = s.employee;
        r->Tool = s.tool;
        r->Location = "Location";
        r->Include = s.include;
        r->OverX = r->OverY = r->OverZ = "N";
        r->Metric = 2;
        r->iMeasurementType = static_cast<int16_t>(s.type);
        // Dates hold a two-digit year: 2026 becomes 26.
        r->StartDate.Year = static_cast<int16_t>(s.year % 100);
        r->StartDate.Month = static_cast<int16_t>(s.month);
        r->StartDate.Day = static_cast<int16_t>(s.day);
        r->StartTime.Hour = s.hour;
        r->StartTime.Minute = static_cast<int16_t>(s.minute);
        // The end equals the start although the measuring period below is 30 minutes, so duration
        // cannot be derived from these stamps.
        r->EndDate = r->StartDate;
        r->EndTime = r->StartTime;
        r->ValueX = s.x, r->ValueY = s.y, r->ValueZ = s.z;
        r->ValueX175 = r->ValueY175 = r->ValueZ175 = s.vdv;
        // A vdv of 0 means no VDV for the record; a positive one applies to all three axes.
        r->EnableVDV = s.vdv > 0 ? 1 : 0;
        r->ExpTime.Hour = s.expHours;
        r->ExpTime.Minute = static_cast<int16_t>(s.expMinutes);
        r->MeasurePeriod.Hour = 0;
        r->MeasurePeriod.Minute = 30;
        // Counted before the record is added, so numbering starts at 1 in each group.
        r->Number = group->Measurements.Count() + 1;
        group->Measurements.Add(std::move(r));
    }
    return folder;
}

void WriteSurvey(const std::string& path, const std::vector<SurveyRecord>& records) {
    const auto folder = SurveyFolder(records);
    DataFile file;
    WriteDataFile(path, {folder.get()}, file, folder->GroupBy);
}

}  // namespace jx::test
