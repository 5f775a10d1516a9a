/*
 * Downloads logs from an A(8) meter in three stages: reading them, listing them for the user and
 * filing the ticked ones. ReadLogs parses headers and bodies into logs_; ListLogs makes rows whose
 * keys carry the log's position; FileLogs uses those keys to find the logs again and has
 * BuildRecord make the model records. The stages must run in that order, and logs_ must not be
 * reordered between them. Filed records share the received body bytes instead of copying the
 * samples.
 */
#include "download/quadrix.h"

#include <cstdio>

#include "state/app_state.h"
#include "model/folder.h"
#include "model/text_trim.h"

namespace jx {

namespace {

std::string StampText(const MeterStamp& t) {
    return std::to_string(t.day) + "/" + std::to_string(t.month) + "/" + std::to_string(t.year) + " - " +
           std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" + std::to_string(t.second);
}

}  // namespace

QuadrixDriver::QuadrixDriver(DownloadServices& services)
    : DownloadDriver(services, "Download ERROR  - ", " - Please retry or call support.") {}

// Reads the logs one after another and stops at the first failure, cancel or bad footer. Logs are
// counted from 1 here but requested as i - 1, so the first one is asked for as 0.
DownloadResult QuadrixDriver::ReadLogs() {
    s_.progress.SetText("Acquiring list of logs...");
    int count = 0;
    if (std::string r = ReadLogCount(s_, count); !r.empty()) return FromLinkText(r);
    if (count <= 0) return {DownloadOutcome::NoLogs, ""};
    for (int i = 1; i <= count; ++i) {
        std::string header, result;
        if (!ReadLogHeader(s_, i - 1, 160, kA8HeaderBytes, header, result)) return FromLinkText(result);
        auto log = std::make_unique<Log>();
        log->header = ParseA8Header(header);
        const A8Header& h = log->header;
        std::string body;
        result = ReadLogBody(s_, i - 1, h.ReportedLength, kA8BodyOffset, body, true);
        // A cancelled exchange gives an empty string, just as a finished read does, so the flag is
        // tested too before the body is split.
        if (!result.empty() || s_.state.download.bCancelDownload) return FromLinkText(result);
        // The bytes move to their final owner before splitting, because the views made by
        // SplitA8Body point into them; splitting the local string would leave those views
        // dangling.
        log->bodyBytes = std::make_shared<const std::string>(std::move(body));
        log->body = SplitA8Body(*log->bodyBytes, h.EnableTimeInterval > 0);
        if (log->body.lengthFault) {
            s_.prompts.MsgBox("strData (File Footer) is incorrect length(" + std::to_string(kA8FooterBytes) +
                                  ") for file on date/time " + StampText(h.Start) + "- " +
                                  std::to_string(log->bodyBytes->size()) + ". Transfer is aborted",
                              MsgOkOnly, "");
            s_.prompts.MsgBox("Reported file length is - " + std::to_string(h.ReportedLength) +
                                  "\r\nTimeinterval Enabled = " + std::to_string(h.EnableTimeInterval),
                              MsgOkOnly, "");
            return {DownloadOutcome::Failed, "ERROR - Log " + std::to_string(i) + " has a footer of the wrong length"};
        }
        log->model = A8Model(h.Model, h.Mode);
        log->dateText = h.Start.DateText();
        log->timeText = h.Start.TimeText();
        log->timeOrder = h.Start.TimeOrderKey();
        log->fileName = A8FooterFileName(log->body.footer);
        logs_.push_back(std::move(log));
    }
    return {};
}

// Needs at least one log for front(); ReadLogs returns NoLogs when the meter reports none.
void QuadrixDriver::ListLogs(AcquireModel& dialog) {
    dialog.solvaneLabel = logs_.front()->model.ProductWord;
    dialog.solvaneLabelVisible = true;
    dialog.menuVisible[3] = dialog.menuVisible[4] = false;
    dialog.SetDownloadColumns();
    dialog.MarkLogHeader(s_.state.prefs.GroupBy);
    dialog.items.clear();
    for (std::size_t i = 0; i < logs_.size(); ++i) {
        const Log& log = *logs_[i];
        ListItem item;
        item.key = "k" + std::to_string(i + 1);
        item.texts = {log.dateText, log.timeText, log.fileName, log.model.ModeText, "", "", "", "", log.timeOrder};
        item.tag = std::to_string(i + 1);
        dialog.items.push_back(std::move(item));
    }
    // Date texts run dd/mm/yy and would sort by day, so the order comes from the TimeOrder text: 5
    // March 2024 at 14:07:09 is 20240305140709.
    dialog.SortBy(dialog.ColumnIndex("TimeOrder"), true);
}

void QuadrixDriver::FileLogs(AcquireModel& dialog) {
    s_.progress.SetText("Capturing Logs...");
    s_.progress.Show();
    bool anyZeph = false;
    // Looks at the logs as read, ticked or not, so a single Zeph log is enough to put that word in
    // the folder name.
    for (const auto& log : logs_) anyZeph = anyZeph || log->header.Model == kZephWbvModel || log->header.Model == kZephHavModel;
    bool merged = false;
    Folder& folder =
        DownloadFolder(s_, true, std::string(anyZeph ? "Zeph\xC2\xB2" : "Quadrix") + " " + MakeFileId(), merged);
    const std::string& groupBy = s_.state.prefs.GroupBy;
    bool unitsClash = false;
    for (const auto& item : dialog.items) {
        if (!item.checked) continue;
        // Rows may have been sorted, so the position comes from the key and not from the row: "k3"
        // gives index 3 and logs_[2].
        const int index = std::stoi(item.key.substr(1));
        const Log& log = *logs_.at(static_cast<std::size_t>(index - 1));
        // Grouped by date, a log goes under its own day; otherwise the ticked logs share one group
        // name, the text of the setting itself.
        const std::string groupName = groupBy == "Date" ? log.dateText : groupBy;
        const int16_t type = log.header.Mode == 1 ? 1 : 2;
        const auto units = static_cast<int16_t>(ConvertUnits(log.header.UnitsCode));
        const Placement p = PlaceLog(folder, groupName, type, units, static_cast<int16_t>(log.header.Mode), true,
                                     s_.state.download.bCombineLogs, unitsClash);
        BuildRecord(log, index, *p.group, p.number, type);
    }
    FinishFiling(s_, dialog, folder, merged);
}

// number is the one PlaceLog chose within the group. index is the download position and ends up in
// Record, so log 7 becomes "0007" whatever its Number.
void QuadrixDriver::BuildRecord(const Log& log, int index, Group& group, int32_t number, int16_t type) {
    const A8Header& h = log.header;
    auto rec = std::make_unique<A8MeasurementData>();
    rec->Number = number;
    rec->Instrument = Trim(log.model.ModelText + " " + log.model.ProductWord);
    rec->ModeStr = log.model.ModeText;
    rec->SerialNumber = h.SerialNumber;
    rec->HeaderVersion = h.HeaderVersion;
    rec->VersionNumber = static_cast<int16_t>(h.HeaderVersion);
    rec->Model = h.Model;
    rec->Range = ConvertRange(h.RangeCode);
    rec->Units = ConvertUnits(h.UnitsCode);
    rec->Language = h.Language;
    rec->EnableTimeInterval = h.EnableTimeInterval;
    rec->Interval = h.Interval;
    rec->Sensitivity = h.Sensitivity;
    rec->Axis = h.Axis;
    rec->Scaling = h.Scaling;
    rec->EnableVectorSum = h.EnableVectorSum;
    rec->EnableDominantAxis = h.EnableDominantAxis;
    rec->EnableExposurePoints = h.EnableExposurePoints;
    rec->EnableVDV = h.EnableVDV;
    rec->EnableCrestFactor = h.EnableCrestFactor;
    rec->ActionValue = h.ActionValue;
    rec->LimitValue = h.LimitValue;
    rec->VDVActionValue = h.VDVActionValue;
    rec->VDVlimitValue = h.VDVlimitValue;
    rec->BandPass = h.BandPass;
    rec->StartDate = h.Start.Date();
    rec->StartTime = h.Start.Time();
    rec->FactoryCalDate = h.FactoryCal.Date();
    rec->FactoryCalTime = h.FactoryCal.Time();
    rec->UserCalDate = h.UserCal.Date();
    rec->UserCalTime = h.UserCal.Time();
    ReadA8Footer(log.body.footer, *rec);
    char record[16];
    std::snprintf(record, sizeof record, "%04d", index);
    rec->Record = record;
    const std::string fileName = rec->FileNameStr();
    rec->UserRecord = fileName.empty() ? "Record" : fileName;
    rec->Employee = "Employee";
    rec->Tool = "Tool";
    rec->Location = "Location";
    rec->Note.clear();
    rec->Include = "Y";
    rec->iMeasurementType = type;
    rec->Metric = 3;
    rec->HistoryLength = log.body.sampleCount * static_cast<int32_t>(kA8SampleBytes);
    // With fewer than two samples no history is attached, though HistoryLength still counts their
    // bytes. The history shares bodyBytes, which keeps the samples alive once the driver's own
    // logs are gone.
    if (log.body.sampleCount > 1) {
        // The samples stay as received, once: parsed when the history is first used.
        rec->TimeHistory.SetRecords(log.bodyBytes, 0, kA8SampleBytes, static_cast<int>(log.body.samples.size()),
                                    &ParseA8Sample);
    }
    group.Measurements.Add(std::move(rec));
}

}  // namespace jx
