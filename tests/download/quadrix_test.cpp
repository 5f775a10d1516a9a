/*
 * Runs whole downloads from simulated A(8) meters and checks what reaches the workspace, the log
 * list, the message boxes and the progress bar. A test builds a meter with its logs, connects it
 * with Attach and runs Acquire, while hooks on the dialog, the clock and the progress window play
 * the user. Expected message boxes are queued before Acquire. Within one test the workspace
 * carries over, so a second Acquire meets the folders left by the first; the table-driven tests
 * take a new session for each case instead.
 */
#include "download/quadrix.h"

#include "download/byte_conversions.h"
#include "download/download_test_fixture.h"
#include "engine/sim_log.h"
#include "model/folder.h"
#include "files/file_manager.h"
#include "platform/posix_file_system.h"
#include <filesystem>

namespace jx {
namespace {

using test::DownloadTest;

// Returns a meter without logs, which is how the "No log files" case uses it. The other tests add
// their logs before Attach.
sim::SimMeter A8Meter() {
    sim::SimMeter m;
    m.family = sim::Family::A8;
    m.product = 143;
    m.model = 3;
    m.serial = 77;
    return m;
}

// Fields are set by name as text, and each Set is checked so that a mistyped name or value fails
// the test rather than leaving a default in place. An empty name skips FileName altogether.
sim::SimLog A8Log(const std::string& start, int mode, int units = 0, const std::string& name = "") {
    sim::SimLog log(sim::Family::A8);
    EXPECT_TRUE(log.Set("Model", "3"));
    EXPECT_TRUE(log.Set("Start", start));
    EXPECT_TRUE(log.Set("Mode", std::to_string(mode)));
    EXPECT_TRUE(log.Set("Units", std::to_string(units)));
    if (!name.empty()) {
        EXPECT_TRUE(log.Set("FileName", name));
    }
    return log;
}

// Positions count from 1. The const_cast only serves to reach the record, which is handed back as
// const. The result of AsA8 is dereferenced unchecked, so the group must hold A(8) records.
const A8MeasurementData& Rec(const Group& g, int i) { return *AsA8(&const_cast<Group&>(g).Measurements(i)); }

class QuadrixTest : public DownloadTest {};

TEST_F(QuadrixTest, ExampleMeterArrivesFieldByField) {
    auto& engine = Attach(Example("a8_meter.txt"));
    Acquire();
    ASSERT_EQ(state.workspace.FolderCount(), 1);
    const Folder& f = state.workspace.folder(1);
    EXPECT_TRUE(f.IsQuadrix);
    EXPECT_TRUE(f.File->IsQuadrix);
    EXPECT_FALSE(f.File->DataSaved);
    // A result of 0 from rfind with start 0 means "begins with"; the rest of the folder name is
    // left open.
    EXPECT_EQ(f.Name.rfind("Quadrix ", 0), 0u);
    EXPECT_EQ(f.GroupBy, "Date");
    EXPECT_EQ(state.workspace.currentFolder(), &f);
    EXPECT_EQ(state.download.DeviceProduct, "*143");

    // The list as the user saw it.
    ASSERT_TRUE(dialog.seen);
    const AcquireModel& d = *dialog.seen;
    EXPECT_EQ(d.solvaneLabel, "Quadrix");
    EXPECT_EQ(d.columns[0].caption, ">Date");
    EXPECT_EQ(d.menuVisible, (std::array<bool, 5>{true, true, true, false, false}));
    ASSERT_EQ(d.items.size(), 4u);
    // The last text is not one of the readable columns but the sort key: 15/03/24 08:30:00 becomes
    // 20240315083000, which sorts by time where the date text, day first, would not.
    EXPECT_EQ(d.items[0].texts, (std::vector<std::string>{"15/03/24", "08:30:00", "GRINDER", "HARM", "", "", "", "",
                                                          "20240315083000"}));
    EXPECT_EQ(d.items[0].key, "k1");
    EXPECT_EQ(d.items[0].tag, "1");

    // Hand-arm logs of 15/03/24 differ in units: the second gets its own group.
    std::vector<std::string> names;
    // The names are sorted before the comparison, so the test does not depend on the order in
    // which groups were created.
    for (const auto& g : f.Groups) names.push_back(g.Name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"15/03/24", "15/03/24 (1)", "16/03/24"}));

