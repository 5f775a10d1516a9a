#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "model/measurement_data.h"
#include "model/one_based.h"

namespace jx {

struct Group {
    std::string Name;
    int32_t Number = 0;
    std::string Note;
    int16_t iMeasurementType = 0;
    int16_t iIntegration = 0;
    int16_t Units = 0;
    std::string Delete;  // "D" or ""
    OwnedList<MeasurementBase> Measurements;
    bool IsQuadrix = false;

    // Type and IsQuadrix are the caller's to set.
    void Copy(const Group& objGroup, bool bWithMeasurements);
};

}  // namespace jx
