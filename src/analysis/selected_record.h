#pragma once
#include "model/measurement_data.h"

namespace jx {

struct AppState;

// The selected record of the current group; throws when there is none.
MeasurementBase& SelectedRecord(AppState& state);
// The group measurement type: the tree's, or the current group's when the tree set none.
int GroupMeasurementType(const AppState& state);
// The file name of the current folder's data file contains "cd3" or its name "KT4401" (any case):
// data of the oldest meters, which have no cumulative figures.
bool IsLegacyFolder(const AppState& state);

}  // namespace jx