    const Group* grinderGroup = nullptr;
    const Group* wbvGroup = nullptr;
    for (const auto& g : f.Groups) {
        if (g.Name == "15/03/24") grinderGroup = &g;
        if (g.Name == "16/03/24") wbvGroup = &g;
    }
    // Must be an ASSERT: both pointers are dereferenced from here on, and a missing group would
    // otherwise crash the test.
    ASSERT_TRUE(grinderGroup && wbvGroup);
    EXPECT_TRUE(grinderGroup->IsQuadrix);
    EXPECT_EQ(grinderGroup->iMeasurementType, 1);
    EXPECT_EQ(grinderGroup->iIntegration, 1);
    EXPECT_EQ(wbvGroup->iMeasurementType, 2);
    EXPECT_EQ(wbvGroup->Measurements.Count(), 2);

    const auto& r = Rec(*grinderGroup, 1);
    EXPECT_EQ(r.Number, 1);
    EXPECT_EQ(r.Instrument, "KT4409 Quadrix");
    EXPECT_EQ(r.ModeStr, "HARM");
    EXPECT_EQ(r.SerialNumber, 40127);
    EXPECT_EQ(r.HeaderVersion, 2);
    EXPECT_EQ(r.VersionNumber, 2);
    EXPECT_EQ(r.Model, 3);
    EXPECT_EQ(r.Range, 3);
    EXPECT_EQ(r.Units, 0);
    EXPECT_EQ(r.EnableTimeInterval, 1);
    EXPECT_EQ(r.Interval, 60);
    EXPECT_EQ(r.Sensitivity, 2);
    EXPECT_EQ(r.Axis, (std::array<int32_t, 3>{0, 1, 2}));
    EXPECT_EQ(r.Scaling, (std::array<double, 3>{1.02, 0.98, 1.01}));
    EXPECT_EQ(r.EnableVectorSum, 1);
    EXPECT_EQ(r.EnableDominantAxis, 1);
    EXPECT_EQ(r.EnableExposurePoints, 1);
    EXPECT_EQ(r.EnableVDV, 0);
    EXPECT_EQ(r.EnableCrestFactor, 1);
    EXPECT_EQ(r.ActionValue, 2.5);
    EXPECT_EQ(r.LimitValue, 5);
    EXPECT_EQ(r.VDVActionValue, 9.1);
    EXPECT_EQ(r.VDVlimitValue, 21);
    EXPECT_EQ(r.BandPass, 1);
    EXPECT_EQ(r.StartDate, (MeterDate{15, 3, 24}));
    EXPECT_EQ(r.StartTime.Hour, 8);
    EXPECT_EQ(r.StartTime.Minute, 30);
    EXPECT_EQ(r.FactoryCalDate, (MeterDate{2, 1, 24}));
    EXPECT_EQ(r.UserCalDate, (MeterDate{14, 3, 24}));
    EXPECT_EQ(r.UserCalTime.Second, 30);
    EXPECT_EQ(r.EndTime.Minute, 34);
    EXPECT_EQ(r.ElapsedTime, 240);
    EXPECT_EQ(r.ExposureTime, 240);
    EXPECT_EQ(r.AEq, (std::array<double, 3>{3.125, 2.5, 4.75}));
    EXPECT_EQ(r.Peak, (std::array<double, 3>{31.5, 28.25, 40}));
    EXPECT_EQ(r.VDV, (std::array<double, 3>{1.5, 1.25, 2}));
    EXPECT_EQ(r.VectorSum, 6.125);
    EXPECT_EQ(r.DominantAxis, 4.75);
    EXPECT_EQ(r.DominantAxisDirection, 2);
    EXPECT_EQ(r.ExposurePoints, 42);
    EXPECT_EQ(r.ExposurePoints15m, 10);
    EXPECT_EQ(r.ExposurePoints30m, 20);
    EXPECT_EQ(r.ExposurePoints1hr, 40);
    EXPECT_EQ(r.ExposurePoints8hr, 320);
    EXPECT_EQ(r.CrestFactor, (std::array<double, 3>{3.5, 3.25, 4}));
    EXPECT_EQ(r.Overload, (std::array<int32_t, 3>{0, 1, 0}));
    EXPECT_EQ(r.Underrange, (std::array<int32_t, 3>{0, 0, 1}));
    EXPECT_EQ(r.OverX + r.OverY + r.OverZ, "NYN");
    EXPECT_EQ(r.OverloadPercentage, 3);
    EXPECT_EQ(r.FileNameStr(), "GRINDER");
    EXPECT_EQ(r.FileName[7], "");
    EXPECT_EQ(r.Record, "0001");
    // The name stored in the log becomes the user's record name, while Record above is the log's
    // number on the meter, padded to four digits.
    EXPECT_EQ(r.UserRecord, "GRINDER");
    EXPECT_EQ(r.Employee + r.Tool + r.Location, "EmployeeToolLocation");
    EXPECT_EQ(r.Include, "Y");
    EXPECT_EQ(r.Metric, 3);
    EXPECT_EQ(r.iMeasurementType, 1);
    EXPECT_EQ(r.HistoryLength, 4 * 144);
    // Stops the test on a wrong count, because the loop below indexes the samples directly.
    ASSERT_EQ(r.TimeHistory.Count(), 4);
    for (int j = 0; j < 4; ++j) {
        // The collection counts from 1 and the simulated samples from 0, hence j + 1.
        const A8HistorySample& s = r.TimeHistory(j + 1);
        // The second argument is the byte offset of the field within the 144-byte sample, so 16 is
        // the third AEq value.
        EXPECT_EQ(s.AEq[2], sim::A8SampleDouble(j, 16));
        EXPECT_EQ(s.Peak[0], sim::A8SampleDouble(j, 24));
        EXPECT_EQ(s.VDV[1], sim::A8SampleDouble(j, 56));
        EXPECT_EQ(s.VectorSum, sim::A8SampleDouble(j, 72));
        EXPECT_EQ(s.DominantAxis, sim::A8SampleDouble(j, 80));
        EXPECT_EQ(s.DominantAxisDirection, sim::A8SampleDirection(j));
        EXPECT_EQ(s.VDVVectorSum, sim::A8SampleDouble(j, 92));
        EXPECT_EQ(s.VDVDominantAxis, sim::A8SampleDouble(j, 100));
        EXPECT_EQ(s.VDVDominantAxisDirection, sim::A8SampleDirection(j + 1));
        EXPECT_EQ(s.CrestFactor[2], sim::A8SampleDouble(j, 128));
        // The flags are one byte each, three for overload from 136 and three for underrange from
        // 139, so 137 is the second overload and 141 the third underrange.
        EXPECT_EQ(s.Overload[1], std::to_string(sim::A8SampleFlag(j, 137)));
        EXPECT_EQ(s.Underrange[2], std::to_string(sim::A8SampleFlag(j, 141)));
    }
    // The log without a name or samples.
    const auto& last = Rec(*wbvGroup, 2);
    EXPECT_EQ(last.UserRecord, "Record");
    // The number counts through the whole meter, not the group: the second record of this group is
    // the meter's fourth log.
    EXPECT_EQ(last.Record, "0004");
    EXPECT_EQ(last.TransducerRemoved, 1);
    // A log without samples still reports the length of one sample, so HistoryLength must not be
    // used to tell whether TimeHistory has entries.
    EXPECT_EQ(last.HistoryLength, 144);
    EXPECT_EQ(last.TimeHistory.Count(), 0);
    // Three samples from the whole-body log.
    EXPECT_EQ(Rec(*wbvGroup, 1).TimeHistory.Count(), 3);
    EXPECT_EQ(Rec(*wbvGroup, 1).VDVDominantAxisDirection, 2);

