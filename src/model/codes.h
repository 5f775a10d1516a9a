#pragma once
// Codes shared by records, groups, files and views.

namespace jx {

enum MeasurementType : int { kTypeHAV = 1, kTypeWBV = 2, kTypeSingleAxis = 3, kTypeCustom = 4, kTypeVDV = 5 };
enum Integration : int { kDisplacement = 0, kVelocity = 1, kAcceleration = 2, kA8Acceleration = 3 };
enum UnitCode : int { kMetric = 0, kImperial = 1, kG = 2, kDbRe6 = 3, kDbRe5 = 4 };
enum Destination : int { kScreen = 0, kClipboard = 1, kPrint = 2 };

}  // namespace jx
