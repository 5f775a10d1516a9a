/*
 * Recognises what a shown text means and gives it a typed cell. The tries run in a fixed order:
 * number, date, time, and what none of them accepts stays text. Each parser must match the whole
 * text, so a partly numeric entry is not cut down to its number. The shown text is kept beside the
 * value in every case.
 */
#include "export/sheet_table.h"

#include <cctype>
#include <charconv>
#include <utility>

#include "model/date_time.h"

namespace jx {
namespace {

// An empty range counts as no digits, which is how ":05" fails for want of hours.
bool AllDigits(const std::string& s, std::size_t from, std::size_t to) {
    if (from >= to) return false;
    for (std::size_t i = from; i < to; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// Callers check the range with AllDigits first; from_chars reports a failure only in its result,
// which is not looked at here.
int Int(const std::string& s, std::size_t from, std::size_t to) {
    int v = 0;
    std::from_chars(s.data() + from, s.data() + to, v);
    return v;
}

// "12/03/25": the meter's two-digit years, read as the records read them.
std::optional<double> DateSerial(const std::string& t) {
    if (t.size() != 8 || t[2] != '/' || t[5] != '/' || !AllDigits(t, 0, 2) || !AllDigits(t, 3, 5) || !AllDigits(t, 6, 8))
        return std::nullopt;
    MeterDate d;
    d.Day = static_cast<decltype(d.Day)>(Int(t, 0, 2));
    d.Month = static_cast<decltype(d.Month)>(Int(t, 3, 5));
    d.Year = static_cast<decltype(d.Year)>(Int(t, 6, 8));
    if (d.Month < 1 || d.Month > 12 || d.Day < 1 || d.Day > 31) return std::nullopt;
    const CalendarDate c = d.ToDate();
    if (c.day != d.Day) return std::nullopt;  // 31/02 is no date
    // Serials count from 30 December 1899 as day 0, the same base the csv writer adds back.
    return static_cast<double>(DaysFromCivil(c.year, c.month, c.day) - DaysFromCivil(1899, 12, 30));
}

// "8:05", "08:05:30", "26:10" (a duration may pass a day).
std::optional<long> Seconds(const std::string& t, bool& withSeconds) {
    const std::size_t c1 = t.find(':');
    // Hours may have one to four digits, which also bounds the sum below.
    if (c1 == std::string::npos || !AllDigits(t, 0, c1) || c1 > 4) return std::nullopt;
    const std::size_t c2 = t.find(':', c1 + 1);
    const std::size_t minutesEnd = c2 == std::string::npos ? t.size() : c2;
    // The distance of 3 is the colon and exactly two minute digits, so "8:5" is refused.
    if (minutesEnd - c1 != 3 || !AllDigits(t, c1 + 1, minutesEnd)) return std::nullopt;
    // "26:10" gives 26 * 3600 + 10 * 60 = 94200.
    long s = Int(t, 0, c1) * 3600L + Int(t, c1 + 1, minutesEnd) * 60L;
    if (Int(t, c1 + 1, minutesEnd) > 59) return std::nullopt;
    withSeconds = c2 != std::string::npos;
    if (withSeconds) {
        if (t.size() - c2 != 3 || !AllDigits(t, c2 + 1, t.size()) || Int(t, c2 + 1, t.size()) > 59) return std::nullopt;
        s += Int(t, c2 + 1, t.size());
    }
    return s;
}

// "-1,234.50" in the shown notation.
bool ParseNumber(const std::string& t, const ShownNotation& n, ExportCell& cell) {
    // The number as from_chars reads it: no thousands separators and "." for the decimals.
    // "-1,234.50" becomes "-1234.50", with two decimals and grouping noted.
    std::string plain;
    std::size_t i = 0;
    if (i < t.size() && t[i] == '-') plain += t[i++];
    const std::size_t intStart = i;
    // Digits since the last thousands separator. It stops counting at the decimal separator, so it
    // then still holds the length of the last whole-number group.
    std::size_t digitsInGroup = 0;
    bool grouped = false, sawDecimal = false;
    int decimals = 0;
    while (i < t.size()) {
        if (std::isdigit(static_cast<unsigned char>(t[i]))) {
            plain += t[i++];
            if (sawDecimal) ++decimals;
            else ++digitsInGroup;
        } else if (!sawDecimal && !n.thousands.empty() && t.compare(i, n.thousands.size(), n.thousands) == 0) {
            // A separator between groups of three only.
            if (digitsInGroup == 0 || (grouped && digitsInGroup != 3) || (!grouped && digitsInGroup > 3)) return false;
            grouped = true;
            digitsInGroup = 0;
            i += n.thousands.size();
        } else if (!sawDecimal && t.compare(i, n.decimal.size(), n.decimal) == 0) {
            // "1,23.5" fails here, since its last group has two digits.
            if (digitsInGroup == 0 || (grouped && digitsInGroup != 3)) return false;
            sawDecimal = true;
            plain += '.';
            i += n.decimal.size();
        } else {
            return false;
        }
    }
    // "5." is refused: a decimal separator needs a digit after it.
    if (sawDecimal && decimals == 0) return false;
    // Without decimals the last group is still unchecked; this refuses "1,23" and a lone "-".
    if (!sawDecimal && (digitsInGroup == 0 || (grouped && digitsInGroup != 3))) return false;
    // "007" is a name, not seven.
    if (t.size() > intStart + 1 && t[intStart] == '0' && std::isdigit(static_cast<unsigned char>(t[intStart + 1])))
        return false;
    double v = 0;
    const auto r = std::from_chars(plain.data(), plain.data() + plain.size(), v);
    if (r.ec != std::errc{} || r.ptr != plain.data() + plain.size()) return false;
    // The cell is changed only after all checks, so a refused text leaves it as it was for the
    // date and time tries.
    cell.kind = ExportCell::Kind::Number;
    cell.value = v;
    cell.decimals = decimals;
    cell.grouped = grouped;
    return true;
}

}  // namespace

SheetTable TableOfRows(std::string name, std::vector<std::string> headings, std::vector<ExportRow> rows) {
    SheetTable table;
    table.name = std::move(name);
    table.headings = std::move(headings);
    // The count is taken before the rows are moved away below.
    table.rowCount = rows.size();
    // std::function copies what its lambda captures; the shared pointer lets copies of the table
    // use one set of rows.
    auto shared = std::make_shared<const std::vector<ExportRow>>(std::move(rows));
    table.row = [shared](std::size_t i, ExportRow& out) { out = (*shared)[i]; };
    return table;
}

ExportCell CellFromText(const std::string& text, const ShownNotation& notation, bool duration) {
    ExportCell cell;
    cell.text = text;
    // The kind stays Empty, so an empty text is not a Text cell.
    if (text.empty()) return cell;
    if (ParseNumber(text, notation, cell)) return cell;
    if (const auto serial = DateSerial(text)) {
        cell.kind = ExportCell::Kind::Date;
        cell.value = *serial;
        return cell;
    }
    bool withSeconds = false;
    // Without `duration`, "26:10" is 94200 seconds, past the 86400 of a day, and stays text; with
    // it, it becomes a Duration.
    if (const auto s = Seconds(text, withSeconds); s && (duration || *s < 86400)) {
        cell.kind = duration ? ExportCell::Kind::Duration : ExportCell::Kind::TimeOfDay;
        cell.value = static_cast<double>(*s);
        cell.seconds = withSeconds;
        return cell;
    }
    cell.kind = ExportCell::Kind::Text;
    return cell;
}

}  // namespace jx