    // Body of log 1: 796 bytes read as 255, 255, 255 and 31 from offset 152.
    std::vector<std::pair<int32_t, int32_t>> requests;
    // Byte 1 of a frame is the command, and 0x04 asks for log data. The log index, from 0, follows
    // at byte 3 and the offset into the log at byte 7, four bytes each.
    for (const auto& frame : engine.frames())
        if (frame[1] == 0x04) requests.emplace_back(BytesToLong(frame.substr(3, 4)), BytesToLong(frame.substr(7, 4)));
    // The 796 bytes are four samples of 144 plus the 220-byte footer. Each offset is 255 beyond
    // the one before, and 917 + 31 = 948 is the end of the log, 152 + 796.
    const std::vector<std::pair<int32_t, int32_t>> first{{0, 152}, {0, 407}, {0, 662}, {0, 917}};
    // Compares only the first four requests; those for the later logs follow and are not checked
    // here.
    EXPECT_TRUE(std::equal(first.begin(), first.end(), requests.begin()));

    EXPECT_FALSE(port.PortOpen());
    EXPECT_FALSE(progress.loaded());
    // The entry points are switched off once at the start and on again once at the end, so a
    // download cannot be started inside another.
    EXPECT_EQ(host.entryPointsEnabled, (std::vector<bool>{false, true}));
    EXPECT_FALSE(state.download.bConversationActive);
    EXPECT_GE(window.menuRefreshes, 1);
    EXPECT_EQ(host.statusTexts, (std::vector<std::string>{" ", " "}));
}

