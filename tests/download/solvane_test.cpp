/*
 * Runs whole downloads from simulated Linear meters and checks how each log becomes a measurement
 * record, and how records are sorted into groups and folders. Attach has to come before Acquire;
 * afterwards the tests read the folders from state.workspace and what the user was shown from
 * dialog.seen. Meters come either from example files or from logs built by the helpers here. The
 * last test calls the label functions directly, without a meter.
 */
#include "download/solvane.h"

#include "download/download_test_fixture.h"
#include "engine/sim_log.h"
#include "model/folder.h"
#include "tree/tree_manager.h"

namespace jx {
namespace {

using test::DownloadTest;

// The index counts from 1. The result of AsLinear is dereferenced at once, so the record has to be
// a linear one. The const_cast lets tests that hold a const Group use this, and nothing is changed
// through it.
const MeasurementData& Rec(const Group& g, int i) { return *AsLinear(&const_cast<Group&>(g).Measurements(i)); }

// Returns the first group of that name, or null when there is none, so callers assert the result
// before using it. The pointer refers into the folder's own list.
const Group* GroupNamed(const Folder& f, const std::string& name) {
    for (const auto& g : f.Groups)
        if (g.Name == name) return &g;
    return nullptr;
}

sim::SimMeter LinearMeter(int model) {
    sim::SimMeter m;
    m.family = sim::Family::Linear;
    m.model = model;
    return m;
}

// Builds a log from the same text fields a meter description uses, and each setting is expected to
// be accepted, so a bad value fails in the test that passed it.
sim::SimLog LinearLog(int model, const std::string& start, const std::string& name = "", int units = 0) {
    sim::SimLog log(sim::Family::Linear);
    EXPECT_TRUE(log.Set("Model", std::to_string(model)));
    EXPECT_TRUE(log.Set("Start", start));
    EXPECT_TRUE(log.Set("Units", std::to_string(units)));
    // Without a name the field is left unset, which is how the tests reach the default words
    // "Record" and "Tool".
    if (!name.empty()) {
        EXPECT_TRUE(log.Set("LogName", name));
    }
    return log;
}

class SolvaneTest : public DownloadTest {};

TEST_F(SolvaneTest, HandArmExampleArrivesFieldByField) {
    Attach(Example("linear_hav.txt"));
    Acquire();
    EXPECT_EQ(state.download.DeviceProduct, "");
    ASSERT_EQ(state.workspace.FolderCount(), 1);
    const Folder& f = state.workspace.folder(1);
    EXPECT_FALSE(f.IsQuadrix);
    EXPECT_FALSE(f.File->IsQuadrix);
    // Finding the prefix at position 0 is a starts-with test; the rest of the folder name is left
    // open.
    EXPECT_EQ(f.Name.rfind("Solvane ", 0), 0u);
    EXPECT_FALSE(f.File->DataSaved);

    const AcquireModel& d = *dialog.seen;
    EXPECT_EQ(d.solvaneLabel, "HAV KT4410H");
    // The flags depend on the kind of meter: hand-arm shows the first two entries, the single-axis
    // example the first and the fourth.
    EXPECT_EQ(d.menuVisible, (std::array<bool, 5>{true, true, false, false, false}));
    EXPECT_EQ(d.items[0].texts[2], "GRINDER");
    EXPECT_EQ(d.items[0].texts[3], "HARM");
    EXPECT_EQ(d.items[0].tag, "");

    // Same date, other units: a group of its own.
    const Group* g = GroupNamed(f, "11/02/24");
    // Asserted, not just expected, because these groups are dereferenced below. The suffix (1)
    // keeps the second group of the same date apart; its record has units 2 where this one has 0.
    ASSERT_TRUE(g);
    ASSERT_TRUE(GroupNamed(f, "11/02/24 (1)"));
    ASSERT_TRUE(GroupNamed(f, "12/02/24"));
    EXPECT_FALSE(g->IsQuadrix);
    EXPECT_EQ(g->iIntegration, 2);
    EXPECT_EQ(g->iMeasurementType, 1);
    const auto& r = Rec(*g, 1);
    EXPECT_EQ(r.Instrument, "Solvane KT4410H");
    EXPECT_EQ(r.Mode, "");
    EXPECT_EQ(r.SerialNumber, "21044");
    EXPECT_EQ(r.VersionNumber, "1.23");
    EXPECT_EQ(r.Range, 3);
    EXPECT_EQ(r.Metric, 2);
    EXPECT_EQ(r.Units, 0);
    EXPECT_EQ(r.CalibrationDue, "01/06/2025");
    EXPECT_EQ(r.Filter, (std::array<int16_t, 3>{16, 16, 16}));
    EXPECT_EQ(r.Weighting, (std::array<int16_t, 3>{16, 16, 16}));
    EXPECT_EQ(r.AEQAverage, (std::array<double, 3>{2.5, 3.25, 4.125}));
    // ValueX and ValueZ repeat the first and third averages.
    EXPECT_EQ(r.ValueX, 2.5);
    EXPECT_EQ(r.ValueZ, 4.125);
    EXPECT_EQ(r.Amax, (std::array<double, 3>{5.5, 6.25, 7}));
    EXPECT_EQ(r.Pmax, (std::array<double, 3>{20, 25.5, 30}));
    EXPECT_EQ(r.CrestFactor, 4.5);
    // The three axis flags joined, so NNY means that only Z was overloaded.
    EXPECT_EQ(r.OverX + r.OverY + r.OverZ, "NNY");
    EXPECT_EQ(r.Accelerometer, 3);
    EXPECT_EQ(r.StartDate, (MeterDate{11, 2, 24}));
    EXPECT_EQ(r.StartTime.Second, 11);
    EXPECT_EQ(r.EndDate, (MeterDate{11, 2, 24}));
    EXPECT_EQ(r.EndTime.Minute, 12);
    EXPECT_EQ(r.MeasurePeriod.Hour, 1);
    EXPECT_EQ(r.MeasurePeriod.Minute, 2);
    EXPECT_EQ(r.MeasurePeriod.Second, 5);
    // The exposure time is held apart from the measured period: 2:00 here against 1:02:05 above.
    EXPECT_EQ(r.ExpTime.Hour, 2);
    EXPECT_EQ(r.ExpTime.Minute, 0);
    EXPECT_EQ(r.HistoryLength, 0);
    // The log name goes to UserRecord and Tool, while Record stays empty.
    EXPECT_EQ(r.Record, "");
    EXPECT_EQ(r.UserRecord, "GRINDER");
    EXPECT_EQ(r.Tool, "GRINDER");
    EXPECT_EQ(r.Employee + r.Location, "EmployeeLocation");
    EXPECT_EQ(r.Include, "Y");
    const auto& unnamed = Rec(*GroupNamed(f, "12/02/24"), 1);
    // A log without a name gets these placeholder words.
    EXPECT_EQ(unnamed.UserRecord, "Record");
    EXPECT_EQ(unnamed.Tool, "Tool");
    EXPECT_EQ(unnamed.Filter[0], 14);
    EXPECT_EQ(Rec(*GroupNamed(f, "11/02/24 (1)"), 1).Units, 2);
}

TEST_F(SolvaneTest, SingleAxisExample) {
    Attach(Example("linear_single.txt"));
    Acquire();
    const AcquireModel& d = *dialog.seen;
    EXPECT_EQ(d.solvaneLabel, "Single - KT4410S");
    EXPECT_EQ(d.menuVisible, (std::array<bool, 5>{true, false, false, true, false}));
    const Folder& f = state.workspace.folder(1);
    ASSERT_EQ(f.Groups.Count(), 1);
    const Group& g = f.Groups(1);
    // Single-axis records are filed as type 3, where the hand-arm example gave 1.
    EXPECT_EQ(g.iMeasurementType, 3);
    ASSERT_EQ(g.Measurements.Count(), 2);
    // The order of the two records is not relied on: the modes are sorted before comparing, and
    // the loop below picks its checks by mode.
    std::vector<std::string> kinds;
    for (int i = 1; i <= 2; ++i) kinds.push_back(Rec(g, i).Mode);
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<std::string>{"Bearing", "Pump"}));
    for (int i = 1; i <= 2; ++i) {
        const auto& r = Rec(g, i);
        EXPECT_EQ(r.Accelerometer, 4);
        EXPECT_EQ(r.Instrument, "Solvane KT4410S");
        EXPECT_EQ(r.VersionNumber, "1.5");
        if (r.Mode == "Bearing") {
            EXPECT_EQ(r.Metric, 1);
            EXPECT_EQ(r.Filter[1], 4);
            EXPECT_EQ(r.UserRecord, "PUMP A");
        } else {
            EXPECT_EQ(r.Metric, 0);
            EXPECT_EQ(r.Filter[2], 15);
            EXPECT_EQ(r.OverX, "Y");
        }
    }
}

