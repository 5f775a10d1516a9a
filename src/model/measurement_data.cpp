/*
 * Duplicates measurement records, returns their fields as text by name and picks labels that
 * depend on the instrument. Clone creates an object of the concrete class and fills it through
 * that class's Copy, so a caller holding only a MeasurementBase still gets a full duplicate.
 * MemberText works as a chain: the derived class tries its own names first and hands the rest to
 * the base, which ends in nullopt. The instrument checks rest on the Instrument text stored in the
 * record.
 */
#include "model/measurement_data.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "model/name_tables.h"
#include "model/text_trim.h"

namespace jx {
namespace {

// The cast to unsigned char is needed because toupper is undefined for negative char values.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Keeps fifteen significant digits and drops trailing zeros: 2.0 gives "2". A float is widened
// first, so 0.1f comes out as 0.100000001490116.
std::string Num(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// An int16_t or int32_t matches this overload exactly and never passes through double; the
// constraint leaves floating-point values to the overload above.
template <class T>
std::string Num(T v) requires std::is_integral_v<T> { return std::to_string(v); }

// Case-sensitive. The word must end the text or be followed by something other than a letter or
// digit: "Solvane KT4410S" matches "Solvane", "Solvane2" does not.
bool StartsWithWord(const std::string& text, const std::string& word) {
    if (text.compare(0, word.size(), word) != 0) return false;
    return text.size() == word.size() || !std::isalnum(static_cast<unsigned char>(text[word.size()]));
}

}  // namespace

bool StartsWithSolvaneWord(const std::string& instrument) {
    return StartsWithWord(instrument, "Solvane") || StartsWithWord(instrument, "Torvix");
}

bool IsSolvaneSingleAxis(const std::string& instrument) {
    return instrument == "Solvane KT4410S" || instrument == "Torvix RV3320S";
}

// iMetric picks the table row: 0 to 2 give "Pmax" and go on, while 3 gives "VDV" and so returns
// "". For a Solvane or Torvix record the wording then depends on the record's own Metric, not on
// iMetric.
std::string PmaxPeakLabel(const MeasurementBase& record, int iMetric) {
    const std::string& text = ParameterNames(2, iMetric);
    if (Upper(text) != "PMAX") return "";
    if (record.IsSolvane()) return record.Metric == 0 ? "Pk-Pk" : "Peak";
    return text;
}

bool MeasurementBase::IsSolvane(const std::string&) const { return StartsWithSolvaneWord(Instrument); }
bool MeasurementBase::IsSolvaneS(const std::string&) const { return IsSolvaneSingleAxis(Instrument); }
std::string MeasurementBase::PmaxPeakText(int iMetric) const { return PmaxPeakLabel(*this, iMetric); }

std::optional<std::string> MeasurementBase::MemberText(std::string_view n) const {
    if (n == "Instrument") return Instrument;
    if (n == "Record") return Record;
    if (n == "UserRecord") return UserRecord;
    if (n == "Employee") return Employee;
    if (n == "Tool") return Tool;
    if (n == "Location") return Location;
    if (n == "Image") return Image;
    if (n == "Note") return Note;
    if (n == "Include") return Include;
    if (n == "OverX") return OverX;
    if (n == "OverY") return OverY;
    if (n == "OverZ") return OverZ;
    if (n == "Range") return Num(Range);
    if (n == "Metric") return Num(Metric);
    if (n == "Units") return Num(Units);
    if (n == "iMeasurementType") return Num(iMeasurementType);
    if (n == "Number") return Num(Number);
    if (n == "HistoryLength") return Num(HistoryLength);
    if (n == "StartDate" || n == "Date") return StartDate.FormDate();
    if (n == "EndDate") return EndDate.FormDate();
    if (n == "StartTime") return StartTime.FormTime(true);
    if (n == "EndTime") return EndTime.FormTime(true);
    if (n == "sHarm") return Num(static_cast<double>(sHarm));
    if (n == "sShiftVDV") return Num(static_cast<double>(sShiftVDV));
    return std::nullopt;
}

void MeasurementData::Copy(const MeasurementData& source) {
    // The target's own samples are set aside and put back before the source's are appended, so a
    // target with 2 samples and a source with 3 ends with 5.
    OneBased<HistorySample> mine = std::move(TimeHistory);
    // Assigns all the shared members at once. The members of this class are listed one by one
    // below, so a new field must be added there or copies will lack it.
    MeasurementBase::operator=(source);
    Mode = source.Mode;
    SerialNumber = source.SerialNumber;
    CalibrationDue = source.CalibrationDue;
    Filter = source.Filter;
    Weighting = source.Weighting;
    Accelerometer = source.Accelerometer;
    Pmax = source.Pmax;
    AEQAverage = source.AEQAverage;
    Amax = source.Amax;
    MeasurePeriod = source.MeasurePeriod;
    HistoryIntervalEnabled = source.HistoryIntervalEnabled;
    HistoryInterval = source.HistoryInterval;
    HistoryTruncated = source.HistoryTruncated;
    ValueX = source.ValueX;
    ValueY = source.ValueY;
    ValueZ = source.ValueZ;
    CrestFactor = source.CrestFactor;
    ExpTime = source.ExpTime;
    ValueX175 = source.ValueX175;
    ValueY175 = source.ValueY175;
    ValueZ175 = source.ValueZ175;
    VersionNumber = source.VersionNumber;
    EnableVDV = source.EnableVDV;
    TimeHistory = std::move(mine);
    for (const auto& s : source.TimeHistory) TimeHistory.Add().Copy(s);
}

// The new object starts with an empty history, so the appending Copy leaves it with just the
// source's samples.
std::unique_ptr<MeasurementBase> MeasurementData::Clone() const {
    auto r = std::make_unique<MeasurementData>();
    r->Copy(*this);
    return r;
}

// The array members, such as Pmax and Filter, have no entry here or in the base, so their names
// give nullopt.
std::optional<std::string> MeasurementData::MemberText(std::string_view n) const {
    if (n == "Mode") return Mode;
    if (n == "SerialNumber") return SerialNumber;
    if (n == "CalibrationDue") return CalibrationDue;
    if (n == "Accelerometer") return Num(Accelerometer);
    if (n == "MeasurePeriod") return MeasurePeriod.FormTime(true);
    if (n == "ValueX") return Num(ValueX);
    if (n == "ValueY") return Num(ValueY);
    if (n == "ValueZ") return Num(ValueZ);
    if (n == "CrestFactor") return Num(CrestFactor);
    if (n == "ExpTime") return ExpTime.FormTime(false);
    if (n == "ValueX175") return Num(ValueX175);
    if (n == "ValueY175") return Num(ValueY175);
    if (n == "ValueZ175") return Num(ValueZ175);
    if (n == "VersionNumber") return VersionNumber;
    if (n == "EnableVDV") return Num(EnableVDV);
    if (n == "HistoryInterval") return Num(HistoryInterval);
    if (n == "HistoryIntervalEnabled") return Num(HistoryIntervalEnabled);
    if (n == "HistoryTruncated") return Num(HistoryTruncated);
    return MeasurementBase::MemberText(n);
}

void A8MeasurementData::Copy(const A8MeasurementData& source) {
    // The whole-object assignment below also overwrites TimeHistory; without this step the
    // target's own samples would be lost.
    A8Samples mine = std::move(TimeHistory);
    *this = source;  // members are values; the samples are rebuilt below
    TimeHistory = std::move(mine);
    for (const auto& s : source.TimeHistory) TimeHistory.Add().Copy(s);
}

std::unique_ptr<MeasurementBase> A8MeasurementData::Clone() const {
    auto r = std::make_unique<A8MeasurementData>();
    r->Copy(*this);
    return r;
}

// The sixteen pieces are joined in index order and Trim sees the joined text, not the single
// pieces. Empty pieces add nothing.
std::string A8MeasurementData::FileNameStr() const {
    std::string s;
    for (const auto& c : FileName) s += c;
    return Trim(s);
}

// SerialNumber and VersionNumber are integers in this class and go through Num, while
// MeasurementData returns its text members unchanged.
std::optional<std::string> A8MeasurementData::MemberText(std::string_view n) const {
    if (n == "HeaderVersion") return Num(HeaderVersion);
    if (n == "Model") return Num(Model);
    if (n == "SerialNumber") return Num(SerialNumber);
    if (n == "Language") return Num(Language);
    if (n == "Sensitivity") return Num(Sensitivity);
    if (n == "ElapsedTime") return Num(ElapsedTime);
    if (n == "ExposureTime") return Num(ExposureTime);
    if (n == "VectorSum") return Num(VectorSum);
    if (n == "DominantAxis") return Num(DominantAxis);
    if (n == "ExposurePoints") return Num(ExposurePoints);
    if (n == "VDVVectorSum") return Num(VDVVectorSum);
    if (n == "VDVDominantAxis") return Num(VDVDominantAxis);
    if (n == "ModeStr") return ModeStr;
    if (n == "AccelerometerStr") return AccelerometerStr;
    if (n == "RangeStr") return RangeStr;
    if (n == "VersionNumber") return Num(VersionNumber);
    if (n == "FactoryCalDate") return FactoryCalDate.FormDate();
    if (n == "FileName") return FileNameStr();
    return MeasurementBase::MemberText(n);
}

}  // namespace jx
