// The --help text of every command: its arguments and what it prints.
#include <map>

#include "cli/cli_commands.h"

namespace jx::cli {

// Looks the command up by its exact, case-sensitive name and returns a pointer to a string
// literal, which stays valid for the whole run and must not be freed. "" is a name like the others
// and gives the summary of the program. The command list in that summary is plain text, not built
// from the map, so a new command needs both its own entry and a line there. "--version" stands in
// the summary but has no entry, so asking for its help gives nullptr.
const char* CommandHelp(const std::string& command) {
    // Built on the first call and reused afterwards; of two entries with the same key only one
    // would be kept. The HELP delimiter is needed because the texts contain a closing bracket
    // followed by a quote, as in "Ai(8)", which would end a plain raw string. Line breaks and
    // indentation are printed as they stand, so the texts must not be re-indented with the code.
    // They begin right after the bracket and end in a line feed, so the printer need not add one.
    // Some contain "%", as in "Downloaded n%", so they must be printed as data, not as a printf
    // format.
    static const std::map<std::string, const char*> texts = {
        {"", R"HELP(usage: jentrix-cli COMMAND [ARGUMENTS]

Commands:
  --version   the product name and version
  strings     one text of the string table
  list        the folders and groups of a data file
  show        the clipboard text of one tab of a group's measurement view, or of a location table
  report      the printed report of one tab, location or octave snapshot, as a PDF file
  export      one tab, location, snapshot, folder or the whole file as a spreadsheet (.xlsx, .csv)
  convert     rewrites a data file, regrouped or in another layout
  restore     puts back a data file whose save was cut short
  download    downloads a meter's logs into a data file
  firmware    checks for and installs newer firmware in a meter
  register    the vibration register: import surveys, worker days, tools, exceedances, reports

jentrix-cli COMMAND --help explains a command's arguments and output.
Exit status: 0 done, 1 the command ran but failed (a download) or found nothing to do (firmware),
2 bad arguments, an unusable file or a failed firmware update.
)HELP"},
        {"register", R"HELP(usage: jentrix-cli register SUBCOMMAND [--register URL] [OPTIONS]

The vibration register: every survey's measurements in one database, by default the SQLite file
$XDG_DATA_HOME/<product>/register.sqlite; --register (or the setting "RegisterDatabase") names another
file or a PostgreSQL server, postgresql://user@host:port/dbname?sslmode=MODE. The password comes
from ~/.pgpass or PGPASSWORD; an address holding one is refused.

  import FILE|FOLDER...   adds data files (folders recurse to *.cd3, *.cd5, *.cd8); prints
                          "n new, m updated, k unchanged, f files failed" and each failed file with
                          its reason; exit 2 when a file or the database failed (the rest is imported)
  status                  where the register is, its schema version, counts
  days                    one line per employee and day: points, A(8), VDV, grade
  tools                   one line per tool and type: records, mean, std dev, maximum, points/hour,
                          time to the action and limit values at the mean
  exceedances             employees with days at or over the action or limit value
  measurements --employee E --date D   the measurements of one worker's day
  report --employee E --out FILE.pdf   a worker's exposure record: daily table, chart, measurements

  --from DATE --to DATE   the days (dd/mm/yyyy or yyyy-mm-dd), both included; default every day
  --employee TEXT         employees whose name holds TEXT (exactly E for measurements and report;
                          "(no employee)" for records without one)
  --tool TEXT             tools whose name holds TEXT
  --json                  the same rows as named fields
  --out FILE.xlsx|.csv    days, tools, exceedances and measurements written as a spreadsheet
Figures use the limits and the "WBV_ExpPoints" setting of the user's settings, as the Calculator does.
)HELP"},
        {"strings", R"HELP(usage: jentrix-cli strings ID [--edition NAME]

Prints the text of string ID of the string table, as the program shows it, on one line.
  ID              the string's number (for example 1008)
  --edition NAME  the edition whose texts to use (Ravelle, Ostrik, Brunmoor, Tellwin, Marrick,
                  Corvale, Pendrake); default: the edition this program was built as
)HELP"},
        {"list", R"HELP(usage: jentrix-cli list FILE [--json]

Lists the folders of a .cd5, .cd3 or .cd8 data file and the groups of each folder, one line each,
with tab-separated columns:
  1 folder     the folder's position in the file, from 1
  2 group      the group's position in its folder, from 1; 0 on the folder's own line
  3 name       the folder's or the group's name
  4 type       the group's measurement type: 1 hand-arm, 2 whole body, 3 single axis, 4 custom,
               5 VDV; empty on a folder line
  5 records    the number of measurements in the group, or in the whole folder on its line
Tabs and line breaks inside names are written as spaces.

  --json       prints the same as one JSON object instead:
               {"file": FILE, "folders": [{"folder": 1, "name": "...", "records": 8,
                 "groups": [{"group": 1, "name": "...", "type": 1, "typeName": "Hand-Arm Vibration",
                             "records": 3}, ...]}, ...]}
)HELP"},
        {"show", R"HELP(usage: jentrix-cli show FILE --folder F (--group G [--tab 0|1|2|3|6] [--record R] | --location L |
                        --octave O [--compare O2]) [--json]

Prints exactly what the copy of one tab of a group's measurement view, or of a location table,
puts on the clipboard, with the Clipboard column lists of the settings. Lines end in CR LF; numbers
use the separators of the user's locale. For the Calculator (tab 0, default) and the VDV Calculator
(tab 1):
  line 1       the group's name
  line 2       the column headings, each followed by a tab
  line 3       empty
  then         one line per measurement, its cells separated by tabs
  last         when any total is positive: the totals (total Ai(8), shift VDV and exposure
               points) under their columns, each cell followed by a tab, without a line break
Tab 2 is the Cumulative Data grid of record R, tab 3 its history ("Time" and the axes, one line per
sample from the second), tab 6 its Alarms grid (grade colours as "OK", "Alert", "Warning",
"Danger"). A location table is its name, the headings, an empty line and one line per reading.
  --folder F    the folder's position in the file, from 1 (see list)
  --group G     the group's position in the folder, from 1 (see list)
  --tab N       0 Calculator, 1 VDV Calculator, 2 Cumulative Data, 3 History (Table), 6 Alarms
  --record R    the record of tabs 2, 3 and 6, from 1 (default 1)
  --location L  the location's position in the folder, from 1, instead of a group
  --octave O    the chart copy of octave snapshot O (its band levels and footnote); --compare O2
                that of its comparison with snapshot O2
  --json        tabs 0 and 1 only: prints the same as one JSON object instead:
                {"file": FILE, "folder": F, "group": G, "tab": 0, "groupName": "...",
                 "columns": ["No", ...], "records": [{"No": "1", ...}, ...],
                 "totals": {"Ai(8)": "...", ...} or null}
                "totals" holds only the columns that have a total.
A cell that cannot be shown is empty, with its message on standard error.
)HELP"},
        {"export", R"HELP(usage: jentrix-cli export FILE --out OUT.xlsx|OUT.csv
                          [--folder F [--group G [--tab 0|1|2|3|6] [--record R]] | --location L |
                           --octave O [--compare O2]] [--csv-locale]

Writes what show prints (or the snapshot the octave view shows) as a spreadsheet; the format
follows the extension of OUT. The file is written whole beside OUT and then takes its name: a
failure leaves an earlier OUT as it was.
  no selector   the whole file: one sheet per group (its Calculator rows and totals), per location
                and per snapshot of every folder (.xlsx only)
  --folder F    with nothing more: that folder alone, as the whole file is (.xlsx only)
  --group G     tab --tab of group G (default 0), as show chooses it; --record R for tabs 2, 3, 6.
                Tab 3 holds the whole history, on further sheets beyond 1,048,575 samples
  --location L  the location table of folder F (default 1)
  --octave O    snapshot O of folder F (default 1); --compare O2 compares it with snapshot O2
  --csv-locale  .csv with "," decimals and ";" between cells (default "." and ",")
In an .xlsx file numbers are numbers with the shown decimals as their format, dates show
dd/mm/yy, times and durations are time values, units stand in the headings ("X (m/s²)"), the
heading row is bold and frozen and the points cells have their screen colours. A shown text that is
no number (">24 hrs") stays text. A .csv file is UTF-8 with RFC 4180 quoting, one heading row and
ISO dates (2025-03-14).
Exit status 2 with the reason on standard error: an extension that is neither .xlsx nor .csv,
a folder, group, record, location or snapshot the file does not have, or a file that cannot be
written.
)HELP"},
        {"report", R"HELP(usage: jentrix-cli report FILE --folder F (--group G [--tab N] [--record R] | --location L [--chart] |
                          --octave O [--compare O2]) --out OUT.pdf

Writes the report File > Print prints of that tab (as show chooses it), location table or chart,
octave snapshot or comparison, as an A4 landscape PDF file, with the Print column lists, company and
logo of the settings. Prints nothing when it succeeds. Charts are printed flat, whatever Use3D says.
  --folder F     the F-th folder of the file, counted from 1
  --group G      the G-th group of the folder, counted from 1
  --tab N        the tab of the measurement view, 0 to 6 (default 0); a tab the group does not show
                 is refused
  --record R     the R-th record of the group as the selected one (default 1)
  --location L   the L-th location of the folder, counted from 1: its table
  --chart        the location chart instead of the location table
  --octave O     the O-th octave snapshot of the folder, counted from 1
  --compare O2   compared with the folder's O2-th snapshot (as Compare with Snapshot: O2 is the one
                 chosen first)
  --out OUT.pdf  the PDF file; it is written beside its name and renamed when complete, so a
                 failure leaves an earlier file as it was
)HELP"},
        {"convert", R"HELP(usage: jentrix-cli convert IN OUT [--group-by Date|Location|Tool|Record|Employee]

Reads the data file IN and writes all its folders to OUT, in the layout OUT's name ends in
(.cd5 or .cd3 for linear data, .cd8 for A(8) data). Prints nothing when it succeeds.
  --group-by G  regroups every folder by that field first; otherwise each keeps its grouping
)HELP"},
        {"restore", R"HELP(usage: jentrix-cli restore FILE [--force]

A file that has other names (hard links), or lies in a folder that takes no new file, is saved by
overwriting it; its earlier bytes are kept first in FILE.~backup (or, where the folder takes no new
file, in the user's data folder, $XDG_DATA_HOME/jentrix or ~/.local/share/jentrix) until the new ones
are on the disk. A save cut short (the program killed, the power gone) leaves that backup, and the
commands that read FILE say so. restore writes the backup's bytes back into FILE and removes it.
  --force   restore even though FILE reads as a complete data file
)HELP"},
        {"download", R"HELP(usage: jentrix-cli download --port DEVICE --out FILE [--group-by G] [--no-combine] [--logs 1,3,...]

Identifies the meter on the serial device, downloads its logs into one new folder and saves it.
Prints one line on standard error: how many logs in how many groups were saved to FILE.
  --port DEVICE   the serial device, for example /dev/ttyUSB0
  --out FILE      the data file to write: .cd8 for an A(8) meter, .cd5 or .cd3 for a linear one
  --group-by G    Date (default), Employee, Location, Tool or Record
  --no-combine    one group per log instead of combining logs into groups
  --logs LIST     only these logs, numbered from 1 as the meter lists them; default: all
)HELP"},
        {"firmware", R"HELP(usage: jentrix-cli firmware --port DEVICE [--check] [--server URL] [--ca FILE]

Identifies the meter on the serial device, reads the firmware version list from the server and
prints the outcome of the check on one line. Without --check a newer firmware is then downloaded and
written to the meter, with "Downloaded n%" and "Flashed n%" lines as it goes, and the closing line.
Failures go to standard error. Exit status: 0 checked or flashed, 1 nothing newer, 2 a failure.
  --port DEVICE  the serial device, for example /dev/ttyUSB0
  --check        only check; change nothing in the meter
  --server URL   the https server of the version list; default: "FirmwareServer" of the settings
  --ca FILE      a PEM file of authorities to trust besides the system's; default:
                 "FirmwareCaCertificates" of the settings
)HELP"},
    };
    // The texts repeat facts that live in other code, and nothing checks that they agree. The exit
    // statuses stand in the summary and again under register, export and firmware; the edition
    // names under strings follow the Edition values; the tab numbers 0, 1, 2, 3 and 6 are listed
    // under both show and export, while report takes 0 to 6. A change to one of these has to be
    // carried into each text that mentions it.
    const auto it = texts.find(command);
    // A miss gives nullptr rather than an empty text, so that a mistyped command can be told from
    // one with help: "List" or "lst" gives nullptr, "list" its text. The caller must test for it
    // before printing, since streaming a null char pointer is undefined. The end iterator has to
    // be ruled out before it->second is read.
    return it == texts.end() ? nullptr : it->second;
}

// Tells whether help was asked for anywhere on the command line, not only in first place:
// {"a.cd5", "--json", "-h"} gives true at the third argument. It does not look at what the other
// arguments mean, so a request for help is recognised even when required options such as --out are
// absent. It prints nothing itself; the text comes from CommandHelp.
bool WantsHelp(const Args& args) {
    // Whole arguments are compared, so "--help=show", "-H" and "-help" do not count. Option values
    // are not set apart from options either: in "--employee -h" the second word is taken as a
    // request for help, although it stands where the name would be.
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") return true;
    // An empty argument list ends here as well, so a command started without arguments is not
    // treated as a request for help.
    return false;
}

}  // namespace jx::cli
