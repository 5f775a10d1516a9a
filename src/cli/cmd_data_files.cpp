// jentrix-cli list and convert: the folders and groups of a data file, and rewriting one.
#include <iostream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "cli/cli_commands.h"
#include "files/data_file_io.h"
#include "model/name_tables.h"
#include "tree/tree_manager.h"

namespace jx::cli {
namespace {

using Reader = FolderReadResult (*)(const std::string&, const std::shared_ptr<DataFile>&);

// Reads a whole data file; false with the message already given.
bool ReadWhole(const std::string& path, const std::shared_ptr<DataFile>& file, FolderReadResult& read, int& status,
               Reader reader = &ReadDataFile) {
    // The layout is checked first, so a file of another kind gets its own message and never
    // reaches the reader.
    if (LayoutForReading(path) == DataLayout::None) {
        status = Fail("cannot read " + path + ": not a .cd5, .cd3 or .cd8 data file");
        return false;
    }
    try {
        // `reader` is ReadDataFile for a conversion and ListDataFile for a listing; both report
        // through the same result, so the checks here serve either.
        read = reader(path, file);
    } catch (const std::system_error& e) {
        status = Fail("cannot read " + path + ": " + e.code().message());
        return false;
    }
    // A partly read file is refused although some folders may have arrived; otherwise a conversion
    // would write an output that silently lacks the rest.
    if (!read.complete) {
        status = Fail(IncompleteFileText(path, read.fault));
        return false;
    }
    return true;
}

// The name is cut at its trailing blanks only; blanks inside it stay.
std::string TrimmedModeName(int type) {
    std::string name = ModeNames(type);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

// One line a row: tabs and line breaks inside a name would split it.
std::string Cell(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return text;
}

}  // namespace

int CmdList(const Args& args) {
    const Args pos = Positionals(args, {});
    if (pos.size() != 1) return Fail("usage: jentrix-cli list FILE [--json]");
    FolderReadResult read;
    int status = 0;
    // On failure ReadWhole has already printed the message and set `status`, so it only needs
    // passing on.
    if (!ReadWhole(pos[0], std::make_shared<DataFile>(), read, status, &ListDataFile)) return status;
    if (HasFlag(args, "--json")) {
        // The ordered kind of JSON keeps the keys in the order they are added here, and so the
        // output stable for whoever reads it.
        nlohmann::ordered_json folders = nlohmann::ordered_json::array();
        for (std::size_t f = 0; f < read.folders.size(); ++f) {
            const Folder& folder = *read.folders[f];
            nlohmann::ordered_json groups = nlohmann::ordered_json::array();
            int records = 0;
            // Groups counts from 1 while the folder vector counts from 0; the output numbers both
            // from 1, hence f + 1 below.
            for (int g = 1; g <= folder.Groups.Count(); ++g) {
                const Group& group = folder.Groups(g);
                records += group.Measurements.Count();
                groups.push_back({{"group", g},
                                  {"name", group.Name},
                                  {"type", group.iMeasurementType},
                                  {"typeName", TrimmedModeName(group.iMeasurementType)},
                                  {"records", group.Measurements.Count()}});
            }
            folders.push_back(
                {{"folder", f + 1}, {"name", folder.Name}, {"records", records}, {"groups", std::move(groups)}});
        }
        // Names are Windows-1252 turned into UTF-8 on reading; anything else is replaced, not fatal.
        std::cout << nlohmann::ordered_json{{"file", pos[0]}, {"folders", std::move(folders)}}.dump(
                         2, ' ', false, nlohmann::json::error_handler_t::replace)
                  << std::endl;
        return 0;
    }
    // Folder rows carry group position 0, no type and the folder's record count.
    for (std::size_t f = 0; f < read.folders.size(); ++f) {
        const Folder& folder = *read.folders[f];
        int records = 0;
        for (const auto& g : folder.Groups) records += g.Measurements.Count();
        // Both kinds of row have five columns, so the empty type field must stay. Folder 1 with
        // groups of 5 and 7 records gives 1, 0, its name, nothing, 12; its second group gives 1,
        // 2, its name, its type, 7.
        std::cout << f + 1 << "\t0\t" << Cell(folder.Name) << "\t\t" << records << "\n";
        for (int g = 1; g <= folder.Groups.Count(); ++g) {
            const Group& group = folder.Groups(g);
            std::cout << f + 1 << "\t" << g << "\t" << Cell(group.Name) << "\t" << group.iMeasurementType << "\t"
                      << group.Measurements.Count() << "\n";
        }
    }
    std::cout << std::flush;
    return 0;
}

int CmdConvert(const Args& args) {
    const char* usage = "usage: jentrix-cli convert IN OUT [--group-by Date|Location|Tool|Record|Employee]";
    // Naming --group-by here keeps its value from being counted as a file: "a.cd5 b.cd5 --group-by
    // Tool" still has two positionals.
    const Args pos = Positionals(args, {"--group-by"});
    if (pos.size() != 2) return Fail(usage);
    const std::string groupBy = Option(args, "--group-by");
    // The comparison is exact, so "tool" is answered with the usage text. No option, or an empty
    // value, leaves the grouping of the input alone.
    if (!groupBy.empty() && groupBy != "Date" && groupBy != "Location" && groupBy != "Tool" && groupBy != "Record" &&
        groupBy != "Employee")
        return Fail(usage);
    const std::string& in = pos[0];
    const std::string& out = pos[1];

    auto file = std::make_shared<DataFile>();
    // Set from the input's layout before the read, since the reader is given this same DataFile,
    // and compared with the output's layout further down.
    file->IsQuadrix = LayoutForReading(in) == DataLayout::A8;
    FolderReadResult read;
    int status = 0;
    if (!ReadWhole(in, file, read, status)) return status;
    const DataLayout target = LayoutForReading(out);
    if (target == DataLayout::None) return Fail("cannot write " + out + ": the name must end in .cd5, .cd3 or .cd8");
    // A(8) and linear data cannot be turned into each other: .cd5 to .cd3 passes, .cd8 to .cd5 is
    // refused. This comes before WriteDataFile, so a refused conversion leaves OUT untouched.
    if ((target == DataLayout::A8) != file->IsQuadrix)
        return Fail("cannot write " + out + ": " + (file->IsQuadrix ? "A(8)" : "linear") +
                    " data goes into a " + (file->IsQuadrix ? ".cd8" : ".cd5 or .cd3") + " file");

    std::vector<std::unique_ptr<Folder>> folders = std::move(read.folders);
    if (!groupBy.empty())
        for (auto& f : folders) f = RegroupFolder(*f, groupBy);
    // Borrowed pointers for the writer, owned by `folders`. They must be collected after the
    // regrouping, which replaces and destroys the folders read from the file.
    std::vector<const Folder*> list;
    for (const auto& f : folders) list.push_back(f.get());
    file->File_Name = out;
    file->DataSaved = true;
    try {
        // The grouping written is that of the first folder. A file without folders has none to
        // ask, so it takes the requested grouping or else "Employee".
        WriteDataFile(out, list, *file, list.empty() ? (groupBy.empty() ? "Employee" : groupBy) : list.front()->GroupBy);
    } catch (const std::system_error& e) {
        return Fail("cannot write " + out + ": " + e.code().message());
    }
    return 0;
}

int CmdRestore(const Args& args) {
    const Args pos = Positionals(args, {});
    if (pos.size() != 1) return Fail("usage: jentrix-cli restore FILE [--force]");
    const std::string& path = pos[0];
    // An empty result means there is no backup, and the command ends without touching the file.
    const std::string backup = FindSaveBackup(path);
    if (backup.empty()) return Fail("no backup of " + path + ": its last save was not cut short");
    // A complete file with a backup was saved in full; only its backup's removal was cut short.
    if (!HasFlag(args, "--force") && LayoutForReading(path) != DataLayout::None) {
        bool complete = false;
        // A file that cannot be read at all counts as incomplete, so the error is swallowed and
        // the restore goes ahead.
        try {
            complete = ReadDataFile(path, std::make_shared<DataFile>()).complete;
        } catch (const std::system_error&) {
        }
        if (complete)
            return Fail(path + " is complete: " + backup + " holds what it held before its last save. "
                        "Restore with --force to go back to that");
    }
    try {
        RestoreSaveBackup(path);
    } catch (const std::system_error& e) {
        return Fail("cannot restore " + path + ": " + e.code().message());
    }
    return 0;
}

}  // namespace jx::cli
