/*
 * Turns the register's figures and measurements into tables of cells, and such tables into a
 * spreadsheet sheet or clipboard text. The builders share the small cell makers at the top: a
 * missing figure becomes an empty text without a number, a present one keeps its full value beside
 * the shown text. RegisterSheet picks a cell's type from that number or from the form of the text,
 * while RegisterTableText uses the text alone. Cells follow the order of the headings, so both
 * must be changed together.
 */
#include "register/register_tables.h"

#include "analysis/exposure_calculations.h"
#include <cstdio>
#include <stdexcept>

#include "model/codes.h"

namespace jx {
namespace {

RegisterCell Text(std::string s) { return RegisterCell{std::move(s), std::nullopt, std::nullopt}; }

RegisterCell Figure(const NumberFormat& f, const std::optional<double>& v) {
    if (!v) return Text("");
    return RegisterCell{TwoDecimalText(f, *v), *v, std::nullopt};
}

RegisterCell Whole(const std::optional<int32_t>& v) {
    if (!v) return Text("");
    return RegisterCell{std::to_string(*v), static_cast<double>(*v), std::nullopt};
}

RegisterCell Points(const std::optional<int32_t>& v, bool handArm) {
    RegisterCell c = Whole(v);
    if (v) c.colour = PointsColour(*v, handArm);
    return c;
}

std::string TypeName(int64_t type) {
    return type == kTypeHAV ? "Hand-arm" : type == kTypeWBV ? "Whole-body" : "Type " + std::to_string(type);
}

}  // namespace

// Checks the length alone: ten characters are cut into year, month and day and turned round, while
// another length, an empty day included, comes back unchanged.
std::string DayText(const std::string& day) {
    if (day.size() != 10) return day;
    return day.substr(8, 2) + "/" + day.substr(5, 2) + "/" + day.substr(0, 4);
}

RegisterTable WorkerDaysTable(const std::vector<WorkerDay>& days, const NumberFormat& format) {
    RegisterTable t{"Worker days",
                    {"Employee", "Date", "Records", "HAV Points", "HAV A(8)", "WBV Points", "WBV A(8)", "VDV",
                     "Grade", "Not Rated"},
                    {}};
    for (const auto& d : days) {
        RegisterCell grade = Text(d.level == ExposureLevel::Limit    ? "Limit"
                                  : d.level == ExposureLevel::Action ? "Action"
                                                                     : "Below");
        // The grade takes the colour of the higher of the day's two points figures.
        const long hav = d.havPoints.value_or(0), wbv = d.wbvPoints.value_or(0);
        // Compares hav / 400 with wbv / 529 by cross-multiplying, so nothing is lost to integer
        // division. With 300 and 390 points it is 158700 against 156000, and hand-arm gives the
        // colour although its count is lower. A tie goes to hand-arm; a day with neither figure
        // leaves the grade uncoloured.
        if (d.havPoints || d.wbvPoints)
            grade.colour = hav * 529 >= wbv * 400 ? PointsColour(hav, true) : PointsColour(wbv, false);
        t.rows.push_back({Text(d.employee), Text(DayText(d.day)), Whole(d.records), Points(d.havPoints, true),
                          Figure(format, d.havA8), Points(d.wbvPoints, false), Figure(format, d.wbvA8),
                          Figure(format, d.vdv), grade, d.unrated ? Whole(d.unrated) : Text("")});
    }
    return t;
}

RegisterTable ToolsTable(const std::vector<ToolFigures>& tools, const NumberFormat& format) {
    RegisterTable t{"Tools",
                    {"Tool", "Type", "Records", "Mean", "Std Dev", "Maximum", "Points/hour", "Time to Action",
                     "Time to Limit"},
                    {}};
    for (const auto& x : tools)
        t.rows.push_back({Text(x.tool), Text(TypeName(x.type)), Whole(x.records), Figure(format, x.mean),
                          Figure(format, x.standardDeviation), Figure(format, x.maximum), Whole(x.pointsPerHour),
                          Text(x.timeToAction), Text(x.timeToLimit)});
    return t;
}

RegisterTable ExceedancesTable(const std::vector<Exceedance>& rows) {
    RegisterTable t{"Exceedances", {"Employee", "Days at Action", "Days at Limit", "First", "Last"}, {}};
    for (const auto& e : rows) {
        RegisterCell action = Whole(e.actionDays), limit = Whole(e.limitDays);
        // Orange is set without a test, red only from one limit day on, so a 0 there stays plain.
        action.colour = kOrange;
        if (e.limitDays > 0) limit.colour = kRed;
        t.rows.push_back({Text(e.employee), action, limit, Text(DayText(e.firstDay)), Text(DayText(e.lastDay))});
    }
    return t;
}

RegisterTable MeasurementsTable(const std::vector<StoredMeasurement>& records, const FigureRules& rules,
                                const NumberFormat& format) {
    RegisterTable t{"Measurements",
                    {"File", "Folder", "Group", "No", "Start", "Type", "Tool", "Include", "Exposure", "A(8)",
                     "Points"},
                    {}};
    for (const auto& m : records) {
        auto rec = RestoreMeasurement(m);
        std::optional<double> a8;
        std::optional<int32_t> points;
        try {
            // ComputePartialA8 leaves its result in sHarm, so it runs before that is read. A(8) is
            // taken over before the points are computed and is still shown when only the points
            // fail.
            ComputePartialA8(*rec);
            a8 = rec->sHarm;
            points = ComputeExposurePoints(rules.limits, rules.wbvVectorSum, *rec, ExposureHours(*rec));
        } catch (const std::exception&) {
            // Left empty, as the Calculator leaves a cell it cannot fill.
        }
        // Seconds beyond the full minute are dropped: 5459 s is 90 minutes and shows as 01:30.
        const int64_t minutes = m.exposureSeconds / 60;
        // The first ten characters of startAt are its date; the rest, the time, goes behind the
        // turned-round day. A shorter start text is appended whole.
        t.rows.push_back({Text(m.filePath), Text(m.folderName), Text(m.groupName), Whole(static_cast<int32_t>(m.recordNumber)),
                          Text(DayText(m.day) + m.startAt.substr(m.startAt.size() >= 10 ? 10 : 0)),
                          Text(TypeName(m.type)), Text(m.tool), Text(m.include),
                          Text(TwoDigits(minutes / 60) + ":" + TwoDigits(minutes % 60)),
                          Figure(format, a8), Points(points, m.type == kTypeHAV)});
    }
    return t;
}

SheetTable RegisterSheet(const RegisterTable& table) {
    std::vector<ExportRow> rows;
    rows.reserve(table.rows.size());
    for (const auto& row : table.rows) {
        ExportRow out;
        for (const RegisterCell& c : row) {
            ExportCell e;
            e.text = c.text;
            e.fill = c.colour;
            int d = 0, m = 0, y = 0;
            // The order of the tests matters: a number wins over the look of its text, and an
            // empty cell passes none of them and keeps the default kind.
            if (c.number) {
                e.kind = ExportCell::Kind::Number;
                e.value = *c.number;
                // Counts the characters after the point or comma: 12,50 gives 5 - 2 - 1 = 2, and a
                // text without either gives 0.
                const auto point = c.text.find_first_of(".,");
                e.decimals = point == std::string::npos ? 0 : static_cast<int>(c.text.size() - point - 1);
            } else if (c.text.size() == 10 && std::sscanf(c.text.c_str(), "%2d/%2d/%4d", &d, &m, &y) == 3) {
                e.kind = ExportCell::Kind::Date;
                // Spreadsheet dates count days from 30 December 1899, so the day after it is 1.
                // The form of the text decides, not the column; a start with its time behind the
                // date is too long and stays text.
                e.value = static_cast<double>(DaysFromCivil(y, m, d) - DaysFromCivil(1899, 12, 30));
            } else if (!c.text.empty()) {
                e.kind = ExportCell::Kind::Text;
            }
            out.push_back(std::move(e));
        }
        rows.push_back(std::move(out));
    }
    return TableOfRows(table.title, table.headings, std::move(rows));
}

std::string RegisterTableText(const RegisterTable& table) {
    std::string out;
    auto line = [&](const std::vector<std::string>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // The tab goes before a cell, not after it, so no line gets an extra tab at its end.
            if (i) out += '\t';
            out += cells[i];
        }
        out += "\r\n";
    };
    line(table.headings);
    for (const auto& row : table.rows) {
        std::vector<std::string> cells;
        for (const auto& c : row) cells.push_back(c.text);
        line(cells);
    }
    return out;
}

}  // namespace jx
