#include "reports/clipboard_export.h"

#include <cmath>
#include <stdexcept>

#include "analysis/field_values.h"
#include "analysis/measurement_value_format.h"
#include "state/app_state.h"
#include "model/codes.h"

namespace jx {

std::string MeasurementViewClipboardText(AppState& state, Prompts& prompts, int tab) {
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

    std::string text = group.Name + "\r\n";
    for (int field : columns) text += state.catalogue.FieldName(mode, field) + "\t";
    text += "\r\n\r\n";
    for (int i = 1; i <= group.Measurements.Count(); ++i) {
        // Each record's own channels, as on screen.
        if (const auto* a8 = AsA8(&group.Measurements(i))) SetA8AxisChannels(state.view.A8AxisChannel, *a8);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c) text += "\t";
            text += FieldValueText(state, prompts, kClipboard, columns[c], i, mode);
        }
        text += "\r\n";
    }

    if (totals.SumA8Squares > 0 || totals.SumShiftVdvFourth > 0 || totals.TotalPoints > 0) {
        const NumberFormat format = CurrentNumberFormat(state);
        for (int field : columns) {
            const std::string& name = state.catalogue.FieldName(mode, field);
            if (name == "Ai(8)" && totals.SumA8Squares > 0)
                text += FormatMeasurementValue(format, totals.TotalA8(), 2, kAcceleration, units, "");
            else if (name == "Shift VDV" && totals.SumShiftVdvFourth > 0)
                text += FormatMeasurementValue(format, totals.TotalVDV(), 2, kAcceleration, units, "");
            else if (name == "Exposure Points" && totals.TotalPoints >= 1)
                text += ExposurePointsText(format, totals.TotalPoints);
            text += "\t";
        }
    }
    return text;
}

}  // namespace jx
