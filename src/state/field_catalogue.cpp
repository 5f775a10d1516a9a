/*
 * Holds the fixed table of measurement fields and the rules for choosing columns from it.
 * BuildFieldCatalogue turns each mode's field names into a numbered catalogue and gives every
 * destination the same default column list. A list holds field numbers counted from 1: positive
 * ones are shown, negative ones are hidden, and 0 fills the unused slots. Shown numbers always
 * precede hidden ones in the lists written here, and Columns depends on that. StoredText and
 * LoadStoredText carry a list to and from comma-separated text, so the build has to run before a
 * stored text replaces its defaults.
 */
#include "state/field_catalogue.h"

#include <charconv>
#include <map>

#include "model/text_trim.h"

namespace jx {
namespace {

// What a field has regardless of mode: its column width on screen, and the heading and width
// factor that PrintHeading returns.
struct FieldProps {
    int width;
    const char* printHeading;
    double factor;
};

// Built on first use and then shared. The key is the field name without its star, exactly as
// ModeFields spells it.
const std::map<std::string, FieldProps>& Props() {
    static const std::map<std::string, FieldProps> props = {
        {"No", {500, "No", 1.0}},
        {"Time", {550, "Time", 1.3}},
        {"Date", {800, "Date", 1.5}},
        {"Duration", {1100, "Duration", 1.6}},
        {"Note", {2400, "Note", 6.0}},
        {"X", {900, "X", 1.1}},
        {"Y", {900, "Y", 1.1}},
        {"Z", {900, "Z", 1.1}},
        {"X (vdv)", {900, "X", 1.1}},
        {"Y (vdv)", {900, "Y", 1.1}},
        {"Z (vdv)", {900, "Z", 1.1}},
        {"OL", {500, "OL", 1.1}},
        {"Vector Sum", {1000, "VS", 1.1}},
        {"Dominant", {1000, "DA", 1.1}},
        {"Max Dur(AV)(rms)", {1400, "MaxD(A)", 1.6}},
        {"Max Dur(LV)(rms)", {1400, "MaxL(A)", 1.6}},
        {"Max Dur(AV)(vdv)", {1400, "MaxD(A)", 1.6}},
        {"Max Dur(LV)(vdv)", {1400, "MaxD(L)", 1.6}},
        {"Exp", {500, "Exp", 1.9}},
        {"Ai(8)", {1000, "Ai(8)", 1.6}},
        {"Shift VDV", {1500, "S vdv", 1.6}},
        {"Inc", {500, "Inc", 1.0}},
        {"Points [15m]", {1000, "Pts 15m", 1.6}},
        {"Points [30m]", {1000, "Points [30m]", 1.9}},
        {"Points [1h]", {1000, "Pts 1h", 1.6}},
        {"Points [8h]", {1000, "Points [8h]", 1.9}},
        {"Exposure Points", {1500, "Exp Pts", 1.6}},
        {"Employee", {2400, "Employee", 3.1}},
        {"Location", {2400, "Location", 3.1}},
        {"Record", {800, "Record", 1.9}},
        {"Tool", {3000, "Tool", 3.1}},
        {"Serial No.", {1200, "Serial #", 1.6}},
        {"Instrument", {1200, "Instrument", 2.8}},
        {"Version", {1200, "Version #", 2.1}},
        {"Fac Cal Due", {1200, "Calibration Due", 2.8}},
        {"Units", {1200, "Units", 1.6}},
        {"Mode", {2400, "Mode", 3.5}},
        {"Integration", {1200, "Integration", 2.8}},
        {"Range", {1700, "Range", 3.1}},
        {"Sensitivity", {1200, "Sensitivity", 2.8}},
    };
    return props;
}

// A leading "*" marks a field not shown by default.
const std::vector<std::string>& ModeFields(int mode) {
    // Fields that every mode offers but hides at first.
    static const std::vector<std::string> tail = {"*Employee", "*Location", "*Record", "*Tool", "*Serial No.",
                                                  "*Instrument", "*Version", "*Fac Cal Due", "*Units", "*Mode",
                                                  "*Integration", "*Range", "*Sensitivity"};
    // Joins a mode's own fields, the common tail and any extra fields. Order matters, because the
    // position in the result becomes the field's number.
    auto with_tail = [&](std::vector<std::string> head, std::vector<std::string> after = {}) {
        head.insert(head.end(), tail.begin(), tail.end());
        head.insert(head.end(), after.begin(), after.end());
        return head;
    };
    // Index 0 is an empty placeholder so that modes 1 to 5 index directly. Inserting or moving a
    // name renumbers the fields after it, and column texts stored earlier would then point at
    // other fields.
    static const std::array<std::vector<std::string>, 6> modes = {
        std::vector<std::string>{},
        with_tail({"No", "Time", "Date", "Duration", "Note", "X", "Y", "Z", "OL", "Vector Sum", "Max Dur(AV)(rms)",
                   "Max Dur(LV)(rms)", "Exp", "Ai(8)", "Inc", "*Points [15m]", "*Points [1h]", "*Dominant",
                   "Exposure Points"}),
        with_tail({"No", "Time", "Date", "Duration", "Note", "X", "Y", "Z", "OL", "Max Dur(AV)(rms)",
                   "Max Dur(LV)(rms)", "Exp", "Ai(8)", "Inc", "*Points [15m]", "*Points [1h]", "Dominant",
                   "Exposure Points"}),
        with_tail({"No", "Time", "Date", "Duration", "Note", "X", "OL", "Inc"}),
        with_tail({"No", "Time", "Date", "Duration", "Note", "X", "Y", "Z", "OL", "Vector Sum", "Max Dur(AV)(rms)",
                   "Max Dur(LV)(rms)", "Exp", "Ai(8)", "Inc", "Dominant", "Exposure Points"},
                  {"*Points [15m]", "*Points [30m]", "*Points [1h]", "*Points [8h]"}),
        with_tail({"No", "Time", "Date", "Duration", "Note", "X (vdv)", "Y (vdv)", "Z (vdv)", "OL",
                   "Max Dur(AV)(vdv)", "Max Dur(LV)(vdv)", "Exp", "Shift VDV", "Inc", "Dominant"}),
    };
    // at() throws for a mode outside 0..5 instead of reading past the array.
    return modes.at(static_cast<std::size_t>(mode));
}

// FieldName returns a reference, so its "no such field" answer needs an object that outlives the
// call.
const std::string kEmpty;

}  // namespace

// An unknown mode or number gives an empty name, so a hidden (negative) number has to be negated
// before it is looked up.
const std::string& FieldCatalogue::FieldName(int mode, int number) const {
    if (mode < 1 || mode > 5 || number < 1 || number > Size(mode)) return kEmpty;
    return Fields(mode)[static_cast<std::size_t>(number - 1)].name;
}

// The reverse of FieldName, matching the exact spelling; 0 means not found, which is never a valid
// number.
int FieldCatalogue::FieldNumber(int mode, const std::string& name) const {
    if (mode < 1 || mode > 5) return 0;
    const auto& f = Fields(mode);
    for (std::size_t i = 0; i < f.size(); ++i)
        if (f[i].name == name) return static_cast<int>(i + 1);
    return 0;
}

// Stops at the first hidden or unused slot: 1, 2, 5, -3, 0 gives 1, 2, 5.
std::vector<int> ColumnListTable::Columns(int mode, int destination) const {
    std::vector<int> out;
    for (int16_t v : At(mode, destination)) {
        if (v <= 0) break;
        out.push_back(v);
    }
    return out;
}

// Keeps the hidden numbers with their minus sign and skips the unused slots: 1, 2, -3, 0 becomes
// "1,2,-3".
std::string ColumnListTable::StoredText(int mode, int destination) const {
    std::string s;
    for (int16_t v : At(mode, destination)) {
        if (v == 0) continue;
        if (!s.empty()) s += ",";
        s += std::to_string(v);
    }
    return s;
}

// Replaces a list with the valid numbers of the text. With 21 fields, "3,-2,99,x,5" keeps 3, -2
// and 5 and is stored as 3, 5, -2. Repeated numbers are kept.
void ColumnListTable::LoadStoredText(int mode, int destination, const std::string& text, int catalogueSize) {
    // An empty text leaves the present list, such as the defaults, untouched; a text with no valid
    // number clears it.
    if (text.empty()) return;
    std::vector<int> numbers;
    std::size_t start = 0;
    // start may equal the size, as after a trailing comma; that gives an empty item, which is
    // skipped.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string item = Trim(std::string_view(text).substr(start, comma - start));
        int v = 0;
        const auto r = std::from_chars(item.data(), item.data() + item.size(), v);
        // The whole item must be a number, so "5a" is dropped rather than read as 5.
        if (!item.empty() && r.ec == std::errc{} && r.ptr == item.data() + item.size() && v != 0 &&
            (v > 0 ? v : -v) <= catalogueSize)
            numbers.push_back(v);
        start = comma + 1;
    }
    List& list = At(mode, destination);
    list.fill(0);
    std::size_t pos = 0;
    // The first pass places the shown numbers and the second the hidden ones, each in the text's
    // order. Numbers beyond the list's capacity are dropped.
    for (int pass = 0; pass < 2; ++pass)
        for (int v : numbers)
            if ((pass == 0) == (v > 0) && pos < list.size()) list[pos++] = static_cast<int16_t>(v);
}

