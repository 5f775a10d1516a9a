// kinterel-host driven through standard input, as a script would.
#include <cstdio>

#include "support.h"

namespace kt {
namespace {

using HostTest = KinterelTest;

// Returns everything the host printed, with both of its streams redirected to files by the shell.
// The single quotes let a path contain spaces, but a path that itself held a single quote would
// break the command. Exit status 0 is expected even for scripts whose commands fail, because those
// failures show up as error lines in the output.
std::string runHost(const std::filesystem::path& input, const std::filesystem::path& output) {
    const std::string command = std::string("'") + KINTEREL_HOST + "' < '" + input.string() + "' > '" + output.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return readFile(output);
}

TEST_F(HostTest, CommandsPrintOneLineEach) {
    const auto scriptFile = dir / "adapter.script", record = dir / "calls.txt";
    // The miso bytes serve the read 2 command: AB answers the poll, 00 is the byte dropped after
    // AB, and 0A FF is the data. The fail line hits the second SPI_Write, which is the write 3
    // command, since the write before init never reaches the adapter.
    writeFile(scriptFile, "errortext 20 Failed to complete command\nmiso AB 00 0A FF\nfail SPI_Write 20 2\n");
    // The host is a separate process, so the script loaded in the test program does not reach it.
    // It inherits these variables instead.
    setenv("FTCSPI_TEST_SCRIPT", scriptFile.c_str(), 1);
    setenv("FTCSPI_TEST_RECORD", record.c_str(), 1);
    const auto sim = dir / "meter.sim";
    writeFile(dir / "in.txt",
              "hello\n"
              "write 1 - 0\n"
              "init " + logPath().string() + " " + sim.string() + " 1 0\n"
              "\n"
              "write 5 0012 345\n"
              "read 2\n"
              "write 3 - 0\n"
              "write 9 - 0\n"
              "read 0\n"
              "frobnicate\n"
              "read\n"
              "uninit\n");
    const std::string out = runHost(dir / "in.txt", dir / "out.txt");
    unsetenv("FTCSPI_TEST_SCRIPT");
    unsetenv("FTCSPI_TEST_RECORD");
    EXPECT_EQ(out,
              "ok Hello World\n"
              "error 0x80020009 The adapter is not open: Initialise must succeed first.\n"
              "ok\n"
              "ok\n"
              "ok 0A FF\n"
              "error 0x80020009 Failed to complete command\n"
              "error 0x80020009 The instruction 9 is unknown: it must be from 1 to 5.\n"
              "ok\n"
              "error 0x80020006 Unknown command frobnicate.\n"
              "error 0x80070057 Usage: read LENGTH\n"
              "ok\n");
    // Mode 1 in the init line records the data bytes and ends the block with a newline. The
    // dropped 00 is absent, and read 0 adds nothing.
    EXPECT_EQ(readFile(sim), std::string("\x0A\xFF\n", 3));
    const auto made = lines(readFile(record));
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made.back(), "SPI_Close 81");
}

// The host's line shows the description without the leading space that LibftdiTest expects from
// Initialise.
TEST_F(HostTest, NoDevicesIsOneErrorLine) {
    const auto scriptFile = dir / "adapter.script";
    writeFile(scriptFile, "devices 0\n");
    setenv("FTCSPI_TEST_SCRIPT", scriptFile.c_str(), 1);
    writeFile(dir / "in.txt", "init - - 0 0\n");
    const std::string out = runHost(dir / "in.txt", dir / "out.txt");
    unsetenv("FTCSPI_TEST_SCRIPT");
    EXPECT_EQ(out, "error 0x80020009 No Devices found\n");
}

}  // namespace
}  // namespace kt