TEST_F(SolvaneTest, ResultLengthsAndModels) {
    auto meter = LinearMeter(1);
    // The name and the overloads are set on purpose. Since the shortened result ends before them,
    // "Record" and NNN below prove that they were not read, not that they were blank.
    auto shortLog = LinearLog(1, "01/01/24 08:00:00", "SHORT");
    shortLog.Set("Overload", "1 1 1");
    shortLog.Set("End", "01/01/24 09:00:00");
    shortLog.reportedLength = 100;  // 48 result bytes: the end and values, but no overloads and no name
    auto dunmar = LinearLog(6, "01/01/24 09:00:00");
    auto unknown = LinearLog(4, "01/01/24 10:00:00");
    meter.logs = {shortLog, dunmar, unknown};
    auto& engine = Attach(meter);
    Acquire();
    // A 48-byte read is one request of 48 bytes.
    int dataRequests = 0;
    // Adds one for each frame whose second byte is 0x04. Three logs and three such frames mean
    // that no read was split.
    for (const auto& frame : engine.frames()) dataRequests += frame[1] == 0x04;
    EXPECT_EQ(dataRequests, 3);
    const Group& g = state.workspace.folder(1).Groups(1);
    ASSERT_EQ(g.Measurements.Count(), 3);
    std::map<std::string, const MeasurementData*> byInstrument;
    // Instrument and start hour together identify a record whatever its position; the instrument
    // alone might not. For example, the first log is found under "Solvane KT4410H|8".
    for (int i = 1; i <= 3; ++i) byInstrument[Rec(g, i).Instrument + "|" + std::to_string(Rec(g, i).StartTime.Hour)] = &Rec(g, i);
    const auto* s = byInstrument.at("Solvane KT4410H|8");
    EXPECT_EQ(s->OverX + s->OverY + s->OverZ, "NNN");
    EXPECT_EQ(s->EndDate, (MeterDate{1, 1, 24}));
    EXPECT_EQ(s->CrestFactor, 0);
    EXPECT_EQ(s->UserRecord, "Record");
    // The instrument is product word, space, model text. Model 6 has no model text, so the
    // trailing space remains.
    EXPECT_EQ(byInstrument.count("Dunmar |9"), 1u);
    // Unknown model: no words at all, filed as hand-arm.
    const auto* u = byInstrument.at(" |10");
    EXPECT_EQ(u->iMeasurementType, 1);
    EXPECT_EQ(u->Accelerometer, 3);
}

