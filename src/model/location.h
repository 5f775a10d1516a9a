/*
 * Plain value types for named locations and their readings: copying a Location copies its readings
 * too, and equality compares every field, including each reading in its order.
 */
#pragma once
#include <cstdint>
#include <string>

#include "model/date_time.h"
#include "model/one_based.h"

namespace jx {

struct LocationReading {
    int16_t Number = 0;
    MeterTime SampleTime;
    MeterDate SampleDate;
    float Value = 0;
    std::string Detector, Filter, xType, Overload, ValueType;
    std::string Include;
    bool operator==(const LocationReading&) const = default;
};

struct Location {
    std::string Name;
    int16_t Number = 0;
    std::string Note;
    std::string Delete;  // "D" or ""
    OneBased<LocationReading> LocationDatas;
    bool operator==(const Location&) const = default;
};

}  // namespace jx
