#pragma once
// The text of one catalogue field of one record of the current group.
#include <array>
#include <string>

#include "model/measurement_data.h"

namespace jx {

struct AppState;
class Prompts;

// destination 0 screen, 1 clipboard, 2 print; fieldNumber is a number of listMode's catalogue;
// recordIndex is 1-based in the current group. Adds to GroupTotals for "Ai(8)", "Exposure Points"
// and "Shift VDV". A failure ends the cell, is reported through `prompts` and the text produced
// so far is returned.
// While a CellFailureScope lives, each failing field is reported once however many cells fail.
std::string FieldValueText(AppState& state, Prompts& prompts, int destination, int fieldNumber, int recordIndex,
                           int listMode);

// One table fill or copy: a field that fails in many cells is reported once. Scopes do not nest;
// an inner one leaves the outer one's list alone.
class CellFailureScope {
public:
    explicit CellFailureScope(AppState& state);
    ~CellFailureScope();
    CellFailureScope(const CellFailureScope&) = delete;
    CellFailureScope& operator=(const CellFailureScope&) = delete;

private:
    AppState& state_;
    bool owner_ = false;
};

// Sets which channel holds X, Y and Z from the record's Axis values; an axis the record does not
// name keeps its previous channel. The table fills call it before a record's cells.
void SetA8AxisChannels(std::array<int, 3>& channels, const A8MeasurementData& record);

// The range text of an A(8) record of the current group; stores RangeStr and AccelerometerStr.
std::string A8RangeText(AppState& state, int recordIndex);
std::string A8RangeText(A8MeasurementData& record);
// The measuring range text of a linear record; std::out_of_range for an accelerometer code the
// range table has no column for (5 and above), with valid unit and range codes.
std::string LinearRangeText(const MeasurementData& record);

// "Metric", "Imperial", "g", "dB Reference 10-6", "dB Reference 10-5"; A(8) records store g as 1
// and ft/s² as 2.
std::string UnitsText(const MeasurementBase& record);
// An A(8) serial number with at least six digits ("000000").
std::string SixDigits(long v);

}  // namespace jx
