#include "reports/clipboard_export.h"

#include <cmath>
#include <stdexcept>

#include "analysis/field_values.h"
#include "analysis/measurement_value_format.h"
#include "state/app_state.h"
#include "model/codes.h"

namespace jx {

MeasurementTable MeasurementViewTable(AppState& state, Prompts& prompts, int tab) {
    if (tab != 0 && tab != 1) throw std::invalid_argument("only the Calculator tabs have a measurement text");
    if (!state.gCurrentGroup) throw std::logic_error("no current group");
    clsGroup& group = *state.gCurrentGroup;
    auto& totals = state.view.GroupTotals;
    totals.Reset();
    CellFailureScope failures(state);

    // An empty group still copies its name and headings, by the group's own type.
    const bool empty = group.Measurements.empty();
    int mode = kTypeVDV;
    if (tab == 0) mode = empty ? group.iMeasurementType : group.Measurements(1).iMeasurementType;
    const int units = empty ? group.Units : group.Measurements(1).Units;
    if (mode < kTypeHAV || mode > kTypeVDV)
        throw std::invalid_argument("no column list for measurement type " + std::to_string(mode));
    const auto columns = state.ColumnLists.Columns(mode, kClipboard);

    MeasurementTable table;
    table.groupName = group.Name;
    for (int field : columns) table.headings.push_back(state.catalogue.FieldName(mode, field));
    for (int i = 1; i <= group.Measurements.Count(); ++i) {
        // Each record's own channels, as on screen.
        if (const auto* a8 = AsA8(&group.Measurements(i))) SetA8AxisChannels(state.view.A8AxisChannel, *a8);
        auto& row = table.rows.emplace_back();
        for (int field : columns) row.push_back(FieldValueText(state, prompts, kClipboard, field, i, mode));
    }

    if (totals.SumA8Squares > 0 || totals.SumShiftVdvFourth > 0 || totals.TotalPoints > 0) {
        const NumberFormat format = CurrentNumberFormat(state);
        auto& line = table.totals.emplace();
        for (const std::string& name : table.headings) {
            std::string cell;
            if (name == "Ai(8)" && totals.SumA8Squares > 0)
                cell = FormatMeasurementValue(format, totals.TotalA8(), 2, kAcceleration, units, "");
            else if (name == "Shift VDV" && totals.SumShiftVdvFourth > 0)
                cell = FormatMeasurementValue(format, totals.TotalVDV(), 2, kAcceleration, units, "");
            else if (name == "Exposure Points" && totals.TotalPoints >= 1)
                cell = ExposurePointsText(format, totals.TotalPoints);
            line.push_back(std::move(cell));
        }
    }
    return table;
}

std::string ClipboardText(const MeasurementTable& table) {
    std::string text = table.groupName + "\r\n";
    for (const std::string& heading : table.headings) text += heading + "\t";
    text += "\r\n\r\n";
    for (const auto& row : table.rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c) text += "\t";
            text += row[c];
        }
        text += "\r\n";
    }
    if (table.totals)
        for (const std::string& cell : *table.totals) text += cell + "\t";
    return text;
}

std::string MeasurementViewClipboardText(AppState& state, Prompts& prompts, int tab) {
    return ClipboardText(MeasurementViewTable(state, prompts, tab));
}

}  // namespace jx
