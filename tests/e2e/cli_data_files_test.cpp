// jentrix-cli list and convert, run as a script would run them.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli_run.h"
#include "files/data_file_io.h"
#include "support/report_fixture_folder.h"

namespace jx {
namespace {

namespace fs = std::filesystem;

using e2e::CliRun;
using e2e::RunCli;

// Binary mode keeps the bytes as they are, so whole files can be compared. A file that cannot be
// opened gives an empty string rather than an error.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Data(const std::string& name) { return std::string(JENTRIX_TEST_DATA) + "/" + name; }

// Gives each test an empty scratch directory and removes it afterwards. The process id in its name
// keeps test processes running at the same time apart; tests of one process reuse the name in
// turn.
struct CliDataFiles : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("jx-cli-" + std::to_string(getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const std::string& name) { return (dir / name).string(); }
};

// The shape of a refusal shared by the commands: status 2, nothing on standard output, and a
// message whose first newline is also its last character.
void ExpectFailure(const CliRun& r) {
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    // Must stop here on an empty message: find would give npos and size() - 1 would wrap to the
    // same value, so the one-line check below would pass.
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
}

TEST_F(CliDataFiles, ListShowsFoldersAndGroups) {
    const CliRun r = RunCli({"list", Data("sample.cd5")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string first, second, third;
    std::getline(lines, first);
    std::getline(lines, second);
    std::getline(lines, third);
    // The columns are folder, group, name, type and records. Group 0 stands for the folder itself,
    // so its type is empty and its count is the folder's.
    EXPECT_EQ(first, "1\t0\tWorkshop\t\t8");
    EXPECT_EQ(second, "1\t1\tEmployee\t1\t3");
    EXPECT_EQ(third, "1\t2\tSmith, J\t2\t2");
    EXPECT_NE(r.out.find("2\t0\tYard\t\t8\n"), std::string::npos);
    EXPECT_NE(r.out.find("2\t5\tEmpty\t1\t0\n"), std::string::npos);

    const CliRun a8 = RunCli({"list", Data("sample.cd8")});
    ASSERT_EQ(a8.status, 0) << a8.err;
    EXPECT_NE(a8.out.find("1\t2\tBreaker\t2\t2\n"), std::string::npos);
    EXPECT_NE(a8.out.find("1\t3\tSpare\t4\t0\n"), std::string::npos);
}

TEST_F(CliDataFiles, ShowPrintsTheCopyTextOfEachTextTabAndOfALocation) {
    const std::string file = Path("report.cd5");
    jx::test::WriteReportFile(file);

    // History of the first record (the default): five samples give a heading and four lines.
    CliRun r = RunCli({"show", file, "--folder", "1", "--group", "4", "--tab", "3"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Each vector sum is the root of the summed squares: 3, 2, 2 gives sqrt(17) = 4.12, and 5, 2,
    // 2 gives sqrt(33) = 5.74. The data rows end with a tab, the heading does not.
    EXPECT_EQ(r.out,
              "Time\tX\tY\tZ\tVector Sum\r\n"
              "08:00:30\t2.00\t2.00\t2.00\t3.46\t\r\n"
              "08:01:00\t3.00\t2.00\t2.00\t4.12\t\r\n"
              "08:01:30\t4.00\t2.00\t2.00\t4.90\t\r\n"
              "08:02:00\t5.00\t2.00\t2.00\t5.74\t\r\n");
    ExpectFailure(RunCli({"show", file, "--folder", "1", "--group", "4", "--tab", "3", "--record", "2"}));

    // Cumulative Data of record 2: its grid, a tab after every cell.
    r = RunCli({"show", file, "--folder", "1", "--group", "1", "--tab", "2", "--record", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Compares the first line with its line end. Without any "\r\n" in the output, npos + 2 wraps
    // to 1 and the comparison fails on a single character instead of throwing.
    EXPECT_EQ(r.out.substr(0, r.out.find("\r\n") + 2), "Parameter\tX\tY\tZ\t\r\n");
    EXPECT_NE(r.out.find("\t2.00\t1.70\t1.50\t\r\n"), std::string::npos) << r.out;

    // Alarms: the grade cells as words.
    r = RunCli({"show", file, "--folder", "1", "--group", "3", "--tab", "6"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Group 1\t"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Warning\t"), std::string::npos) << r.out;

    // The location table: every value in "um", the excluded reading ends with "No".
    r = RunCli({"show", file, "--folder", "1", "--location", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    // 68 is the length of the expected text: 12 for the name line, 46 for the headings and the
    // blank line, 10 for the start of row 1.
    EXPECT_EQ(r.out.substr(0, 68), "Compressor\r\nNo\tDate\tTime\tUnit\tDetector\tFilter\tType\tInc\r\n\r\n1\t14/03/25");
    EXPECT_NE(r.out.find("\r\n3\t14/03/25\t09:03\t3.75um\tRMS\t10-1k\tVEL\tNo\r\n"), std::string::npos) << r.out;

    ExpectFailure(RunCli({"show", file, "--folder", "1", "--location", "3"}));
    // A group and a location are alternative things to show, so naming both is refused instead of
    // letting one win.
    ExpectFailure(RunCli({"show", file, "--folder", "1", "--group", "1", "--location", "1"}));
    ExpectFailure(RunCli({"show", file, "--folder", "1", "--group", "1", "--tab", "4"}));
    ExpectFailure(RunCli({"show", file, "--folder", "1", "--group", "1", "--record", "4"}));
    // A hand-arm group has no VDV Calculator, in show as in report and the window.
    const CliRun vdv = RunCli({"show", file, "--folder", "1", "--group", "1", "--tab", "1"});
    EXPECT_NE(vdv.status, 0);
    EXPECT_NE(vdv.err.find("no tab 1"), std::string::npos) << vdv.err;
    // The same tab number is accepted for group 2, so the refusal above depends on the group and
    // not on the number.
    EXPECT_EQ(RunCli({"show", file, "--folder", "1", "--group", "2", "--tab", "1"}).status, 0);
}

TEST_F(CliDataFiles, UnreadableFilesFailWithOneLine) {
    ExpectFailure(RunCli({"list", Path("missing.cd5")}));
    // A file that exists and can be read, but is not a data file.
    ExpectFailure(RunCli({"list", Data("../CMakeLists.txt")}));
    // The temporary stream is closed at the end of the statement, so the shortened file is
    // completely written before the command opens it.
    std::ofstream(Path("cut.cd5"), std::ios::binary) << Slurp(Data("sample.cd5")).substr(0, 3000);
    ExpectFailure(RunCli({"list", Path("cut.cd5")}));
    ExpectFailure(RunCli({"list"}));
    // An A(8) file is looked at where the system holds it, not read in: the same refusals.
    std::ofstream(Path("cut.cd8"), std::ios::binary) << Slurp(Data("sample.cd8")).substr(0, 3000);
    std::ofstream(Path("empty.cd8"), std::ios::binary).flush();
    // A directory with a data file's name: it exists, yet has no contents to read as a file.
    fs::create_directory(Path("folder.cd8"));
    for (const char* name : {"cut.cd8", "empty.cd8", "folder.cd8", "missing.cd8"}) ExpectFailure(RunCli({"list", Path(name)}));
    const CliRun cut = RunCli({"list", Path("cut.cd8")});
    // The message must also say where reading stopped, so the cut is reported at the line it fell
    // in and not just as a general failure.
    EXPECT_NE(cut.err.find("not a complete data file (line 570: missing field)"), std::string::npos) << cut.err;
}

TEST_F(CliDataFiles, ConvertRegroupsAndWritesTheLayoutOfTheName) {
    CliRun r = RunCli({"convert", Data("sample.cd5"), Path("by-employee.cd5"), "--group-by", "Employee"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = RunCli({"list", Path("by-employee.cd5")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\tMüller\t"), std::string::npos) << "names in UTF-8: " << r.out;

    r = RunCli({"convert", Data("sample.cd5"), Path("old.cd3")});
    ASSERT_EQ(r.status, 0) << r.err;
    auto file = std::make_shared<DataFile>();
    // Read back through the library because the lines of list have no column for the instrument
    // checked below.
    const FolderReadResult old = ReadDataFile(Path("old.cd3"), file);
    ASSERT_TRUE(old.complete);
    ASSERT_EQ(old.folders.size(), 2u);
    // The source was a .cd5 file, so an empty instrument here is the sign that the .cd3 name alone
    // chose the layout written.
    EXPECT_EQ(AsLinear(&old.folders[0]->Groups(1).Measurements(1))->Instrument, "") << "the legacy layout";

    r = RunCli({"convert", Data("sample.cd8"), Path("by-date.cd8"), "--group-by", "Date"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = RunCli({"list", Path("by-date.cd8")});
    ASSERT_EQ(r.status, 0) << r.err;
    // Both groups have the same date but types 2 and 1: regrouping by date still keeps records of
    // different types in separate groups.
    EXPECT_NE(r.out.find("1\t1\t05/06/20\t2\t2\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1\t2\t05/06/20\t1\t3\n"), std::string::npos) << r.out;

    // Four separate refusals: a layout of the other meter family, an unknown extension, an unknown
    // grouping and a directory that does not exist.
    ExpectFailure(RunCli({"convert", Data("sample.cd5"), Path("wrong.cd8")}));
    ExpectFailure(RunCli({"convert", Data("sample.cd5"), Path("wrong.txt")}));
    ExpectFailure(RunCli({"convert", Data("sample.cd5"), Path("x.cd5"), "--group-by", "Colour"}));
    ExpectFailure(RunCli({"convert", Data("sample.cd5"), Path("no/such/dir/x.cd5")}));
    // A refused conversion must not leave an output file behind.
    EXPECT_FALSE(fs::exists(Path("wrong.cd8")));
}

TEST_F(CliDataFiles, AFileLeftIncompleteByACutShortSaveIsRestoredOnRequest) {
    // What a save killed while overwriting a hard-linked file leaves: the backup, and the start of
    // the new bytes.
    const std::string whole = Slurp(Data("sample.cd8"));
    const std::string path = Path("site.cd8");
    std::ofstream(path + ".~backup", std::ios::binary) << whole;
    std::ofstream(path, std::ios::binary) << whole.substr(0, whole.size() / 3);
    // A second name for the same file. Restoring by renaming the backup over the path would leave
    // this name with the cut contents, so reading it later shows that the file itself was
    // rewritten.
    fs::create_hard_link(path, Path("other.cd8"));
    for (const char* command : {"list", "convert"}) {
        // The std::string makes this a comparison of text; two const char pointers would be
        // compared by address.
        const CliRun r = command == std::string("list") ? RunCli({"list", path}) : RunCli({"convert", path, Path("x.cd8")});
        ExpectFailure(r);
        EXPECT_NE(r.err.find("a save of it was cut short, and its earlier contents are kept in " + path +
                             ".~backup. To put them back, run: jentrix-cli restore " + path + "\n"),
                  std::string::npos)
            << r.err;
    }
    CliRun r = RunCli({"restore", path});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Slurp(Path("other.cd8")), whole) << "every name of the file is restored";
    EXPECT_FALSE(fs::exists(path + ".~backup"));
    r = RunCli({"list", path});
    EXPECT_EQ(r.status, 0) << r.err;
    // The successful restore used up the backup, so there is nothing left to put back.
    ExpectFailure(RunCli({"restore", path}));

    // A complete file whose backup outlived its save is left alone unless asked.
    std::ofstream(path + ".~backup", std::ios::binary) << whole.substr(0, 100);
    ExpectFailure(RunCli({"restore", path}));
    EXPECT_EQ(Slurp(path), whole);
    EXPECT_EQ(RunCli({"restore", path, "--force"}).status, 0);
    // With --force the backup's bytes go back as they are, here just the first 100 of the file.
    EXPECT_EQ(Slurp(path), whole.substr(0, 100));
}

TEST_F(CliDataFiles, AReadOnlyFileIsNotOverwrittenEvenByRoot) {
    const std::string path = Path("kept.cd8");
    fs::copy_file(Data("sample.cd8"), path);
    // Mode 0444. Root may open such a file for writing despite its mode, so under root the refusal
    // has to come from the program looking at the mode itself. TearDown can still delete the file,
    // since that depends on the directory's permissions.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const CliRun r = RunCli({"convert", Data("sample.cd8"), path, "--group-by", "Date"});
    ExpectFailure(r);
    EXPECT_EQ(r.err, "jentrix-cli: cannot write " + path + ": Permission denied\n");
    EXPECT_EQ(Slurp(path), Slurp(Data("sample.cd8")));
}

TEST_F(CliDataFiles, EveryCommandExplainsItselfWithHelp) {
    const CliRun all = RunCli({"--help"});
    EXPECT_EQ(all.status, 0);
    for (const char* command : {"strings", "list", "show", "convert", "download"}) {
        // The two spaces before and the one after match the command's entry in the listing, not a
        // mention of the word within a sentence.
        EXPECT_NE(all.out.find(std::string("  ") + command + " "), std::string::npos) << command;
        const CliRun r = RunCli({command, "--help"});
        EXPECT_EQ(r.status, 0) << command;
        // rfind from position 0 can match only at the start, so this tests that the help begins
        // with the usage line.
        EXPECT_EQ(r.out.rfind(std::string("usage: jentrix-cli ") + command, 0), 0u) << r.out;
        EXPECT_TRUE(r.err.empty());
    }
    // The list's columns are named, in their order.
    const std::string list = RunCli({"list", "-h"}).out;
    std::size_t at = 0;
    for (const char* column : {"1 folder", "2 group", "3 name", "4 type", "5 records", "--json"}) {
        // Each search starts where the previous heading was found, which checks the order as well
        // as the presence. Once one is missing, the position is npos and the later ones fail too.
        at = list.find(column, at);
        EXPECT_NE(at, std::string::npos) << column;
    }
    EXPECT_EQ(RunCli({"frobnicate"}).status, 2);
}

TEST_F(CliDataFiles, ListJsonHoldsTheSameContentAsItsLines) {
    for (const char* file : {"sample.cd5", "sample.cd8"}) {
        const CliRun lines = RunCli({"list", Data(file)});
        const CliRun json = RunCli({"list", Data(file), "--json"});
        ASSERT_EQ(json.status, 0) << json.err;
        const auto doc = nlohmann::json::parse(json.out);
        EXPECT_EQ(doc["file"], Data(file));
        // Rebuilds the tab-separated lines from the JSON alone, folder row first and then its
        // groups, so that any value missing or different in either form shows up in one
        // comparison.
        std::string rebuilt;
        for (const auto& folder : doc["folders"]) {
            const int f = folder["folder"];
            rebuilt += std::to_string(f) + "\t0\t" + folder["name"].get<std::string>() + "\t\t" +
                       std::to_string(folder["records"].get<int>()) + "\n";
            for (const auto& g : folder["groups"])
                rebuilt += std::to_string(f) + "\t" + std::to_string(g["group"].get<int>()) + "\t" +
                           g["name"].get<std::string>() + "\t" + std::to_string(g["type"].get<int>()) + "\t" +
                           std::to_string(g["records"].get<int>()) + "\n";
        }
        EXPECT_EQ(rebuilt, lines.out) << file;
    }
    const auto doc = nlohmann::json::parse(RunCli({"list", Data("sample.cd8"), "--json"}).out);
    // JSON arrays count from 0, so this is group 2 of folder 1, the one listed with type 2.
    EXPECT_EQ(doc["folders"][0]["groups"][1]["typeName"], "Whole Body Vibration");
}

TEST_F(CliDataFiles, ShowJsonNamesTheCellsOfTheCopyText) {
    // Default preferences, whatever the user running the tests has set.
    setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
    const std::vector<std::string> group = {"show", Data("sample.cd8"), "--folder", "1", "--group", "1"};
    const CliRun text = RunCli(group);
    auto withJson = group;
    withJson.push_back("--json");
    const CliRun json = RunCli(withJson);
    ASSERT_EQ(json.status, 0) << json.err;
    const auto doc = nlohmann::json::parse(json.out);
    EXPECT_EQ(doc["folder"], 1);
    EXPECT_EQ(doc["group"], 1);
    // No --tab was passed, so this also fixes tab 0 as the default.
    EXPECT_EQ(doc["tab"], 0);
    // Rebuilds the copy text from the JSON: group name, headings, a blank line, the records, then
    // the totals. The column names serve as the keys of each record, so a renamed column breaks
    // the lookup.
    std::string rebuilt = doc["groupName"].get<std::string>() + "\r\n";
    for (const auto& c : doc["columns"]) rebuilt += c.get<std::string>() + "\t";
    rebuilt += "\r\n\r\n";
    for (const auto& record : doc["records"]) {
        const auto& columns = doc["columns"];
        // Record cells have tabs only between them, while the headings and totals have one after
        // every cell.
        for (std::size_t c = 0; c < columns.size(); ++c)
            rebuilt += (c ? "\t" : "") + record[columns[c].get<std::string>()].get<std::string>();
        rebuilt += "\r\n";
    }
    // value() below throws on anything but an object, so the type is settled first.
    ASSERT_TRUE(doc["totals"].is_object());
    EXPECT_EQ(doc["totals"]["Exposure Points"], "252.00");
    // A column without a total gives an empty cell but still its tab, which keeps the totals under
    // their headings. The totals row has no line end.
    for (const auto& c : doc["columns"]) rebuilt += doc["totals"].value(c.get<std::string>(), std::string()) + "\t";
    EXPECT_EQ(rebuilt, text.out);
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace jx