TEST_F(SolvaneTest, GroupingByToolUsesTheLogNames) {
    // Set before Acquire, which sorts the new records by it. The two GRINDER logs have different
    // dates and still share one group, and the unnamed log falls under "Tool".
    state.prefs.GroupBy = "Tool";
    auto meter = LinearMeter(1);
    meter.logs = {LinearLog(1, "01/01/24 08:00:00", "GRINDER"), LinearLog(1, "02/01/24 08:00:00", "GRINDER"),
                  LinearLog(1, "03/01/24 08:00:00")};
    Attach(meter);
    Acquire();
    const Folder& f = state.workspace.folder(1);
    EXPECT_EQ(f.Groups.Count(), 2);
    ASSERT_TRUE(GroupNamed(f, "GRINDER"));
    EXPECT_EQ(GroupNamed(f, "GRINDER")->Measurements.Count(), 2);
    EXPECT_TRUE(GroupNamed(f, "Tool"));
    // The column used for grouping is marked with a leading ">".
    EXPECT_EQ(dialog.seen->columns[6].caption, ">Tool");
}

TEST_F(SolvaneTest, MergesOnlyIntoALinearOrEmptyFolder) {
    auto meter = LinearMeter(1);
    meter.logs = {LinearLog(1, "01/01/24 08:00:00")};
    Attach(meter);
    auto& empty = state.workspace.AddFolder();
    // Marked as the other kind on purpose: with no groups in it the folder still accepts linear
    // records, and the flag is then cleared.
    empty.IsQuadrix = true;
    // The folder needs its tree id before the tree is built, and it has to be the selected one
    // when Acquire looks for a place to merge.
    empty.iTreeID = static_cast<int16_t>(state.workspace.NextTreeId());
    ASSERT_TRUE(BuildTree(state, prompts, window, empty, false));
    state.workspace.SelectFolder(state.workspace.PositionOf(&empty));
    Acquire();
    // Still one folder, so the download went into the selected one and did not add its own.
    ASSERT_EQ(state.workspace.FolderCount(), 1);
    EXPECT_FALSE(empty.IsQuadrix);
    EXPECT_EQ(empty.Groups.Count(), 1);
}

TEST(SolvaneLabels, ByModelAndEdition) {
    EXPECT_EQ(SolvaneLabel(LinearModel(1), Edition::Ravelle), "HAV KT4410H");
    EXPECT_EQ(SolvaneLabel(LinearModel(10), Edition::Ravelle), "Pendrake-HAV V40");
    EXPECT_EQ(SolvaneLabel(LinearModel(2), Edition::Ostrik), "Single - RV3320S");
    // An unknown model has neither word, which leaves just the separator.
    EXPECT_EQ(SolvaneLabel(LinearModel(4), Edition::Ravelle), " - ");
    EXPECT_EQ(SolvaneLabel(LinearModel(1), Edition::Corvale), "HAV - JX417");
    // The edition can override the model's own words: the table lists model 0 as KT4410S, yet this
    // edition labels it Dunmar.
    EXPECT_EQ(SolvaneLabel(LinearModel(0), Edition::Brunmoor), "Dunmar");
    // The words end in a space because the rest of the folder name follows directly.
    EXPECT_EQ(LinearFolderWord(Edition::Pendrake), "Larkmini ");
    EXPECT_EQ(LinearFolderWord(Edition::Marrick), "Solvane ");
    EXPECT_EQ(LinearFolderWord(Edition::Corvale), "Corvale Zeph ");
}

}  // namespace
}  // namespace jx
