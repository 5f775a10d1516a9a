// The meter's record parsers on any bytes: the A(8) header, body, samples and footer, the linear
// header and result record, and the byte conversions.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "download/a8_records.h"
#include "download/byte_conversions.h"
#include "download/instrument_models.h"
#include "download/linear_records.h"
#include "download/meter_stamp.h"
#include "model/measurement_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace jx;
    if (size == 0) return 0;
    // The first byte says which flags the body is read with; the rest is what the meter sent.
    const bool timeInterval = data[0] & 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const A8Header h = ParseA8Header(bytes);
    (void)A8Model(h.Model, h.Mode);
    (void)h.Start.DateText();
    (void)h.Start.TimeOrderKey();
    const A8Body body = SplitA8Body(bytes, timeInterval);
    A8MeasurementData a8;
    ReadA8Footer(body.footer, a8);
    (void)A8FooterFileName(body.footer);
    for (const auto sample : body.samples) a8.TimeHistory.Add(ParseA8Sample(sample));

    const LinearHeader lh = ParseLinearHeader(bytes);
    (void)LinearModel(lh.Model);
    (void)LinearVersionText(lh.Version);
    (void)MachineKindText(lh.MachineKind);
    (void)ConvertIntegration(lh.IntegrationCode);
    (void)ConvertFilter(lh.FilterCode);
    MeasurementData linear;
    ReadLinearResult(bytes, linear);
    (void)LinearLogName(bytes);

    for (std::size_t at = 0; at + 8 <= bytes.size() && at < 64; ++at) {
        (void)BytesToDouble(bytes.substr(at, 8));
        (void)BytesToUInt64(bytes.substr(at, 8));
        (void)BytesToULong(bytes.substr(at, 4));
        (void)BytesToWord(bytes.substr(at, 2));
        if (LongToBytes(BytesToLong(bytes.substr(at, 4))) != bytes.substr(at, 4)) __builtin_trap();
    }
    return 0;
}
