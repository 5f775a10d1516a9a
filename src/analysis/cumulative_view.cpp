/*
 * Shows the selected record's filters and vibration values per axis in two grids with the same
 * content. FillCumulativeGrids first brings the axis-to-channel map up to date for an A(8) record,
 * since Fill reads its values through that map, and then runs Fill once for each grid. Fill
 * derives the layout from the record type, the meter model and the VDV setting, sizes the grid,
 * and writes labels and formatted values row by row. The row count is worked out before anything
 * is written, so it must agree with the rows written later.
 */
#include "analysis/cumulative_view.h"

#include <array>

#include "analysis/field_values.h"
#include "analysis/measurement_value_format.h"
#include "analysis/selected_record.h"
#include "state/app_state.h"
#include "model/name_tables.h"

namespace jx {
namespace {

// `axisChannel`: the channel of an A(8) record that holds X, Y and Z.
void Fill(const NumberFormat& format, const std::array<int, 3>& axisChannel, GridModel& grid, MeasurementBase& rec) {
    auto* a8 = AsA8(&rec);
    auto* lin = AsLinear(&rec);
    const bool single = rec.iMeasurementType == 3;
    const bool sModel = rec.IsSolvaneS();
    // Just an A(8) record of type 2 with VDV switched on has this row. The flag is used twice, for
    // the row count and for the writing, which keeps the two in step.
    const bool vdvRow = a8 && rec.iMeasurementType == 2 && a8->EnableVDV == 1;
    auto value = [&](double v) { return FormatMeasurementValue(format, v, 2, rec.Metric, rec.Units, rec.Instrument); };
    auto parameter = [&](int n) { return ParameterNames(n, rec.Metric); };

    grid.Clear();
    // Counts include the heading. A three-axis A(8) record has the heading, the filter and two
    // values, which makes 4; a VDV row and an S model's crest factor bring it to 6. A linear
    // record has 5, or 6 on an S model.
    int rows = 0;
    if (single) rows = a8 ? 1 : sModel ? 6 : 5;
    else rows = (a8 ? 4 + (vdvRow ? 1 : 0) : 5) + (sModel ? 1 : 0);
    grid.FixedRows = 1;
    grid.Highlight = GridModel::HighLight::Never;
    grid.CentreAllCells = true;

    if (single) {
        grid.SetFormatString("^Parameter|^X");
        grid.SetRows(rows);
        grid.SetColWidth(0, 2500);
        grid.SetColWidth(1, 1500);
        // A single-axis A(8) record shows the heading alone. The return must come before the lines
        // below, because lin is null for such a record.
        if (a8) return;
        grid.SetTextMatrix(1, 0, "Filter");
        grid.SetTextMatrix(1, 1, FilterNames(lin->Filter[0]));
        grid.SetTextMatrix(2, 0, parameter(0));
        grid.SetTextMatrix(2, 1, value(lin->AEQAverage[0]));
        grid.SetTextMatrix(3, 0, parameter(1));
        grid.SetTextMatrix(3, 1, value(lin->Amax[0]));
        grid.SetTextMatrix(4, 0, rec.PmaxPeakText(rec.Metric));
        grid.SetTextMatrix(4, 1, value(lin->Pmax[0]));
        if (sModel) {
            grid.SetTextMatrix(5, 0, parameter(3));
            grid.SetTextMatrix(5, 1, value(lin->CrestFactor));
        }
        return;
    }

    grid.SetFormatString("^Parameter|^X|^Y|^Z");
    grid.SetRows(rows);
    grid.SetColWidth(0, 2500);
    for (int c = 1; c <= 3; ++c) grid.SetColWidth(c, 1500);
    auto row = [&](int r, const std::string& name, auto cell) {
        grid.SetTextMatrix(r, 0, name);
        for (int k = 0; k < 3; ++k) grid.SetTextMatrix(r, k + 1, cell(k));
    };
    if (a8) {
        // Turns an axis, 0 to 2 for X to Z, into the channel that holds it. With a map of 2, 0, 1
        // the X column would show channel 2. An entry outside the channel arrays throws at the
        // lookup.
        const auto channel = [&](int k) { return static_cast<std::size_t>(axisChannel.at(static_cast<std::size_t>(k))); };
        // Type 1 has the same weighting on all axes, while type 2 has a different one for Z. With
        // a band pass set, Z of a type 2 record reads "Wk/b". Other types stay blank, without the
        // suffix.
        row(1, "Filter", [&](int k) -> std::string {
            static const char* wbv[] = {"Wd", "Wd", "Wk"};
            std::string f = rec.iMeasurementType == 1 ? "Wh" : rec.iMeasurementType == 2 ? wbv[k] : "";
            if (!f.empty() && a8->BandPass != 0) f += "/b";
            return f;
        });
        row(2, parameter(0), [&](int k) { return value(a8->AEq.at(channel(k))); });
        row(3, parameter(1), [&](int k) { return value(a8->Peak.at(channel(k))); });
        // The crest factor goes to row 4, or to row 5 when the VDV row has taken 4.
        int r = 4;
        if (vdvRow) row(r++, parameter(2), [&](int k) { return value(a8->VDV.at(channel(k))); });
        if (sModel) {
            // One crest factor is shown, in the X column and from the X channel; the Y and Z cells
            // stay empty.
            grid.SetTextMatrix(r, 0, parameter(3));
            grid.SetTextMatrix(r, 1, value(a8->CrestFactor.at(channel(0))));
        }
        return;
    }
    const auto at = [](const std::array<double, 3>& a, int k) { return a[static_cast<std::size_t>(k)]; };
    row(1, "Filter", [&](int k) { return FilterNames(lin->Filter[static_cast<std::size_t>(k)]); });
    row(2, parameter(0), [&](int k) { return value(at(lin->AEQAverage, k)); });
    row(3, parameter(1), [&](int k) { return value(at(lin->Amax, k)); });
    row(4, rec.PmaxPeakText(rec.Metric), [&](int k) { return value(at(lin->Pmax, k)); });
    if (sModel) {
        grid.SetTextMatrix(5, 0, parameter(3));
        grid.SetTextMatrix(5, 1, value(lin->CrestFactor));
    }
}

}  // namespace

void FillCumulativeGrids(AppState& state) {
    MeasurementBase& rec = SelectedRecord(state);
    // For other records the map is left as it was, which does no harm because Fill reads it in its
    // A(8) branch alone.
    if (auto* a8 = AsA8(&rec)) SetA8AxisChannels(state.view.A8AxisChannel, *a8);
    const NumberFormat format = CurrentNumberFormat(state);
    for (int tab : {kTabCumulative, kTabAlarms})
        Fill(format, state.view.A8AxisChannel, state.view.Display.gridCumulative[static_cast<std::size_t>(tab)], rec);
}

}  // namespace jx
