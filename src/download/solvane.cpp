/*
 * Downloads logs from the linear meters: reads them, lists them and files the ticked ones.
 * ReadLogs fills logs_ with parsed headers, result blocks padded to a fixed size and the texts for
 * listing and grouping; ListLogs numbers the rows by position in logs_; FileLogs follows those
 * numbers back and passes the ticked logs to BuildRecord. The stages depend on that order and on
 * logs_ staying as read. Labels and folder names also depend on the program's edition.
 */
#include "download/solvane.h"

#include "state/app_state.h"
#include "model/folder.h"

namespace jx {

// The Corvale and Brunmoor editions have fixed labels whatever the model. Elsewhere a HARM model
// KT4410H first becomes "Pendrake-HAV KT4410H" and is then shortened to "HAV KT4410H"; other HARM
// models keep the long form.
std::string SolvaneLabel(const InstrumentModel& model, Edition edition) {
    std::string label = model.ModeText != "HARM" ? model.ModeText + " - " + model.ModelText
                                                 : "Pendrake-HAV " + model.ModelText;
    if (edition == Edition::Corvale) return "HAV - JX417";
    if (edition == Edition::Brunmoor) return "Dunmar";
    if (label == "Pendrake-HAV KT4410H") return "HAV KT4410H";
    return label;
}

// The trailing space is part of the word, because FileLogs appends the file id straight to it.
std::string LinearFolderWord(Edition edition) {
    switch (edition) {
        case Edition::Ostrik: return "Torvix ";
        case Edition::Brunmoor: return "Dunmar ";
        case Edition::Pendrake: return "Larkmini ";
        case Edition::Tellwin: return "Nimbrel ";
        case Edition::Corvale: return "Corvale Zeph ";
        case Edition::Ravelle:
        case Edition::Marrick: break;
    }
    return "Solvane ";
}

SolvaneDriver::SolvaneDriver(DownloadServices& services) : DownloadDriver(services, "ERROR  - ", "") {}

DownloadResult SolvaneDriver::ReadLogs() {
    s_.progress.SetText("Acquiring list of logs...");
    int count = 0;
    if (std::string r = ReadLogCount(s_, count); !r.empty()) return FromLinkText(r);
    if (count <= 0) return {DownloadOutcome::NoLogs, ""};
    const std::string& groupBy = s_.state.prefs.GroupBy;
    for (int i = 1; i <= count; ++i) {
        std::string header, result;
        // 60 equals the 56 bytes of kLinearHeaderBytes plus the four framing bytes of a reply.
        if (!ReadLogHeader(s_, i - 1, 60, kLinearHeaderBytes, header, result)) return FromLinkText(result);
        Log log;
        log.header = ParseLinearHeader(header);
        std::string body;
        result = ReadLogBody(s_, i - 1, log.header.ReportedLength, kLinearBodyOffset, body, false);
        if (!result.empty() || s_.state.download.bCancelDownload) return FromLinkText(result);
        // A short body is filled with zeros to 136 bytes, so LinearLogName and ReadLinearResult
        // work on a block of known size.
        log.result = PaddedRecord(body, kLinearResultBytes);
        log.model = LinearModel(log.header.Model);
        if (log.model.ModeText == "Single") log.kindText = MachineKindText(log.header.MachineKind);
        // The menus follow the last log whose model tells hand-arm from single-axis.
        if (!log.model.ModeText.empty()) singleMenus_ = log.model.ModeText == "Single";
        log.dateText = log.header.Start.DateText();
        log.timeText = log.header.Start.TimeText();
        log.timeOrder = log.header.Start.TimeOrderKey();
        log.logName = LinearLogName(log.result);
        // Under any other setting groupKey stays empty, and FileLogs then falls back to the text
        // of the setting.
        if (groupBy == "Date") {
            log.groupKey = log.dateText;
        } else if (groupBy == "Tool") {
            log.groupKey = log.logName;
        }
        logs_.push_back(std::move(log));
    }
    return {};
}

void SolvaneDriver::ListLogs(AcquireModel& dialog) {
    dialog.solvaneLabel = SolvaneLabel(logs_.front().model, s_.state.edition.edition);
    dialog.solvaneLabelVisible = true;
    static constexpr int kHarmHidden[] = {2, 3, 4};
    static constexpr int kSingleHidden[] = {1, 2, 4};
    // Both arrays need the same length: the conditional then yields an array, which the range for
    // can walk. Entries are hidden here, and none is made visible again.
    for (const int hidden : singleMenus_ ? kSingleHidden : kHarmHidden) dialog.menuVisible[static_cast<std::size_t>(hidden)] = false;
    dialog.SetDownloadColumns();
    dialog.MarkLogHeader(s_.state.prefs.GroupBy);
    dialog.items.clear();
    for (std::size_t i = 0; i < logs_.size(); ++i) {
        const Log& log = logs_[i];
        ListItem item;
        item.key = "k" + std::to_string(i + 1);
        item.texts = {log.dateText, log.timeText, log.logName, log.model.ModeText, "", "", "", "", log.timeOrder};
        dialog.items.push_back(std::move(item));
    }
    dialog.SortBy(dialog.ColumnIndex("TimeOrder"), true);
}

void SolvaneDriver::FileLogs(AcquireModel& dialog) {
    s_.progress.SetText("Capturing Logs...");
    s_.progress.Show();
    bool merged = false;
    Folder& folder = DownloadFolder(s_, false, LinearFolderWord(s_.state.edition.edition) + MakeFileId(), merged);
    const std::string& groupBy = s_.state.prefs.GroupBy;
    bool unitsClash = false;
    for (const auto& item : dialog.items) {
        if (!item.checked) continue;
        // "k2" gives logs_[1] however the rows are sorted; at() throws for a key beyond the list.
        const Log& log = logs_.at(static_cast<std::size_t>(std::stoi(item.key.substr(1)) - 1));
        std::string groupName = groupBy == "Date" ? log.dateText : log.groupKey;
        // Grouped by "Tool", a log without a name goes into a group called "Tool".
        if (groupName.empty()) groupName = groupBy;
        // A model the table does not know is taken as hand-arm.
        const int16_t type = log.model.ModeText == "Single" ? 3 : 1;
        const auto units = static_cast<int16_t>(ConvertUnits(log.header.UnitsCode));
        // The same conversion fills Metric in BuildRecord, so the value used for placing a log
        // agrees with the one in its record.
        const auto integration = static_cast<int16_t>(ConvertIntegration(log.header.IntegrationCode));
        const Placement p = PlaceLog(folder, groupName, type, units, integration, false,
                                     s_.state.download.bCombineLogs, unitsClash);
        BuildRecord(log, *p.group, p.number, type);
    }
    FinishFiling(s_, dialog, folder, merged);
}

void SolvaneDriver::BuildRecord(const Log& log, Group& group, int32_t number, int16_t type) {
    const LinearHeader& h = log.header;
    auto rec = std::make_unique<MeasurementData>();
    rec->Number = number;
    rec->iMeasurementType = type;
    rec->Instrument = log.model.ProductWord + " " + log.model.ModelText;
    rec->Mode = log.kindText;
    rec->SerialNumber = std::to_string(h.SerialNumber);
    rec->VersionNumber = LinearVersionText(h.Version);
    rec->Range = ConvertRange(h.RangeCode);
    rec->Metric = static_cast<int16_t>(ConvertIntegration(h.IntegrationCode));
    rec->Units = ConvertUnits(h.UnitsCode);
    // Day 5, month 3 and year 24 give "05/03/2024"; the century is fixed at 20.
    rec->CalibrationDue = TwoDigits(h.CalDay) + "/" + TwoDigits(h.CalMonth) + "/20" + TwoDigits(h.CalYear);
    const int16_t filter = ConvertFilter(h.FilterCode);
    // A filter code outside 0..3 converts to -1, which leaves the record's Filter as constructed.
    // Weighting copies Filter and not the local filter, so the -1 does not reach it.
    for (std::size_t a = 0; a < 3; ++a) {
        if (filter >= 0) rec->Filter[a] = filter;
        rec->Weighting[a] = rec->Filter[a];
    }
    ReadLinearResult(log.result, *rec);
    rec->Accelerometer = h.Model == 0 || h.Model == 2 ? 4 : 3;
    rec->StartDate = h.Start.Date();
    rec->StartTime = h.Start.Time();
    rec->HistoryLength = 0;
    // ReadLinearResult has already run, so the zeros set from here on stand whatever it wrote.
    rec->HistoryIntervalEnabled = rec->HistoryInterval = rec->HistoryTruncated = rec->EnableVDV = 0;
    rec->ValueX175 = rec->ValueY175 = rec->ValueZ175 = 0;
    rec->ExpTime = MeterTime{};
    rec->ExpTime.Hour = 2;
    rec->Record.clear();
    rec->UserRecord = log.logName.empty() ? "Record" : log.logName;
    rec->Tool = log.logName.empty() ? "Tool" : log.logName;
    rec->Employee = "Employee";
    rec->Location = "Location";
    rec->Note.clear();
    rec->Include = "Y";
    group.Measurements.Add(std::move(rec));
}

}  // namespace jx
