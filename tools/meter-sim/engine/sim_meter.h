#pragma once
// A simulated meter: identity, stored logs, ways to misbehave, and its side of the frame protocol.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim_log.h"

namespace jx::sim {

struct Misbehaviour {
    bool silent = false;           // answers nothing at all
    int trickleMsPerByte = 0;      // each reply byte follows the previous one after this delay
    int identityLength = 0;        // identify answers this many bytes (0: 16 or 20 as the meter is)
    int silentIdentifies = 0;      // the first n identify requests go unanswered
    int stopLog = 0;               // 1-based log whose data replies stop ...
    int32_t stopOffset = 0;        // ... once a request reaches this offset
    bool closeLine = false;        // at the stop point, close the line instead of going quiet
    int firmwareStopBlock = 0;     // firmware blocks from this one (1-based) on go unanswered
    bool endlessReply = false;     // a log data reply runs on with the rest of the log, then noise
    int floodBytes = 0;            // after the identity the line keeps bringing this many bytes ...
    int floodMs = 0;               // ... every this many ms, until the next request
    int claimLog = 0;              // 1-based log whose header claims ...
    int32_t claimLength = 0;       // ... this length, whatever its body holds
};

struct SimMeter {
    Family family = Family::A8;
    int32_t firmware = 100;
    std::optional<int32_t> product;  // present: 20-byte identity
    int32_t model = 0;
    int32_t serial = 1;
    std::vector<SimLog> logs;
    Misbehaviour misbehave;
};

// Reads the text description (see examples/); `error` names the first bad line.
std::optional<SimMeter> ParseMeter(std::string_view text, std::string& error);
std::optional<SimMeter> LoadMeter(const std::string& path, std::string& error);
// Applies one misbehaviour word ("silent", "trickle 2", "identity-length 18", "stop 2 300", "close 2 300",
// "slow-identify 1", "firmware-stop 3", "endless-reply", "flood-identify 4096 10", "claim-length 1 -2147483648")
// on top of a description.
bool ApplyMisbehaviour(Misbehaviour& m, const std::string& words);

// The meter's side of the conversation, byte stream in, byte stream out.
class MeterEngine {
public:
    explicit MeterEngine(SimMeter meter);

    // Takes received bytes and returns the replies to every complete frame among them.
    std::string Receive(std::string_view bytes);
    // A port reopen drops half-received frames and stops any flood.
    void ResetLine() {
        pending_.clear();
        flooding_ = false;
    }
    // True while the meter keeps sending unasked (flood-identify, endless-reply); `Noise` gives the
    // next bytes of that stream.
    bool Flooding() const { return flooding_; }
    std::string Noise(std::size_t n);
    // The flood's pace: so many bytes every so many ms.
    int FloodBytes() const { return meter_.misbehave.floodBytes > 0 ? meter_.misbehave.floodBytes : 255; }
    int FloodMs() const { return meter_.misbehave.floodMs > 0 ? meter_.misbehave.floodMs : 10; }

    bool LineClosed() const { return lineClosed_; }
    const SimMeter& meter() const { return meter_; }
    // Every complete frame received, in order.
    const std::vector<std::string>& frames() const { return frames_; }
    bool firmwareStarted() const { return firmwareStarted_; }
    // The image bytes of every firmware block received after the start command; a linear meter's
    // closing block is not part of it.
    const std::string& firmwareImage() const { return firmwareImage_; }
    // A linear meter's closing block: 4096, 4 and the image's CRC-32, as received.
    bool firmwareClosed() const { return firmwareClosed_; }
    uint32_t firmwareClosingCrc() const { return firmwareClosingCrc_; }
    // The closing CRC matches the CRC-32 of the image received: the meter would run it.
    bool firmwareComplete() const;

private:
    std::string Answer(uint8_t code, std::string_view payload);
    const std::string& Image(int log);

    SimMeter meter_;
    std::vector<std::string> images_;
    std::string pending_;
    std::vector<std::string> frames_;
    int identifies_ = 0;
    bool stopped_ = false;
    bool lineClosed_ = false;
    bool firmwareStarted_ = false;
    bool flooding_ = false;
    uint64_t noiseCount_ = 0;
    std::string firmwareImage_;
    int firmwareBlocks_ = 0;
    bool firmwareClosed_ = false;
    uint32_t firmwareClosingCrc_ = 0;
};

// CRC-32 as zlib computes it.
uint32_t Crc32(std::string_view bytes);

// A reply frame: 0x02, code, low byte of the payload length, payload, 0x03.
std::string ReplyFrame(uint8_t code, std::string_view payload);

}  // namespace jx::sim