TEST_F(QuadrixTest, BodyLengthsAndTheFooterCheck) {
    struct Case {
        bool timeInterval;
        int samples;
        int32_t reportedLength;  // -1: derived from the samples
        int objects;
        int32_t historyLength;
    };
    // Reported lengths include the 152-byte header, so 372 is a header and a bare 220-byte footer.
    // A history is kept only from two samples on: one sample yields no objects, with or without
    // the interval, and the length then stays at 144. Three samples give 3 * 144 = 432.
    const Case cases[] = {
        {false, 0, 372, 0, 144},            // footer alone
        {false, 1, -1, 0, 144},             // 364 bytes: one sample read, count 1
        {true, 3, -1, 3, 432},
        {true, 1, -1, 0, 144},
        {true, 0, 152 + 300, 0, 144},       // no whole sample: a log without samples
        {false, 0, 152 + 100, 0, 144},      // short footer, zero-filled
    };
    for (const auto& c : cases) {
        test::DownloadSession s;
        auto meter = A8Meter();
        auto log = A8Log("01/02/24 10:00:00", 1, 0, "X");
        log.Set("EnableTimeInterval", c.timeInterval ? "1" : "0");
        log.samples = c.samples;
        // Set after the sample count, and used by the meter in place of the real length unless it
        // is -1.
        log.reportedLength = c.reportedLength;
        meter.logs.push_back(log);
        s.Attach(meter);
        s.Acquire();
        ASSERT_EQ(s.state.workspace.FolderCount(), 1) << c.reportedLength;
        const auto& r = Rec(s.state.workspace.folder(1).Groups(1), 1);
        EXPECT_EQ(r.TimeHistory.Count(), c.objects) << c.samples << " " << c.reportedLength;
        EXPECT_EQ(r.HistoryLength, c.historyLength) << c.samples << " " << c.reportedLength;
        // The log is named X, but the name starts at footer offset 204 and only 100 bytes arrive,
        // so the zero filling leaves it empty.
        if (c.reportedLength == 152 + 100) {
            EXPECT_EQ(r.FileNameStr(), "");
        }
    }
}

