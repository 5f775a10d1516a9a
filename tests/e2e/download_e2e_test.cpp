// The download as a user runs it: meter-sim on a pseudo-terminal, jentrix-cli through the Qt serial
// adapter, and the saved file read back.
#include <QCoreApplication>
#include <cmath>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "download/download_test_fixture.h"
#include "cli_run.h"
#include "download/serial_link.h"
#include "files/data_file_io.h"
#include "qt_platform/qt_event_pump.h"
#include "qt_platform/qt_serial_port.h"

namespace jx {
namespace {

namespace fs = std::filesystem;

// METER_SIM_EXAMPLES is the directory of the example meters, given by the build without a closing
// slash; the slash is put in here.
std::string Example(const std::string& name) { return std::string(METER_SIM_EXAMPLES) + "/" + name; }

fs::path TempFile(const std::string& name) {
    // The process id keeps test programs that run at the same time apart. Within one process the
    // tests share this directory, and each removes it whole when it ends, so it is made anew on
    // each call; create_directories does nothing when it is already there.
    const fs::path dir = fs::temp_directory_path() / ("jentrix-e2e-" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir / name;
}

// Numbers pass through the file as decimal text.
void ExpectNear(double a, double b, const std::string& what) {
    // The tolerance grows with the expected value b but never falls below 1e-9: for b = 2000 it is
    // 2e-6, for b = 0.5 it stays 1e-9, so values near zero are not held to an impossible
    // precision.
    EXPECT_NEAR(a, b, 1e-9 * std::max(1.0, std::fabs(b))) << what;
}

// The A(8) file keeps times to the minute.
std::pair<int, int> HourMinute(const MeterTime& t) { return {t.Hour, t.Minute}; }

// Compares field by field with EXPECT, so that one run names each field that differs and not just
// the first. Each message begins with the record number, because the caller goes through several
// records in one test. Texts, flags and integers must be equal; measured values go through
// ExpectNear.
void ExpectSameRecord(const A8MeasurementData& got, const A8MeasurementData& want) {
    const std::string who = "record " + want.Record + ": ";
    EXPECT_EQ(got.Instrument, want.Instrument) << who;
    EXPECT_EQ(got.ModeStr, want.ModeStr) << who;
    EXPECT_EQ(got.Record, want.Record) << who;
    EXPECT_EQ(got.UserRecord, want.UserRecord) << who;
    EXPECT_EQ(got.Employee + got.Tool + got.Location, want.Employee + want.Tool + want.Location) << who;
    EXPECT_EQ(got.Include, want.Include) << who;
    EXPECT_EQ(got.OverX + got.OverY + got.OverZ, want.OverX + want.OverY + want.OverZ) << who;
    EXPECT_EQ(got.iMeasurementType, want.iMeasurementType) << who;
    EXPECT_EQ(got.Metric, want.Metric) << who;
    EXPECT_EQ(got.HistoryLength, want.HistoryLength) << who;
    EXPECT_EQ(got.StartDate, want.StartDate) << who;
    // Seconds are left out on purpose: 08:05:30 from the meter and 08:05:00 from the file count as
    // equal, while the dates must match in full.
    EXPECT_EQ(HourMinute(got.StartTime), HourMinute(want.StartTime)) << who << "StartTime";
    EXPECT_EQ(got.EndDate, want.EndDate) << who;
    EXPECT_EQ(HourMinute(got.EndTime), HourMinute(want.EndTime)) << who << "EndTime";
    EXPECT_EQ(got.FactoryCalDate, want.FactoryCalDate) << who;
    EXPECT_EQ(HourMinute(got.FactoryCalTime), HourMinute(want.FactoryCalTime)) << who << "FactoryCalTime";
    EXPECT_EQ(got.UserCalDate, want.UserCalDate) << who;
    EXPECT_EQ(HourMinute(got.UserCalTime), HourMinute(want.UserCalTime)) << who << "UserCalTime";
    // Each row carries the field's name beside its two values, got first, so that the single loop
    // below can still say which field failed. A new integer field is compared only once it has a
    // row here.
    const std::pair<const char*, std::pair<int32_t, int32_t>> longs[] = {
        {"HeaderVersion", {got.HeaderVersion, want.HeaderVersion}},
        {"VersionNumber", {got.VersionNumber, want.VersionNumber}},
        {"Model", {got.Model, want.Model}},
        {"SerialNumber", {got.SerialNumber, want.SerialNumber}},
        {"Range", {got.Range, want.Range}},
        {"Units", {got.Units, want.Units}},
        {"Language", {got.Language, want.Language}},
        {"EnableTimeInterval", {got.EnableTimeInterval, want.EnableTimeInterval}},
        {"Interval", {got.Interval, want.Interval}},
        {"Sensitivity", {got.Sensitivity, want.Sensitivity}},
        {"EnableVectorSum", {got.EnableVectorSum, want.EnableVectorSum}},
        {"EnableDominantAxis", {got.EnableDominantAxis, want.EnableDominantAxis}},
        {"EnableExposurePoints", {got.EnableExposurePoints, want.EnableExposurePoints}},
        {"EnableVDV", {got.EnableVDV, want.EnableVDV}},
        {"EnableCrestFactor", {got.EnableCrestFactor, want.EnableCrestFactor}},
        {"BandPass", {got.BandPass, want.BandPass}},
        {"ElapsedTime", {got.ElapsedTime, want.ElapsedTime}},
        {"ExposureTime", {got.ExposureTime, want.ExposureTime}},
        {"DominantAxisDirection", {got.DominantAxisDirection, want.DominantAxisDirection}},
        {"ExposurePoints", {got.ExposurePoints, want.ExposurePoints}},
        {"ExposurePoints15m", {got.ExposurePoints15m, want.ExposurePoints15m}},
        {"ExposurePoints30m", {got.ExposurePoints30m, want.ExposurePoints30m}},
        {"ExposurePoints1hr", {got.ExposurePoints1hr, want.ExposurePoints1hr}},
        {"ExposurePoints8hr", {got.ExposurePoints8hr, want.ExposurePoints8hr}},
        {"VDVDominantAxisDirection", {got.VDVDominantAxisDirection, want.VDVDominantAxisDirection}},
        {"TransducerRemoved", {got.TransducerRemoved, want.TransducerRemoved}},
        {"OverloadPercentage", {got.OverloadPercentage, want.OverloadPercentage}},
    };
    for (const auto& [name, v] : longs) EXPECT_EQ(v.first, v.second) << who << name;
    // The same kind of table for fields with a fraction, kept apart because these need the
    // tolerance of ExpectNear where the integers need none.
    const std::pair<const char*, std::pair<double, double>> doubles[] = {
        {"ActionValue", {got.ActionValue, want.ActionValue}},
        {"LimitValue", {got.LimitValue, want.LimitValue}},
        {"VDVActionValue", {got.VDVActionValue, want.VDVActionValue}},
        {"VDVlimitValue", {got.VDVlimitValue, want.VDVlimitValue}},
        {"VectorSum", {got.VectorSum, want.VectorSum}},
        {"DominantAxis", {got.DominantAxis, want.DominantAxis}},
        {"VDVVectorSum", {got.VDVVectorSum, want.VDVVectorSum}},
        {"VDVDominantAxis", {got.VDVDominantAxis, want.VDVDominantAxis}},
    };
    for (const auto& [name, v] : doubles) ExpectNear(v.first, v.second, who + name);
    // The three axes are indexed from 0 in the plain arrays, unlike the samples of TimeHistory
    // below, which are numbered from 1.
    for (std::size_t a = 0; a < 3; ++a) {
        const std::string axis = "(" + std::to_string(a) + ")";
        EXPECT_EQ(got.Axis[a], want.Axis[a]) << who << "Axis" << axis;
        EXPECT_EQ(got.Overload[a], want.Overload[a]) << who << "Overload" << axis;
        EXPECT_EQ(got.Underrange[a], want.Underrange[a]) << who << "Underrange" << axis;
        ExpectNear(got.Scaling[a], want.Scaling[a], who + "Scaling" + axis);
        ExpectNear(got.AEq[a], want.AEq[a], who + "AEq" + axis);
        ExpectNear(got.Peak[a], want.Peak[a], who + "Peak" + axis);
        ExpectNear(got.VDV[a], want.VDV[a], who + "VDV" + axis);
        ExpectNear(got.CrestFactor[a], want.CrestFactor[a], who + "CrestFactor" + axis);
    }
    EXPECT_EQ(got.FileNameStr(), want.FileNameStr()) << who;
    // The only ASSERT here, since the loop below indexes both histories by the count of the wanted
    // one. On a mismatch it returns from this function alone; the calling test goes on with its
    // next record.
    ASSERT_EQ(got.TimeHistory.Count(), want.TimeHistory.Count()) << who;
    // Samples run from 1 to Count() inclusive, so a record without a history skips the loop.
    for (int j = 1; j <= want.TimeHistory.Count(); ++j) {
        const auto& g = got.TimeHistory(j);
        const auto& w = want.TimeHistory(j);
        const std::string s = who + "sample " + std::to_string(j) + " ";
        for (std::size_t a = 0; a < 3; ++a) {
            ExpectNear(g.AEq[a], w.AEq[a], s + "AEq");
            ExpectNear(g.Peak[a], w.Peak[a], s + "Peak");
            ExpectNear(g.VDV[a], w.VDV[a], s + "VDV");
            ExpectNear(g.CrestFactor[a], w.CrestFactor[a], s + "CrestFactor");
            EXPECT_EQ(g.Overload[a], w.Overload[a]) << s;
            EXPECT_EQ(g.Underrange[a], w.Underrange[a]) << s;
        }
        ExpectNear(g.VectorSum, w.VectorSum, s + "VectorSum");
        ExpectNear(g.DominantAxis, w.DominantAxis, s + "DominantAxis");
        ExpectNear(g.VDVVectorSum, w.VDVVectorSum, s + "VDVVectorSum");
        ExpectNear(g.VDVDominantAxis, w.VDVDominantAxis, s + "VDVDominantAxis");
        EXPECT_EQ(g.DominantAxisDirection, w.DominantAxisDirection) << s;
        EXPECT_EQ(g.VDVDominantAxisDirection, w.VDVDominantAxisDirection) << s;
    }
}

// Flattens folders and groups into one map keyed by record number, so two folders can be compared
// however their measurements are grouped. The map holds pointers into the folders, which must
// outlive it unchanged. Measurements that AsA8 does not recognise are passed over, and of two
// records with the same number the later one stays.
std::map<std::string, const A8MeasurementData*> RecordsByNumber(const std::vector<const Folder*>& folders) {
    std::map<std::string, const A8MeasurementData*> out;
    for (const Folder* f : folders)
        for (const auto& g : f->Groups)
            for (const auto& m : g.Measurements)
                if (const auto* a8 = AsA8(&m)) out[a8->Record] = a8;
    return out;
}

// The same meter downloaded in-process: what the file must hold.
const Folder& DownloadInProcess(test::DownloadSession& session, const std::string& description) {
    // Runs the download on the same example without the pseudo-terminal, the command line program
    // or a file. The folder returned lives in the session's workspace, so the caller has to keep
    // the session for as long as it uses the folder or pointers into it.
    std::string error;
    auto meter = sim::LoadMeter(Example(description), error);
    EXPECT_TRUE(meter) << error;
    session.Attach(*meter);
    session.Acquire();
    // Folders of the workspace are numbered from 1, so the single folder expected here is
    // folder(1).
    EXPECT_EQ(session.state.workspace.FolderCount(), 1);
    return session.state.workspace.folder(1);
}

// Two roads from one example file meet here: the simulator, the program and the saved file give
// the records in got, the in-process download gives those in want, and ExpectSameRecord compares
// them pair by pair.
TEST(DownloadEndToEnd, EveryFieldOfTheA8MeterArrivesInTheFile) {
    sim::MeterSimProcess sim(METER_SIM_PATH, Example("a8_meter.txt"));
    // Without a device name there is no port to hand to the program, so the test stops before
    // starting it.
    ASSERT_FALSE(sim.device().empty());
    const fs::path out = TempFile("a8.cd8");
    const auto r = e2e::RunCli({"download", "--port", sim.device(), "--out", out.string()});
    // The child's standard error is shown on failure, since that is where the reason for a
    // non-zero exit is to be found.
    ASSERT_EQ(r.status, 0) << r.err;

    auto file = std::make_shared<DataFile>();
    file->File_Name = out.string();
    FolderReadResult read = ReadDataFile(out.string(), file);
    ASSERT_TRUE(read.complete);
    ASSERT_EQ(read.folders.size(), 1u);
    EXPECT_TRUE(read.folders[0]->IsQuadrix);
    // A search with rfind from position 0 can match only at the very start, so this is a test for
    // the prefix; the rest of the name is left open.
    EXPECT_EQ(read.folders[0]->Name.rfind("Quadrix ", 0), 0u);

    // Declared before want and kept to the end of the test, because want points into the workspace
    // of this session.
    test::DownloadSession expected;
    const auto got = RecordsByNumber({read.folders[0].get()});
    const auto want = RecordsByNumber({&DownloadInProcess(expected, "a8_meter.txt")});
    // Both sizes are checked so that the loop over want is enough: with four distinct numbers on
    // each side and each wanted one found, the file can hold no extra record.
    ASSERT_EQ(got.size(), 4u);
    ASSERT_EQ(want.size(), 4u);
    for (const auto& [number, rec] : want) {
        // Checked before at(), which would throw on a missing number and end the test without
        // naming it.
        ASSERT_TRUE(got.count(number)) << number;
        ExpectSameRecord(*got.at(number), *rec);
    }
    std::vector<std::string> groups;
    for (const auto& g : read.folders[0]->Groups) groups.push_back(g.Name);
    // Sorting takes the order of groups in the file out of the comparison. The name without a
    // suffix is a prefix of the one with " (1)" and therefore sorts before it.
    std::sort(groups.begin(), groups.end());
    EXPECT_EQ(groups, (std::vector<std::string>{"15/03/24", "15/03/24 (1)", "16/03/24"}));
    fs::remove_all(out.parent_path());
}

// Logs 2 and 4 of the four are asked for, and they come back under their four-digit record numbers
// 0002 and 0004. Each ends up in a group of its own, the second told apart by " (1)".
TEST(DownloadEndToEnd, ChosenLogsGroupedByTool) {
    sim::MeterSimProcess sim(METER_SIM_PATH, Example("a8_meter.txt"));
    const fs::path out = TempFile("tool.cd8");
    const auto r = e2e::RunCli(
        {"download", "--port", sim.device(), "--out", out.string(), "--logs", "2,4", "--group-by", "Tool", "--no-combine"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto file = std::make_shared<DataFile>();
    FolderReadResult read = ReadDataFile(out.string(), file);
    ASSERT_EQ(read.folders.size(), 1u);
    const auto got = RecordsByNumber({read.folders[0].get()});
    EXPECT_EQ(got.size(), 2u);
    EXPECT_TRUE(got.count("0002") && got.count("0004"));
    std::vector<std::string> groups;
    for (const auto& g : read.folders[0]->Groups) groups.push_back(g.Name);
    std::sort(groups.begin(), groups.end());
    EXPECT_EQ(groups, (std::vector<std::string>{"Tool", "Tool (1)"}));
    fs::remove_all(out.parent_path());
}

TEST(DownloadEndToEnd, LineClosedInTheMiddleOfALogWritesNothing) {
    // The misbehaviour and its numbers travel to the simulator as one argument, blanks included.
    sim::MeterSimProcess sim(METER_SIM_PATH, Example("a8_meter.txt"), {"--misbehave", "close 1 400"});
    const fs::path out = TempFile("closed.cd8");
    const auto r = e2e::RunCli({"download", "--port", sim.device(), "--out", out.string()});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("Error Downloading Data: - "), std::string::npos) << r.err;
    // TempFile has already made the directory, so this looks only for the file: a download that
    // breaks off must not leave a partial one at the chosen path.
    EXPECT_FALSE(fs::exists(out));
    fs::remove_all(out.parent_path());
}

TEST(DownloadEndToEnd, HostileMetersGetNothingSaved) {
    // One row gives the example meter, the simulator's misbehaviour and a piece of the message
    // that must appear on standard error. The piece is searched for anywhere in the output, so the
    // text around it may change.
    struct Case {
        const char* meter;
        std::string misbehave;
        std::string shown;
    };
    // A 16-byte identity is taken only after silence, so a flood behind it is what keeps the wait going.
    const Case cases[] = {
        {"a8_meter.txt", "endless-reply", "was longer than asked for: the line may be noisy. Nothing was saved."},
        {"a8_meter.txt", "claim-length 2 2147483647", "Log 2 claims a length of 2147483647 bytes"},
        {"linear_hav.txt", "flood-identify 4096 10", "Unexpected USB_INFO length returned"},
        // Trickling past 16 bytes it may be caught at exactly 20 and taken for an A(8) identity: the
        // download then fails on its first reply instead.
        {"linear_hav.txt", "flood-identify 1 20", "Error"},
    };
    // A new simulator is started in each round and ended with it, so one misbehaviour cannot carry
    // over into the next case.
    for (const Case& c : cases) {
        sim::MeterSimProcess sim(METER_SIM_PATH, Example(c.meter), {"--misbehave", c.misbehave});
        // The extension follows the kind of meter: a8_meter.txt gives hostile.cd8, linear_hav.txt
        // gives hostile.cd5.
        const fs::path out = TempFile(std::string(c.meter).rfind("a8", 0) == 0 ? "hostile.cd8" : "hostile.cd5");
        const auto r = e2e::RunCli({"download", "--port", sim.device(), "--out", out.string()});
        EXPECT_NE(r.status, 0) << c.misbehave;
        EXPECT_NE(r.err.find(c.shown), std::string::npos) << c.misbehave << ": " << r.err;
        EXPECT_FALSE(fs::exists(out)) << c.misbehave;
        fs::remove_all(out.parent_path());
    }
}

TEST(DownloadEndToEnd, NoMeterOnThePort) {
    const auto r = e2e::RunCli({"download", "--port", "/nonexistent/tty", "--out", TempFile("none.cd8").string()});
    // The exact exit status is fixed here, where the cases above ask only for one other than 0.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("failed to connect to your instrument"), std::string::npos) << r.err;
    // The name "x" serves only to get at the directory; TempFile creates no file.
    fs::remove_all(TempFile("x").parent_path());
}

TEST(QtSerialAdapter, TalksToTheSimulatorOnAPty) {
    // QCoreApplication keeps references to argc and argv, so both are declared before it and
    // outlive it. There may be only one such object at a time, which is why it is local to the
    // test.
    int argc = 1;
    char name[] = "e2e";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    sim::MeterSimProcess sim(METER_SIM_PATH, Example("a8_meter.txt"));
    // Ports are numbered from 1 in the order of the table: 1 has an empty name, 2 is the simulator
    // and 3 is a path that does not exist, so of the three only port 2 opens below.
    QtSerialPort port(PortTable{"", sim.device(), "/nonexistent/tty"});
    QtEventPump pump(&port);
    DownloadState state;
    SerialLink link{port, pump, pump, state};
    EXPECT_FALSE(TryOpenPort(link, 1));
    EXPECT_FALSE(TryOpenPort(link, 3));
    EXPECT_TRUE(TryOpenPort(link, 2));

    std::string message;
    ASSERT_TRUE(FindInstrument(link, 3, message)) << message;
    // The search has to settle on the one entry of three with a meter behind it.
    EXPECT_EQ(port.CommPort(), 2);
    EXPECT_EQ(state.DeviceProduct, "*143");
    EXPECT_EQ(state.DeviceSerialNumber, "40127");
    // A 20-byte identity needs no quiet period.
    EXPECT_LT(pump.nowMs(), 1000);

    const std::string count = SendCommand(link, MakeFrame(kCmdLogCount), 8);
    ASSERT_EQ(count.size(), 8u);
    // A plain char may be signed, so the byte is made unsigned before it is compared as a number.
    // The 4 agrees with the four records this meter yields in the first test.
    EXPECT_EQ(static_cast<unsigned char>(count[3]), 4);
    // All 256 byte values travel unchanged: a whole header comes back as sent.
    const std::string header = SendBinaryCommand(link, MakeFrame(kCmdLogHeader, std::string(4, '\0')), 160);
    EXPECT_EQ(header.size(), 160u);
    // Errors of the link come back as text in place of the reply, so a caller tells them from data
    // by content; no exception is expected here.
    port.SetPortOpen(false);
    EXPECT_EQ(SendCommand(link, MakeFrame(kCmdLogCount), 8), "ERROR - 8012: The device is not open");
}

// The meter goes away between two exchanges: the next one, reply awaited or not, says the line was closed.
TEST(QtSerialAdapter, LineGoneBetweenExchangesIsReportedAsClosed) {
    int argc = 1;
    char name[] = "e2e";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    // With 8 the command waits for a reply, with 0 it expects none; the lost line must be noticed
    // both ways.
    for (const int32_t expected : {8, 0}) {
        // Held in an optional so that the simulator can be ended in the middle of the test;
        // std::in_place builds it directly inside.
        std::optional<sim::MeterSimProcess> sim(std::in_place, METER_SIM_PATH, Example("a8_meter.txt"));
        QtSerialPort port(PortTable{sim->device()});
        QtEventPump pump(&port);
        DownloadState state;
        SerialLink link{port, pump, pump, state};
        std::string message;
        ASSERT_TRUE(FindInstrument(link, 1, message)) << message;
        // A complete exchange first proves that the line worked, so the error below can come only
        // from the loss that follows.
        ASSERT_EQ(SendCommand(link, MakeFrame(kCmdLogCount), 8).size(), 8u);
        // Destroys the simulator while the port on this side is still open, hence the message
        // about a closed line and not the one about a device that is not open.
        sim.reset();
        EXPECT_EQ(SendCommand(link, MakeFrame(kCmdLogCount), expected), "ERROR - 8020: The line was closed")
            << expected;
        // The loss must be reported within 2000 ms on the pump's clock, which includes the search
        // for the instrument above.
        EXPECT_LT(pump.nowMs(), 2000) << expected;
    }
}

}  // namespace
}  // namespace jx
