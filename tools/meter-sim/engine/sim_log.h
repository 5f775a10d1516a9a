#pragma once
// A stored log as the meter keeps it: header record and body bytes, set field by field.
#include <cstdint>
#include <string>
#include <vector>

namespace jx::sim {

enum class Family { A8, Linear };

enum class FieldKind { Long, ULong, Double, Long3, Double3, DateTime6, Date3, Text };

struct FieldSpec {
    const char* name;
    bool inHeader;  // else in the footer (A(8)) or result (linear) record
    int offset;
    FieldKind kind;
    int size = 0;  // text fields
};

const std::vector<FieldSpec>& FieldTable(Family family);
const FieldSpec* FindField(Family family, const std::string& name);

// Sizes of the records of each family.
inline constexpr int kA8HeaderSize = 156, kA8BodyOffset = 152, kA8SampleSize = 144, kA8FooterSize = 220;
inline constexpr int kLinearHeaderSize = 56, kLinearBodyOffset = 52, kLinearResultSize = 136;

class SimLog {
public:
    explicit SimLog(Family family);

    Family family() const { return family_; }
    // Sets a field from its text ("12", "1.5", "0.1 0.2 0.3", "15/03/24 08:30:00", "GRINDER").
    // Returns false for an unknown field or a value that does not fit.
    bool Set(const std::string& name, const std::string& value);
    // Raw access for tests: the field's bytes in its record.
    std::string& header() { return header_; }
    std::string& record() { return record_; }
    const std::string& header() const { return header_; }
    const std::string& record() const { return record_; }

    // A(8) time-history samples, generated from their position.
    int samples = 0;
    // Reported length when not derived from the body (fault cases); -1 derives it.
    int32_t reportedLength = -1;

    // The header as the log header command returns it (length filled in).
    std::string HeaderBytes() const;
    // The log from offset 0: header bytes up to the body offset, then the body.
    std::string Image() const;
    int32_t Length() const;

private:
    std::string Body() const;
    Family family_;
    std::string header_;
    std::string record_;  // footer (A(8)) or result record (linear)
};

// Sample j (0-based) of an A(8) log: every value follows from j and the field's offset,
// so tests can recompute what the meter sent.
std::string A8SampleBytes(int j);
double A8SampleDouble(int j, int offset);
int32_t A8SampleDirection(int j);
int A8SampleFlag(int j, int offset);

void PutLong(std::string& rec, int offset, int32_t v);
void PutDouble(std::string& rec, int offset, double v);
int32_t GetLong(const std::string& rec, int offset);
double GetDouble(const std::string& rec, int offset);

}  // namespace jx::sim