TEST_F(QuadrixTest, WrongFooterLengthAbortsWithTwoMessages) {
    auto meter = A8Meter();
    auto log = A8Log("05/06/24 07:08:09", 1);
    // With the interval off, a body of 500 bytes is neither a footer alone (220) nor a sample and
    // a footer (364).
    log.reportedLength = 152 + 500;
    meter.logs.push_back(log);
    Attach(meter);
    // The three boxes come in this order: the length found, the header's own figures, then the
    // general failure. The date and time are written without leading zeros, and 500 is the body
    // while the second box gives 652 with the header included.
    prompts.ExpectMsgBox("strData (File Footer) is incorrect length(220) for file on date/time 5/6/24 - 7:8:9- 500. Transfer is aborted");
    prompts.ExpectMsgBox("Reported file length is - 652\r\nTimeinterval Enabled = 0");
    prompts.ExpectMsgBox("Error Downloading Data:\r\n- ");
    Acquire();
    EXPECT_EQ(state.workspace.FolderCount(), 0);
    // The fault is found while the logs are read, before the list would be shown.
    EXPECT_EQ(dialog.shown, 0);
    EXPECT_EQ(prompts.shown[0].style, MsgOkOnly);
    EXPECT_EQ(prompts.shown[2].style, MsgExclamation);
}

TEST_F(QuadrixTest, ZephModelIsHandArmWhateverTheHeaderSays) {
    auto meter = A8Meter();
    // The header asks for mode 0, so the hand-arm result below can come only from the model
    // number.
    auto log = A8Log("01/02/24 10:00:00", 0);
    // Replaces the 3 set by A8Log. The meter itself stays at model 3, so the names checked below
    // follow the log's header.
    log.Set("Model", std::to_string(16777217));
    meter.logs.push_back(log);
    Attach(meter);
    Acquire();
    ASSERT_EQ(state.workspace.FolderCount(), 1);
    const Folder& f = state.workspace.folder(1);
    // C2 B2 is the UTF-8 form of the superscript two.
    EXPECT_EQ(f.Name.rfind("Zeph\xC2\xB2 ", 0), 0u);
    const auto& r = Rec(f.Groups(1), 1);
    EXPECT_EQ(r.Instrument, "Zeph\xC2\xB2");
    EXPECT_EQ(r.ModeStr, "HARM");
    EXPECT_EQ(r.iMeasurementType, 1);
    EXPECT_EQ(f.Groups(1).iIntegration, 1);
    EXPECT_EQ(dialog.seen->solvaneLabel, "Zeph\xC2\xB2");
}

TEST_F(QuadrixTest, CombineLogsAndUniqueNames) {
    auto meter = A8Meter();
    meter.logs = {A8Log("15/03/24 08:00:00", 1), A8Log("15/03/24 09:00:00", 1), A8Log("15/03/24 10:00:00", 1)};
    Attach(meter);
    Acquire();
    ASSERT_EQ(state.workspace.folder(1).Groups.Count(), 1);
    const Group& g = state.workspace.folder(1).Groups(1);
    EXPECT_EQ(g.Name, "15/03/24");
    // All three logs share date, mode and units, so they combine into one group and are numbered 1
    // to 3 within it.
    ASSERT_EQ(g.Measurements.Count(), 3);
    EXPECT_EQ(Rec(g, 1).Number, 1);
    EXPECT_EQ(Rec(g, 3).Number, 3);

    // Combine Logs off, grouped by tool: one group each.
    state.prefs.GroupBy = "Tool";
    // Without this the second download would go into the A(8) folder left by the first, and there
    // would be no folder 2 to look at.
    state.download.bMergeFolders = false;
    // Stands in for the user: the logs must be selected and Combine Logs cleared before OK, which
    // takes over the choices.
    dialog.onShow = [this](AcquireModel& d) {
        d.SelectByMode(0, true);
        d.chkCombineLogs = false;
        EXPECT_TRUE(d.OK(prompts));
    };
    Acquire();
    ASSERT_EQ(state.workspace.FolderCount(), 2);
    std::vector<std::string> names;
    for (const auto& gr : state.workspace.folder(2).Groups) names.push_back(gr.Name);
    std::sort(names.begin(), names.end());
    // Groups that want the same name are told apart by a number, starting with (1) on the second
    // one.
    EXPECT_EQ(names, (std::vector<std::string>{"Tool", "Tool (1)", "Tool (2)"}));
    // The check box is written back to the download state and so outlasts the dialog.
    EXPECT_FALSE(state.download.bCombineLogs);
}

