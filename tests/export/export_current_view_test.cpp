/*
 * Sets up a hand-arm group in a comma-decimal notation, exports its Calculator tab through
 * ExportCurrentView and compares the bytes of the .csv written.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "analysis/cell_fixture.h"
#include "export/spreadsheet_export.h"
#include "platform/posix_file_system.h"
#include "state/measurement_view_model.h"

using namespace jx;
using jx::test::CellFixture;

namespace {

namespace fs = std::filesystem;

// Binary mode matters: the byte order mark and the CR LF line ends are part of what is compared.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The window writes .csv in the user's notation: "," decimals, ";" between cells, the shown
// "1.234,50" read as the number it is.
TEST_F(CellFixture, TheWindowsCsvFollowsTheUsersNumbers) {
    state.edition.DecimalSeparator = ",";
    state.edition.ThousandsSeparator = ".";
    MakeGroup(false, "Grinders");
    AddLinear(1, 1234.5, 0, 0);
    AddLinear(1, 2.5, 0, 0);
    // The stored column list decides which columns the file gets and in which order.
    state.ColumnLists.LoadStoredText(1, 1, "1,6,14,-2", state.catalogue.Size(1));  // No, X, Ai(8)
    state.workspace.SetNodeKind("E");
    state.view.CurrentViewKind = 20;
    state.view.Display.SelectedTab = kTabCalculator;

    // The process number keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("jx-export-view-" + std::to_string(getpid()));
    fs::create_directories(dir);
    PosixFileSystem files;
    ASSERT_TRUE(ExportCurrentView(state, prompts, files, (dir / "g.csv").string()));
    // The total of 1234,50 rather than 1237,00 shows that the Ai(8) values of the rows are not
    // simply added.
    EXPECT_EQ(Slurp(dir / "g.csv"),
              "\xEF\xBB\xBFNo;X (m/s²);Ai(8) (m/s²)\r\n"
              "1;1234,50;1234,50\r\n"
              "2;2,50;2,50\r\n"
              "Total;;1234,50\r\n");
    fs::remove_all(dir);
}

}  // namespace
