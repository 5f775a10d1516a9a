#pragma once
#include <cstdint>
#include <string>

#include "model/date_time.h"
#include "model/one_based.h"

namespace jx {

struct clsLocationData {
    int16_t Number = 0;
    clsTime SampleTime;
    clsDate SampleDate;
    float Value = 0;
    std::string Detector, Filter, xType, Overload, ValueType;
    std::string Include;
    bool operator==(const clsLocationData&) const = default;
};

struct clsLocation {
    std::string Name;
    int16_t Number = 0;
    std::string Note;
    std::string Delete;  // "D" or ""
    OneBased<clsLocationData> LocationDatas;
    bool operator==(const clsLocation&) const = default;
};

}  // namespace jx
