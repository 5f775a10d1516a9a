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

class clsMeasurementBase {
public:
    virtual ~clsMeasurementBase() = default;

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
    clsDate StartDate, EndDate;
    clsTime StartTime, EndTime;
    float sHarm = 0;
    float sShiftVDV = 0;

    virtual bool IsA8() const = 0;
    virtual std::unique_ptr<clsMeasurementBase> Clone() const = 0;
    virtual int SampleCount() const = 0;
    // A member's value as text, by its name; nullopt for a name the class does not have.
    virtual std::optional<std::string> MemberText(std::string_view name) const;

    // First word of the instrument name is "Solvane" or "Torvix".
    bool IsSolvane(const std::string& sInstrument = {}) const;
    // One of the two single-axis models.
    bool IsSolvaneS(const std::string& sInstrument = {}) const;
    std::string gStrDataPmaxPeak(int iMetric) const;

protected:
    clsMeasurementBase() = default;
    clsMeasurementBase(const clsMeasurementBase&) = default;
    clsMeasurementBase& operator=(const clsMeasurementBase&) = default;
};

bool StartsWithSolvaneWord(const std::string& instrument);
bool IsSolvaneSingleAxis(const std::string& instrument);
std::string PmaxPeakLabel(const clsMeasurementBase& record, int iMetric);

class clsMeasurementData final : public clsMeasurementBase {
public:
    std::string Mode;
    std::string SerialNumber;
    std::string CalibrationDue;
    std::array<int16_t, 3> Filter{}, Weighting{};
    int16_t Accelerometer = 0;
    std::array<double, 3> Pmax{}, AEQAverage{}, Amax{};
    clsTime MeasurePeriod;
    int16_t HistoryIntervalEnabled = 0, HistoryInterval = 0, HistoryTruncated = 0;
    double ValueX = 0, ValueY = 0, ValueZ = 0;
    double CrestFactor = 0;
    clsTime ExpTime;
    double ValueX175 = 0, ValueY175 = 0, ValueZ175 = 0;
    std::string VersionNumber;
    int16_t EnableVDV = 0;
    OneBased<clsTimeHistory> TimeHistory;

    // Copies every member; the source's samples are appended as new objects.
    void Copy(const clsMeasurementData& source);
    bool IsA8() const override { return false; }
    std::unique_ptr<clsMeasurementBase> Clone() const override;
    int SampleCount() const override { return TimeHistory.Count(); }
    std::optional<std::string> MemberText(std::string_view name) const override;
};

class clsA8MeasurementData final : public clsMeasurementBase {
public:
    clsA8MeasurementData() { Metric = 3; }

    int32_t HeaderVersion = 0, Model = 0, SerialNumber = 0;
    int32_t Language = 0, EnableTimeInterval = 0, Interval = 0;
    int32_t Sensitivity = 0;
    int32_t EnableVectorSum = 0, EnableDominantAxis = 0, EnableExposurePoints = 0, EnableVDV = 0,
            EnableCrestFactor = 0;
    double ActionValue = 0, LimitValue = 0, VDVActionValue = 0, VDVlimitValue = 0;
    clsDate FactoryCalDate, UserCalDate;
    clsTime FactoryCalTime, UserCalTime;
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

    void Copy(const clsA8MeasurementData& source);
    std::string FileNameStr() const;
    bool IsA8() const override { return true; }
    std::unique_ptr<clsMeasurementBase> Clone() const override;
    int SampleCount() const override { return TimeHistory.Count(); }
    std::optional<std::string> MemberText(std::string_view name) const override;
};

// nullptr when the record is of the other class.
inline clsMeasurementData* AsLinear(clsMeasurementBase* r) { return dynamic_cast<clsMeasurementData*>(r); }
inline const clsMeasurementData* AsLinear(const clsMeasurementBase* r) { return dynamic_cast<const clsMeasurementData*>(r); }
inline clsA8MeasurementData* AsA8(clsMeasurementBase* r) { return dynamic_cast<clsA8MeasurementData*>(r); }
inline const clsA8MeasurementData* AsA8(const clsMeasurementBase* r) { return dynamic_cast<const clsA8MeasurementData*>(r); }

}  // namespace jx
