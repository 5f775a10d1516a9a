#pragma once
// The fixed lookup tables that turn instrument codes into display texts.
#include <string>

namespace jx {

// Mode name of a measurement type, 21 characters; "Undefined" for types outside 1..5.
const std::string& ModeNames(int type);
// parameter 0 equivalent, 1 maximum, 2 peak, 3 crest factor; integration 0..3.
const std::string& ParameterNames(int parameter, int integration);
// "" outside the table.
const std::string& UnitLabels(int integration, int unit);
const std::string& IntegrationNames(int integration);
const std::string& FilterNames(int code);
// Throws std::out_of_range for a code outside 0..10.
const std::string& SensitivityLabels(int code);
// Measuring-range texts, 24 rows by 5 columns; "" outside.
const std::string& RangeTexts(int row, int column);

}  // namespace jx