// The empty word at index 0 lets the mode index the table directly; a mode outside 1..5 gives "".
const char* ColumnModeWord(int mode) {
    static const char* words[] = {"", "HARM", "WBV", "SingleAxis", "Custom", "VDV"};
    return (mode >= 1 && mode <= 5) ? words[mode] : "";
}

// Unlike modes, destinations count from 0.
const char* DestinationWord(int destination) {
    static const char* words[] = {"Screen", "Clipboard", "Print"};
    return (destination >= 0 && destination <= 2) ? words[destination] : "";
}

// Clears what it fills, so it can run again without doubling fields, but that also discards any
// column choices loaded before.
void BuildFieldCatalogue(FieldCatalogue& catalogue, ColumnListTable& lists) {
    for (int mode = 1; mode <= 5; ++mode) {
        auto& fields = catalogue.Fields(mode);
        fields.clear();
        std::vector<int16_t> defaults;
        std::vector<int16_t> hidden;
        for (const auto& entry : ModeFields(mode)) {
            const bool shown = entry[0] != '*';
            const std::string name = shown ? entry : entry.substr(1);
            // at() throws if a name in ModeFields has no entry in Props, so a new field must be
            // added to both.
            fields.push_back({name, Props().at(name).width, '^'});
            // Taken after the push, so the first field gets number 1.
            const auto n = static_cast<int16_t>(fields.size());
            (shown ? defaults : hidden).push_back(shown ? n : static_cast<int16_t>(-n));
        }
        // In mode 1 "Exposure Points" is field 19, after three starred ones, so the list begins 1
        // to 15, 19, -16, -17, -18, -20.
        defaults.insert(defaults.end(), hidden.begin(), hidden.end());
        for (int dest = 0; dest < 3; ++dest) {
            auto& list = lists.At(mode, dest);
            list.fill(0);
            // A list needs a slot for each field of its mode; mode 4 is the longest with 17 + 13 +
            // 4 = 34.
            for (std::size_t i = 0; i < defaults.size(); ++i) list[i] = defaults[i];
        }
    }
}

PrintHeadingInfo PrintHeading(const std::string& fieldName) {
    // This heading is not in the table; it prints as "Exp" but with a smaller factor than the 1.9
    // of the plain "Exp" field.
    if (fieldName == "Exp (h:m)") return {1.6, "Exp"};
    const auto it = Props().find(fieldName);
    // An unknown field prints under its own name with a factor of 1.9.
    if (it == Props().end()) return {1.9, fieldName};
    return {it->second.factor, it->second.printHeading};
}

}  // namespace jx
