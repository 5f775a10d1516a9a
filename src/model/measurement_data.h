#pragma once
// The two record classes. Members both classes carry with the same type live in the base,
// so grouping, editing and views reach them without knowing the class.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/a8_samples.h"
#include "model/date_time.h"
#include "model/one_based.h"
#include "model/time_history.h"

namespace jx {

class MeasurementBase {
public:
    virtual ~MeasurementBase() = default;

    std::string Instrument;
    std::string Record;
    // Creators put the words "Record", "Employee", "Tool", "Location" here while unnamed.
    std::string UserRecord;
    std::string Employee;
    std::string Tool;
    std::string Location;
    std::string Image;
    std::string Note;
    std::string Include;  // "Y" counts in sums and totals, "N" excluded
    std::string OverX, OverY, OverZ;
    int32_t Range = 0;
    int16_t Metric = 0;
    int32_t Units = 0;
    int16_t iMeasurementType = 0;
    int32_t Number = 0;
    int32_t HistoryLength = 0;
    MeterDate StartDate, EndDate;
    MeterTime StartTime, EndTime;
    float sHarm = 0;
    float sShiftVDV = 0;

    virtual bool IsA8() const = 0;
    virtual std::unique_ptr<MeasurementBase> Clone() const = 0;
    virtual int SampleCount() const = 0;
    // A member's value as text, by its name; nullopt for a name the class does not have.
    virtual std::optional<std::string> MemberText(std::string_view name) const;

    // First word of the instrument name is "Solvane" or "Torvix".
    bool IsSolvane(const std::string& sInstrument = {}) const;
    // One of the two single-axis models.
    bool IsSolvaneS(const std::string& sInstrument = {}) const;
    std::string PmaxPeakText(int iMetric) const;

protected:
    MeasurementBase() = default;
    MeasurementBase(const MeasurementBase&) = default;
    MeasurementBase& operator=(const MeasurementBase&) = default;
};

bool StartsWithSolvaneWord(const std::string& instrument);
bool IsSolvaneSingleAxis(const std::string& instrument);
std::string PmaxPeakLabel(const MeasurementBase& record, int iMetric);

class MeasurementData final : public MeasurementBase {
public:
    std::string Mode;
    std::string SerialNumber;
    std::string CalibrationDue;
    std::array<int16_t, 3> Filter{}, Weighting{};
    int16_t Accelerometer = 0;
    std::array<double, 3> Pmax{}, AEQAverage{}, Amax{};
    MeterTime MeasurePeriod;
    int16_t HistoryIntervalEnabled = 0, HistoryInterval = 0, HistoryTruncated = 0;
    double ValueX = 0, ValueY = 0, ValueZ = 0;
    double CrestFactor = 0;
    MeterTime ExpTime;
    double ValueX175 = 0, ValueY175 = 0, ValueZ175 = 0;
    std::string VersionNumber;
    int16_t EnableVDV = 0;
    OneBased<HistorySample> TimeHistory;

    // Copies every member; the source's samples are appended as new objects.
    void Copy(const MeasurementData& source);
    bool IsA8() const override { return false; }
    std::unique_ptr<MeasurementBase> Clone() const override;
    int SampleCount() const override { return TimeHistory.Count(); }
    std::optional<std::string> MemberText(std::string_view name) const override;
};

class A8MeasurementData final : public MeasurementBase {
public:
    A8MeasurementData() { Metric = 3; }

    int32_t HeaderVersion = 0, Model = 0, SerialNumber = 0;
    int32_t Language = 0, EnableTimeInterval = 0, Interval = 0;
    int32_t Sensitivity = 0;
    int32_t EnableVectorSum = 0, EnableDominantAxis = 0, EnableExposurePoints = 0, EnableVDV = 0,
            EnableCrestFactor = 0;
    double ActionValue = 0, LimitValue = 0, VDVActionValue = 0, VDVlimitValue = 0;
    MeterDate FactoryCalDate, UserCalDate;
    MeterTime FactoryCalTime, UserCalTime;
    int32_t BandPass = 0, ElapsedTime = 0, ExposureTime = 0;
    double VectorSum = 0, DominantAxis = 0;
    int32_t DominantAxisDirection = 0;
    int32_t ExposurePoints = 0, ExposurePoints15m = 0, ExposurePoints30m = 0, ExposurePoints1hr = 0,
            ExposurePoints8hr = 0;
    double VDVVectorSum = 0, VDVDominantAxis = 0;
    int32_t VDVDominantAxisDirection = 0;
    std::array<int32_t, 3> Axis{};
    std::array<double, 3> Scaling{}, AEq{}, Peak{}, VDV{}, CrestFactor{};
    std::array<int32_t, 3> Overload{}, Underrange{};
    int32_t TransducerRemoved = 0, OverloadPercentage = 0;
    std::array<std::string, 16> FileName{};
    std::string ModeStr, AccelerometerStr, RangeStr;
    int16_t VersionNumber = 0;
    A8Samples TimeHistory;

    void Copy(const A8MeasurementData& source);
    std::string FileNameStr() const;
    bool IsA8() const override { return true; }
    std::unique_ptr<MeasurementBase> Clone() const override;
    int SampleCount() const override { return TimeHistory.Count(); }
    std::optional<std::string> MemberText(std::string_view name) const override;
};

// nullptr when the record is of the other class.
inline MeasurementData* AsLinear(MeasurementBase* r) { return dynamic_cast<MeasurementData*>(r); }
inline const MeasurementData* AsLinear(const MeasurementBase* r) { return dynamic_cast<const MeasurementData*>(r); }
inline A8MeasurementData* AsA8(MeasurementBase* r) { return dynamic_cast<A8MeasurementData*>(r); }
inline const A8MeasurementData* AsA8(const MeasurementBase* r) { return dynamic_cast<const A8MeasurementData*>(r); }

}  // namespace jx