TEST_F(QuadrixTest, MergeFoldersOnlyIntoAnAOf8FolderOrAnEmptyOne) {
    auto meter = A8Meter();
    meter.logs = {A8Log("15/03/24 08:00:00", 1)};
    Attach(meter);
    auto& linear = state.workspace.AddFolder();
    linear.Name = "Linear";
    // The group makes the folder non-empty; an empty linear folder would be taken over, as the
    // next test shows.
    linear.Groups.Add().Name = "x";
    state.workspace.SelectFolder(state.workspace.PositionOf(&linear));
    Acquire();
    ASSERT_EQ(state.workspace.FolderCount(), 2);
    // The new folder becomes the current one, which is what lets the second download below find
    // it.
    EXPECT_EQ(state.workspace.currentFolder(), &state.workspace.folder(2));
    EXPECT_EQ(state.workspace.currentFolderIndex(), 2);

    // Now the current folder is the A(8) one: the next download goes into it.
    Acquire();
    ASSERT_EQ(state.workspace.FolderCount(), 2);
    // The same log is downloaded twice and kept twice: merging does not look for duplicates.
    EXPECT_EQ(state.workspace.folder(2).Groups(1).Measurements.Count(), 2);
}

TEST_F(QuadrixTest, DownloadMergedIntoANewFolderSavesAsAnAOf8File) {
    auto meter = A8Meter();
    meter.logs = {A8Log("15/03/24 08:00:00", 1)};
    Attach(meter);
    state.prefs.GroupBy = "Date";
    FileNew(state);  // an empty folder with a linear file object
    ASSERT_EQ(state.workspace.FolderCount(), 1);
    auto& made = state.workspace.folder(1);
    ASSERT_FALSE(made.File->IsQuadrix);
    state.workspace.SelectFolder(state.workspace.PositionOf(&made));
    state.workspace.SelectFolder(1);
    Acquire();
    ASSERT_EQ(state.workspace.FolderCount(), 1);
    // Merging into the empty folder has to turn both the folder and its file object into A(8)
    // ones. The file was linear until now, and saving relies on the two agreeing.
    ASSERT_TRUE(made.IsQuadrix);
    EXPECT_TRUE(made.File->IsQuadrix);

    const auto path = std::filesystem::temp_directory_path() / "jx_merged_new_folder.cd8";
    // The file gets its path beforehand, and no prompt is queued for the save.
    made.File->File_Name = path.string();
    PosixFileSystem files;
    // Despite its name, this call is given a folder holding A(8) data and has to save that too.
    EXPECT_TRUE(SaveLinearFile(state, prompts, files, 1).saved());
    EXPECT_TRUE(made.File->DataSaved);
    std::filesystem::remove(path);
}

TEST_F(QuadrixTest, MergeFoldersIsEnabledByTheFolderCurrentWhenTheDialogAppears) {
    auto meter = A8Meter();
    meter.logs = {A8Log("15/03/24 08:00:00", 1)};
    Attach(meter);
    Folder* opened = nullptr;
    // While the logs are read the user opens a folder.
    clock.onTurn = [&] {
        // The hook runs on every turn of the clock, so this guard keeps it to a single new folder.
        if (opened) return;
        FileNew(state);
        opened = &state.workspace.folder(1);
        state.workspace.SelectFolder(state.workspace.PositionOf(opened));
        state.workspace.SelectFolder(1);
    };
    // No folder is current when the download starts, so a decision taken at that point would leave
    // Merge Folders disabled.
    ASSERT_EQ(state.workspace.currentFolder(), nullptr);
    Acquire();
    ASSERT_TRUE(dialog.seen);
    EXPECT_TRUE(dialog.seen->chkMergeFoldersEnabled);
    EXPECT_EQ(state.workspace.FolderCount(), 1) << "merged into the folder the user opened";
}

