#pragma once
// An octave-band snapshot as a bar chart (view kind 2) and two snapshots compared (view kind 3).
#include <string>
#include <utility>
#include <vector>

#include "analysis/location_view.h"

namespace jx {

struct AppState;
struct OctaveSnapshot;

PaneOutcome ShowOctave(AppState& state);
// The current snapshot against the one remembered by "Compare with &Snapshot".
PaneOutcome CompareOctaves(AppState& state, Prompts& prompts);

// The band entries of one footnote line: label and "##0.0" level, each padded to 14 characters;
// a longer entry is written whole and followed by one blank.
std::string OctaveBandLine(const AppState& state, const OctaveSnapshot& octave, bool upperBands);

// The ten bands as the chart plots them: label ("16Hz" ... "8kHz") and level.
std::vector<std::pair<std::string, double>> OctaveBandLevels(const OctaveSnapshot& octave);

// The snapshot remembered for a comparison; nullptr when it no longer exists.
OctaveSnapshot* RememberedOctave(AppState& state);

}  // namespace jx
