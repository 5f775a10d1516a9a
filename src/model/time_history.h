#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace jx {

// One interval of a linear record's time history.
struct HistorySample {
    float AEqAverageX = 0, AmaxX = 0, PmaxX = 0;
    float AEqAverageY = 0, AmaxY = 0, PmaxY = 0;
    float AEqAverageZ = 0, AmaxZ = 0, PmaxZ = 0;
    void Copy(const HistorySample& o) { *this = o; }
    bool operator==(const HistorySample&) const = default;
};

// One interval of an A(8) record's time history.
struct A8HistorySample {
    std::array<double, 3> AEq{}, Peak{}, VDV{}, CrestFactor{};
    std::array<std::string, 3> Overload{}, Underrange{};
    double VectorSum = 0, DominantAxis = 0, VDVVectorSum = 0, VDVDominantAxis = 0;
    int32_t DominantAxisDirection = 0, VDVDominantAxisDirection = 0;
    void Copy(const A8HistorySample& o) { *this = o; }
    bool operator==(const A8HistorySample&) const = default;
};

}  // namespace jx
