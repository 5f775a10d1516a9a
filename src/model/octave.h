/*
 * A plain value record of ten band values with date and time; equality compares the floats
 * exactly, without a tolerance.
 */
#pragma once
#include <string>

#include "model/date_time.h"

namespace jx {

// One octave-band snapshot.
struct OctaveSnapshot {
    std::string Name, Note, Filter, xType, Range;
    MeterDate xDate;
    MeterTime Time;
    float Oct16 = 0, Oct31 = 0, Oct63 = 0, Oct125 = 0, Oct250 = 0, Oct500 = 0, Oct1k = 0, Oct2k = 0,
          Oct4k = 0, Oct8k = 0;
    bool operator==(const OctaveSnapshot&) const = default;
};

}  // namespace jx
