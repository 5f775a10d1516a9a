#pragma once
// Sub-commands of jentrix-cli. Each returns the exit status: 0 success, 2 a file or item it cannot use.
#include <string>
#include <vector>

namespace jx::cli {

using Args = std::vector<std::string>;

int CmdStrings(const Args& args);
// One line per folder and per group of a data file.
int CmdList(const Args& args);
// Reads a data file, re-groups it when asked and writes it in the layout of the new name.
int CmdConvert(const Args& args);
// The copy text of a measurement view tab or of a location table of a data file.
int CmdShow(const Args& args);
// The printed report of a measurement view tab or of a location table, as a PDF file.
int CmdReport(const Args& args);
// Puts back the earlier bytes of a data file whose in-place save was cut short.
int CmdRestore(const Args& args);
// A view's table, a folder or a whole data file as an .xlsx workbook or a .csv file.
int CmdExport(const Args& args);
// Identifies the meter on --port, downloads its logs and saves them to --out.
int CmdDownload(const Args& args);
// Identifies the meter on --port, checks for newer firmware and, unless --check, flashes it.
// 0: checked (--check) or flashed; 1: nothing newer to flash; 2: a failure.
int CmdFirmware(const Args& args);
// The vibration register: import, status, days, tools, exceedances, measurements, report.
int CmdRegister(const Args& args);

// The value after `--name`, or `def`.
std::string Option(const Args& args, const std::string& name, const std::string& def = "");
bool HasFlag(const Args& args, const std::string& name);
// Arguments that are neither options nor option values.
Args Positionals(const Args& args, const std::vector<std::string>& optionsWithValue);
int Fail(const std::string& message);
// Why a data file read only in part cannot be used, with the command that puts back what a save
// cut short left in its backup.
std::string IncompleteFileText(const std::string& path, const std::string& fault);

// The --help text of a command ("" for the program as a whole); nullptr for an unknown command.
const char* CommandHelp(const std::string& command);
// --help or -h among the arguments.
bool WantsHelp(const Args& args);

}  // namespace jx::cli