TEST_F(QuadrixTest, FailuresEndTheDownloadWithTheirMessage) {
    struct Case {
        std::string misbehave;
        int logs;
        std::string message;
        DownloadOutcome outcome;
    };
    const Case cases[] = {
        {"stop 1 300", 1, "Error Downloading Data:\r\n- TIMED OUT", DownloadOutcome::Failed},
        {"close 1 300", 1, "Error Downloading Data:\r\n- 8020: The line was closed", DownloadOutcome::Failed},
        {"", 0, "No log files exist on this instrument", DownloadOutcome::NoLogs},
    };
    // A new session for each case keeps the clock, the prompts and the folders of one failure out
    // of the next.
    for (const auto& c : cases) {
        test::DownloadSession s;
        auto meter = A8Meter();
        if (!c.misbehave.empty()) {
            ASSERT_TRUE(sim::ApplyMisbehaviour(meter.misbehave, c.misbehave));
        }
        for (int i = 0; i < c.logs; ++i) {
            auto log = A8Log("01/02/24 10:00:00", 1);
            log.samples = 5;
            meter.logs.push_back(log);
        }
        s.Attach(meter);
        s.prompts.ExpectMsgBox(c.message);
        const DownloadResult result = s.Acquire();
        EXPECT_EQ(result.outcome, c.outcome) << c.message;
        // The caller gets the same text that the user saw in the box.
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(s.prompts.shown.size(), 1u);
        // EXPECT does not stop the test, so this guard keeps the index below from reaching into an
        // empty list.
        if (!s.prompts.shown.empty()) {
            EXPECT_EQ(s.prompts.shown[0].prompt, c.message);
        }
        EXPECT_EQ(s.state.workspace.FolderCount(), 0);
        EXPECT_FALSE(s.port.PortOpen());
        // Measured on the simulated clock: a silent or closed line must end the download within a
        // bounded time instead of waiting on.
        EXPECT_LT(s.clock.now, 20000);
        s.prompts.VerifyAllAsked();
    }
}

TEST_F(QuadrixTest, CancelInEitherWindowAborts) {
    auto meter = A8Meter();
    meter.logs = {A8Log("15/03/24 08:00:00", 1), A8Log("15/03/24 09:00:00", 1)};
    meter.logs[1].Set("EnableTimeInterval", "1");
    // Fifty samples make a body of 50 * 144 + 220 = 7420 bytes, enough chunks to keep the second
    // log busy while the cancel arrives.
    meter.logs[1].samples = 50;
    Attach(meter);
    dialog.onShow = [](AcquireModel& d) { d.Cancel(); };
    prompts.ExpectMsgBox("Download function aborted");
    EXPECT_EQ(Acquire().outcome, DownloadOutcome::Cancelled);
    EXPECT_EQ(state.workspace.FolderCount(), 0);

    // The progress window's Cancel while the second log is read.
    dialog.onShow = nullptr;
    int turns = 0;
    clock.onTurn = [&] {
        // Presses Cancel once, on the twentieth turn, and only if the progress window is open by
        // then.
        if (++turns == 20 && progress.loaded()) progress.CancelClicked();
    };
    prompts.ExpectMsgBox("Download function aborted");
    EXPECT_EQ(Acquire().outcome, DownloadOutcome::Cancelled);
    // Still 1 from the first run: the second download was cancelled while reading and never got as
    // far as the list.
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_EQ(state.workspace.FolderCount(), 0);
}

TEST_F(QuadrixTest, ProgressBarFollowsTheBody) {
    auto meter = A8Meter();
    meter.logs = {A8Log("15/03/24 08:00:00", 1)};
    meter.logs[0].Set("EnableTimeInterval", "1");
    // 10 * 144 + 220 = 1660 bytes need seven chunks, six of 255 and one of 130, so the bar has
    // several steps to show.
    meter.logs[0].samples = 10;
    Attach(meter);
    std::vector<int> values;
    progress.changed = [&] {
        // Changes made while the bar is hidden are ignored, so opening and closing the window do
        // not add values.
        if (progress.barVisible()) values.push_back(progress.barValue());
    };
    Acquire();
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.front(), 0);
    EXPECT_EQ(values.back(), 100);
    // The bar may repeat a value but must not move backwards.
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(progress.total(), 0);  // closed at the end
}

}  // namespace
}  // namespace jx
