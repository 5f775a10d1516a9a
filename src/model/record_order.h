#pragma once
// The order of a folder's groups and of a group's records.
#include "model/folder.h"
#include "model/one_based.h"

namespace jx {

// Orders a folder's groups by name (calendar order for "Date"), then type, integration and units,
// the higher first.
void SortGroups(Folder& folder);
// Stable by start; a record gets its new position as Number exactly when neighbour swaps would
// ever move it.
void SortMeasurements(OwnedList<MeasurementBase>& Measurements);
// Numbers every group's measurements 1, 2, ...; returns the position of one whose Number was -1,
// else 0.
int RenumberMeasurements(Folder& folder);

}  // namespace jx
