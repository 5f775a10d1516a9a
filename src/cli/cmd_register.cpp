// jentrix-cli register: import surveys into the register and read its figures.
#include <iostream>

#include <nlohmann/json.hpp>

#include "cli/cli_commands.h"
#include "cli/cli_session.h"
#include "export/spreadsheet_export.h"
#include "export/spreadsheet_file.h"
#include "platform/posix_file_system.h"
#include "register/register_address.h"
#include "register/register_import.h"
#include "register/register_schema.h"
#include "register/register_tables.h"

#ifdef JENTRIX_CLI_HAS_QT
#include <QApplication>

#include "qt_platform/qt_database.h"
#include "qt_platform/qt_printer.h"
#include "register/register_report.h"
#endif

namespace jx::cli {
namespace {

using Json = nlohmann::ordered_json;

// Options that take a value. CmdRegister and Import both hand this list to Positionals, so they
// must agree on it; --json is left out because it is read as a bare flag through HasFlag.
const std::vector<std::string> kValueOptions = {"--register", "--from", "--to", "--employee", "--tool", "--date",
                                                "--out"};

#ifdef JENTRIX_CLI_HAS_QT
// "dd/mm/yyyy" or "yyyy-mm-dd" as "yyyy-mm-dd"; "" when it is neither.
std::string IsoDay(const std::string& text) {
    int d = 0, m = 0, y = 0;
    char rest = 0;
    // The trailing %c catches anything after the date: "2024-03-05x" converts four fields, not
    // three. The length test turns away short forms such as "2024-3-5". When this scan stops
    // early, the next one overwrites all three numbers.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &rest) == 3 && text.size() == 10) {
    } else if (std::sscanf(text.c_str(), "%2d/%2d/%4d%c", &d, &m, &y, &rest) == 3 && text.size() == 10) {
    } else {
        return "";
    }
    // The month range is checked before the conversion to days; the upper bound of the day is left
    // to the round trip below.
    if (m < 1 || m > 12 || d < 1 || y < 1900) return "";
    // A day past the end of its month comes back as another date: 30/02/2024 returns as 1 March,
    // so day and month differ and the text is refused.
    const CalendarDate back = CivilFromDays(DaysFromCivil(y, m, d));
    if (back.day != d || back.month != m) return "";
    char buf[16];
    // The %d scans skip blanks, so " 5/ 3/2024" also gets this far; the zero padding turns it into
    // "2024-03-05".
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

// --register goes before the address in the preferences. A bad address and a failed open both end
// as nullptr with the reason in error, so the caller tests only the pointer.
std::unique_ptr<Database> OpenRegister(const Args& args, const Preferences& prefs, std::string& error) {
    const std::string text = Option(args, "--register", prefs.RegisterDatabase);
    const AddressParse parsed = ParseRegisterAddress(text, DefaultRegisterPath(JENTRIX_PRODUCT_NAME));
    if (!parsed.address) {
        error = parsed.error;
        return nullptr;
    }
    try {
        return OpenQtDatabase(*parsed.address);
    } catch (const DatabaseError& e) {
        error = e.what();
        return nullptr;
    }
}

Json TableJson(const RegisterTable& table) {
    // Starts as an explicit array, so a table without rows prints as [] and not as null.
    Json rows = Json::array();
    for (const auto& row : table.rows) {
        Json o = Json::object();
        // Stops at the shorter of row and headings: a cell without a heading is dropped, and a
        // short row simply lacks the later keys.
        for (std::size_t c = 0; c < row.size() && c < table.headings.size(); ++c) {
            const auto& n = row[c].number;
            // A whole number becomes a JSON integer only if its text has no separator: 5 shown as
            // "5" gives 5, but 5 shown as "5.0" stays a double and prints as 5.0. Without a
            // number, an empty cell becomes null and other text stays a string.
            if (n && *n == static_cast<double>(static_cast<int64_t>(*n)) && row[c].text.find_first_of(".,") == std::string::npos)
                o[table.headings[c]] = static_cast<int64_t>(*n);
            else if (n) o[table.headings[c]] = *n;
            else if (row[c].text.empty()) o[table.headings[c]] = nullptr;
            else o[table.headings[c]] = row[c].text;
        }
        rows.push_back(std::move(o));
    }
    return rows;
}

// --out FILE.xlsx|FILE.csv writes the table as the spreadsheet export does; otherwise the text.
int PrintTable(const RegisterTable& table, bool json, const std::string& out, const AppState& state) {
    // A file name wins over --json: with both given, only the file is written and nothing goes to
    // standard output.
    if (!out.empty()) {
        try {
            PosixFileSystem files;
            WriteSpreadsheet(files, out, {RegisterSheet(table)}, UserCsvStyle(state));
        } catch (const std::exception& e) {
            return Fail("cannot write " + out + ": " + e.what());
        }
        return 0;
    }
    // The replace handler swaps invalid UTF-8 for the replacement character; the default handler
    // would throw in the middle of a listing.
    if (json) std::cout << TableJson(table).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
    else std::cout << RegisterTableText(table) << std::flush;
    return 0;
}

int Import(Database& db, const Args& args) {
    const Args files = Positionals(args, kValueOptions);
    // The first positional is the word "import" itself, so one file makes two; the range below
    // skips it for the same reason.
    if (files.size() < 2) return Fail("usage: jentrix-cli register import FILE... [--register URL] [--json]");
    const ImportSummary s =
        ImportDataFiles(db, CollectDataFiles(Args(files.begin() + 1, files.end())), CurrentUserName());
    if (HasFlag(args, "--json")) {
        Json failed = Json::array();
        for (const auto& f : s.failed) failed.push_back({{"file", f.path}, {"reason", f.reason}});
        Json out = {{"new", s.added},     {"updated", s.updated}, {"unchanged", s.unchanged},
                    {"files", s.files},   {"failed", failed}};
        // The "error" key exists only after a database error, apart from the files listed under
        // "failed".
        if (!s.databaseError.empty()) out["error"] = s.databaseError;
        std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
    } else {
        std::cout << ImportSummaryText(s) << "\n";
        for (const auto& f : s.failed) std::cout << f.path << ": " << f.reason << "\n";
        std::cout << std::flush;
    }
    // Goes to standard error in both modes, so the JSON on standard output stays parseable.
    if (!s.databaseError.empty()) std::cerr << "jentrix-cli: " << s.databaseError << std::endl;
    return s.ok() ? 0 : 2;
}

int Status(Database& db, const Args& args) {
    const int version = StoredSchemaVersion(db);
    int64_t measurements = 0, files = 0, employees = 0;
    std::string first, last;
    // Status runs without EnsureRegisterSchema, so the table is queried only when a schema version
    // is stored; otherwise the counts stay 0 and the days empty.
    if (version > 0) {
        // Aggregates without GROUP BY return exactly one row even from an empty table, so r[0]
        // exists. COUNT(DISTINCT ...) leaves out NULLs.
        const auto r = db.Query(
            "SELECT COUNT(*), COUNT(DISTINCT file_path), COUNT(DISTINCT employee), MIN(day), MAX(day) FROM "
            "register_measurements",
            {});
        measurements = DbInt(r[0][0]), files = DbInt(r[0][1]), employees = DbInt(r[0][2]);
        first = DbText(r[0][3]), last = DbText(r[0][4]);
    }
    if (HasFlag(args, "--json")) {
        std::cout << Json{{"register", db.Location()},
                          {"backend", db.Kind() == DbKind::Sqlite ? "sqlite" : "postgresql"},
                          {"schemaVersion", version},
                          {"programSchemaVersion", kRegisterSchemaVersion},
                          {"measurements", measurements},
                          {"files", files},
                          {"employees", employees},
                          {"firstDay", first},
                          {"lastDay", last}}
                         .dump(2)
                  << std::endl;
    } else {
        std::cout << "Register: " << db.Location() << "\n"
                  << "Schema version: " << version << " (this program: " << kRegisterSchemaVersion << ")\n"
                  << "Measurements: " << measurements << "\nFiles: " << files << "\nEmployees: " << employees
                  << "\n";
        if (!first.empty()) std::cout << "Days: " << DayText(first) << " to " << DayText(last) << "\n";
        std::cout << std::flush;
    }
    // Exit code 2 tells a script that the register has a newer schema than this program knows; an
    // older one still gives 0.
    return version > kRegisterSchemaVersion ? 2 : 0;
}
#endif

}  // namespace

// Checks the arguments first, then builds the Qt application, the session and the database in that
// order, and finally runs the subcommand. Usage errors in the subcommand or the date range
// therefore end before anything is opened.
int CmdRegister(const Args& args) {
    const char* usage = "usage: jentrix-cli register import|status|days|tools|exceedances|measurements|report ...";
    const Args pos = Positionals(args, kValueOptions);
    if (pos.empty()) return Fail(usage);
#ifndef JENTRIX_CLI_HAS_QT
    return Fail("this jentrix-cli was built without Qt SQL: the register is not available");
#else
    const std::string sub = pos[0];
    static const std::vector<std::string> known = {"import", "status", "days", "tools", "exceedances",
                                                   "measurements", "report"};
    if (std::find(known.begin(), known.end(), sub) == known.end()) return Fail(usage);

    RegisterFilter filter;
    // Each option is paired with the filter field it fills. An absent option leaves its field
    // empty, while an unreadable date stops the command and so cannot pass for a missing limit.
    for (const auto& [option, field] : {std::pair{"--from", &filter.from}, std::pair{"--to", &filter.to}}) {
        const std::string text = Option(args, option);
        if (text.empty()) continue;
        *field = IsoDay(text);
        if (field->empty()) return Fail(std::string("cannot read the date of ") + option + ": " + text);
    }
    filter.employee = Option(args, "--employee");
    filter.tool = Option(args, "--tool");

    // Qt keeps references to argc and argv, so they are declared before app and outlive it.
    int argc = 1;
    char name[] = "jentrix-cli";
    char* argv[] = {name, nullptr};
    // The SQL drivers are plugins that need an application; the report's fonts and chart need a
    // window system, offscreen when there is no display.
    std::unique_ptr<QCoreApplication> app;
    if (sub == "report") {
        // Must come before the QApplication is constructed, which is when Qt picks its platform
        // plugin. A platform or display already set in the environment is left alone.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    CliSession session;
    std::string error;
    // Declared after app, so the database is destroyed first, while the application its driver
    // depends on still exists.
    auto db = OpenRegister(args, session.state.prefs, error);
    if (!db) return Fail(error);
    try {
        // Comes before EnsureRegisterSchema so that the version shown is the one found in the
        // register.
        if (sub == "status") return Status(*db, args);
        if (sub == "import") return Import(*db, args);
        const SchemaResult schema = EnsureRegisterSchema(*db);
        if (!schema.ok) return Fail(schema.message);
        const FigureRules rules{session.state.ExposureLimits, session.state.prefs.WBV_ExpPoints != 0};
        const NumberFormat format{session.state.edition.DecimalSeparator, session.state.edition.ThousandsSeparator,
                                  false};
        const bool json = HasFlag(args, "--json");
        const std::string out = Option(args, "--out");
        if (sub == "measurements" || sub == "report") {
            if (Option(args, "--employee").empty())
                return Fail("usage: jentrix-cli register " + sub + " --employee E " +
                            (sub == "report" ? "--out FILE.pdf" : "--date D"));
            filter.exactEmployee = true;
            // An empty --employee was refused above, so kNoEmployee is how the command line asks
            // for an empty name; exactEmployee is already set when the name is cleared.
            if (filter.employee == kNoEmployee) filter.employee.clear();
        }
        if (sub == "measurements") {
            const std::string day = IsoDay(Option(args, "--date"));
            if (day.empty()) return Fail("usage: jentrix-cli register measurements --employee E --date D");
            // One day serves as both ends of the range, replacing whatever --from and --to gave.
            filter.from = filter.to = day;
            return PrintTable(MeasurementsTable(LoadMeasurements(*db, filter), rules, format), json, out, session.state);
        }
        if (sub == "report") {
            if (out.empty()) return Fail("usage: jentrix-cli register report --employee E --out FILE.pdf");
            auto records = LoadMeasurements(*db, filter);
            // Ends before the printer is created. The message takes the name from the option
            // because filter.employee may have been cleared.
            if (records.empty()) return Fail("no measurements of " + Option(args, "--employee") + " in the range");
            QtPrinter printer(QString::fromStdString(out));
            return PrintWorkerReport(session.state, session.prompts, printer, filter, records, rules) ? 0 : 2;
        }
        if (sub == "tools")
            return PrintTable(ToolsTable(LoadToolFigures(*db, filter, rules), format), json, out,
                              session.state);
        // Only "days" and "exceedances" are left here; both start from the same worker days, and
        // the second reduces them through Exceedances.
        const auto days = LoadWorkerDays(*db, filter, rules);
        return PrintTable(sub == "days" ? WorkerDaysTable(days, format) : ExceedancesTable(Exceedances(days)), json,
                          out, session.state);
    } catch (const DatabaseError& e) {
        // Catches database errors from every subcommand; db lives outside the try block, so its
        // location can still be named.
        return Fail("the register " + db->Location() + ": " + e.what());
    }
#endif
}

}  // namespace jx::cli
