/*
 * Turns a text description into a meter and plays that meter's end of a framed byte protocol.
 * ParseMeter reads the settings first and then builds the logs from them; MeterEngine takes the
 * result over. Receive gathers bytes until a frame is complete, records it, and lets Answer choose
 * the reply by the request code. Misbehaviours act on that path, so a fault changes what is sent
 * while the stored logs stay as parsed.
 */
#include "sim_meter.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <sstream>

namespace jx::sim {

namespace {

std::string Trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return "";
    return std::string(s.substr(b, s.find_last_not_of(" \t\r") - b + 1));
}

// The whole text must be one decimal number: "12x", "+5" and an empty text are refused, because
// from_chars has to succeed and stop exactly at the end.
bool ToInt(const std::string& s, int64_t& v) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::string Le32(int32_t v) {
    std::string s(4, '\0');
    PutLong(s, 0, v);
    return s;
}

}  // namespace

// All numbers are read before the word is matched, and m changes only in the matching branch, so
// refused words leave it as it was. Repeated calls add up; "stop" and "close" share their fields,
// so the later of the two wins.
bool ApplyMisbehaviour(Misbehaviour& m, const std::string& words) {
    std::istringstream in(words);
    std::string what;
    in >> what;
    std::vector<int64_t> n;
    for (std::string w; in >> w;) {
        int64_t v = 0;
        if (!ToInt(w, v)) return false;
        n.push_back(v);
    }
    if (what == "silent" && n.empty()) {
        m.silent = true;
    } else if (what == "trickle" && n.size() == 1) {
        m.trickleMsPerByte = static_cast<int>(n[0]);
    } else if (what == "identity-length" && n.size() == 1) {
        m.identityLength = static_cast<int>(n[0]);
    } else if (what == "slow-identify" && n.size() == 1) {
        m.silentIdentifies = static_cast<int>(n[0]);
    } else if (what == "firmware-stop" && n.size() == 1) {
        m.firmwareStopBlock = static_cast<int>(n[0]);
    } else if (what == "endless-reply" && n.empty()) {
        m.endlessReply = true;
    } else if (what == "flood-identify" && n.size() == 2 && n[0] > 0 && n[1] > 0) {
        m.floodBytes = static_cast<int>(n[0]);
        m.floodMs = static_cast<int>(n[1]);
    } else if (what == "claim-length" && n.size() == 2 && n[1] >= INT32_MIN && n[1] <= INT32_MAX) {
        m.claimLog = static_cast<int>(n[0]);
        m.claimLength = static_cast<int32_t>(n[1]);
    } else if ((what == "stop" || what == "close") && n.size() == 2) {
        m.stopLog = static_cast<int>(n[0]);
        m.stopOffset = static_cast<int32_t>(n[1]);
        m.closeLine = what == "close";
    } else {
        return false;
    }
    return true;
}

std::optional<SimMeter> ParseMeter(std::string_view text, std::string& error) {
    SimMeter meter;
    std::vector<std::vector<std::pair<std::string, std::string>>> logLines;
    bool inLog = false;
    int lineNo = 0;
    std::istringstream in{std::string(text)};
    for (std::string raw; std::getline(in, raw);) {
        ++lineNo;
        const std::string line = Trim(raw.substr(0, raw.find('#')));
        if (line.empty()) continue;
        if (line == "[log]") {
            inLog = true;
            logLines.emplace_back();
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            error = "line " + std::to_string(lineNo) + ": expected key = value";
            return std::nullopt;
        }
        const std::string key = Trim(line.substr(0, eq));
        const std::string value = Trim(line.substr(eq + 1));
        // Nothing sets inLog back, so the meter's own settings have to come before the first
        // [log]; later lines belong to the latest log.
        if (inLog) {
            logLines.back().emplace_back(key, value);
            continue;
        }
        int64_t v = 0;
        const bool isInt = ToInt(value, v);
        if (key == "family" && (value == "a8" || value == "linear")) {
            meter.family = value == "a8" ? Family::A8 : Family::Linear;
        } else if (key == "firmware" && isInt) {
            meter.firmware = static_cast<int32_t>(v);
        } else if (key == "product" && isInt) {
            meter.product = static_cast<int32_t>(v);
        } else if (key == "model" && isInt) {
            meter.model = static_cast<int32_t>(v);
        } else if (key == "serial" && isInt) {
            meter.serial = static_cast<int32_t>(v);
        } else if (key == "misbehave" && ApplyMisbehaviour(meter.misbehave, value)) {
        } else {
            // A misbehave line does its work inside the condition above and gets here only when
            // ApplyMisbehaviour refused it.
            error = "line " + std::to_string(lineNo) + ": bad setting " + key;
            return std::nullopt;
        }
    }
    // Logs take the meter's model and serial unless they say otherwise.
    for (const auto& lines : logLines) {
        SimLog log(meter.family);
        log.Set("Model", std::to_string(meter.model));
        log.Set("SerialNumber", std::to_string(meter.serial));
        for (const auto& [key, value] : lines) {
            if (!log.Set(key, value)) {
                error = "log " + std::to_string(meter.logs.size() + 1) + ": bad field " + key + " = " + value;
                return std::nullopt;
            }
        }
        meter.logs.push_back(std::move(log));
    }
    return meter;
}

std::optional<SimMeter> LoadMeter(const std::string& path, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    return ParseMeter(ss.str(), error);
}

std::string ReplyFrame(uint8_t code, std::string_view payload) {
    std::string r;
    r.reserve(payload.size() + 4);
    r += '\x02';
    r += static_cast<char>(code);
    r += static_cast<char>(payload.size() & 0xFF);
    r += payload;
    r += '\x03';
    return r;
}

uint32_t Crc32(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : bytes) {
        crc ^= static_cast<uint8_t>(ch);
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

// The CRC is taken over the image as it stands at the call, so blocks added after the closing one
// count. An A8 meter never closes an image, so it gives false.
bool MeterEngine::firmwareComplete() const {
    return firmwareClosed_ && firmwareClosingCrc_ == Crc32(firmwareImage_);
}

// meter_ is declared before images_ and so is initialised first; the size must come from it, as
// the parameter has been moved from.
MeterEngine::MeterEngine(SimMeter meter) : meter_(std::move(meter)), images_(meter_.logs.size()) {}

// Builds a log's image at its first read and keeps it for the requests that follow. Callers check
// the index beforehand. images_ is never resized, so the reference stays valid.
const std::string& MeterEngine::Image(int log) {
    auto& image = images_[static_cast<std::size_t>(log)];
    if (image.empty()) image = meter_.logs[static_cast<std::size_t>(log)].Image();
    return image;
}

// A frame is 0x02, code, length n, n payload bytes and 0x03: with n = 4 it takes 8 bytes and the
// end mark is at index 7. An incomplete frame waits in pending_ for the next call, and one call
// may answer several frames.
std::string MeterEngine::Receive(std::string_view bytes) {
    pending_ += bytes;
    std::string out;
    while (!pending_.empty()) {
        if (pending_[0] != '\x02') {
            pending_.erase(0, 1);
            continue;
        }
        if (pending_.size() < 3) break;
        const std::size_t n = static_cast<unsigned char>(pending_[2]);
        if (pending_.size() < n + 4) break;
        if (pending_[n + 3] != '\x03') {
            // Only the 0x02 is dropped, so a real frame that starts inside the rejected stretch is
            // still found.
            pending_.erase(0, 1);
            continue;
        }
        std::string frame = pending_.substr(0, n + 4);
        pending_.erase(0, n + 4);
        frames_.push_back(frame);
        // A flooding meter goes on until it is asked something else.
        flooding_ = false;
        // A silent or stopped meter still records its frames. flooding_ is cleared before this
        // call because Answer may set it again.
        if (!meter_.misbehave.silent && !stopped_)
            out += Answer(static_cast<uint8_t>(frame[1]), std::string_view(frame).substr(3, n));
    }
    return out;
}

std::string MeterEngine::Answer(uint8_t code, std::string_view payload) {
    const Misbehaviour& mis = meter_.misbehave;
    // Reads a 32-bit value from the payload; one that is cut short gives -1, which the range
    // checks below turn into an empty reply.
    const auto index = [&](std::size_t at) { return payload.size() >= at + 4 ? GetLong(std::string(payload.substr(at, 4)), 0) : -1; };
    switch (code) {
        case 0x01: {
            // Unanswered requests count too: with silentIdentifies = 1 the first sees 0 < 1 and
            // gets nothing, the second is answered.
            if (identifies_++ < mis.silentIdentifies) return "";
            std::string id = Le32(meter_.firmware);
            if (meter_.product) id += Le32(*meter_.product);
            id += Le32(meter_.model) + Le32(meter_.serial);
            std::string reply = ReplyFrame(code, id);
            // The length covers the whole frame: 18 appends two zero bytes to a 16-byte reply, but
            // cuts two bytes, end mark included, off a 20-byte one.
            if (mis.identityLength > 0) reply.resize(static_cast<std::size_t>(mis.identityLength), '\0');
            flooding_ = mis.floodBytes > 0;
            return reply;
        }
        case 0x02:
            return ReplyFrame(code, Le32(static_cast<int32_t>(meter_.logs.size())));
        case 0x03: {
            const int32_t i = index(0);
            if (i < 0 || i >= static_cast<int32_t>(meter_.logs.size())) return ReplyFrame(code, "");
            std::string header = meter_.logs[static_cast<std::size_t>(i)].HeaderBytes();
            if (mis.claimLog == i + 1) PutLong(header, 0, mis.claimLength);
            return ReplyFrame(code, header);
        }
        case 0x04: {
            const int32_t i = index(0);
            const int32_t offset = index(4);
            if (i < 0 || i >= static_cast<int32_t>(meter_.logs.size()) || offset < 0) return ReplyFrame(code, "");
            if (mis.stopLog == i + 1 && offset >= mis.stopOffset) {
                // Nothing clears stopped_, so from here on requests of every kind go unanswered,
                // even after a port reopen.
                stopped_ = true;
                lineClosed_ = mis.closeLine;
                return "";
            }
            const std::string& image = Image(i);
            std::size_t from = std::min(static_cast<std::size_t>(offset), image.size());
            std::string reply;
            // Normally one frame per request, without payload when the offset is at or past the
            // end. With endlessReply a 700-byte image read from offset 300 gives frames of 255 and
            // 145 payload bytes.
            do {
                const std::size_t n = std::min<std::size_t>(255, image.size() - from);
                reply += ReplyFrame(code, std::string_view(image).substr(from, n));
                from += n;
            } while (mis.endlessReply && from < image.size());
            flooding_ = mis.endlessReply;
            return reply;
        }
        case 0x06:
            firmwareStarted_ = true;
            firmwareImage_.clear();
            firmwareBlocks_ = 0;
            firmwareClosed_ = false;
            return ReplyFrame(code, "");
        case 0x05: {
            // The count rises only while this fault is set. With firmwareStopBlock = 3 two blocks
            // are answered, and the third silences the meter without being stored.
            if (mis.firmwareStopBlock > 0 && ++firmwareBlocks_ >= mis.firmwareStopBlock) {
                stopped_ = true;
                return "";
            }
            // The linear family's closing block: 12 bytes, 4096 and 4 before the CRC. An image block
            // of the same 12 bytes cannot be told from it on the wire.
            if (firmwareStarted_ && meter_.family == Family::Linear && payload.size() == 12 &&
                GetLong(std::string(payload.substr(0, 4)), 0) == 4096 && GetLong(std::string(payload.substr(4, 4)), 0) == 4) {
                firmwareClosed_ = true;
                firmwareClosingCrc_ = static_cast<uint32_t>(GetLong(std::string(payload.substr(8, 4)), 0));
            } else if (firmwareStarted_) {
                firmwareImage_ += payload;
            }
            return ReplyFrame(code, std::string(1, '\x06'));
        }
        default:
            return ReplyFrame(code, "");
    }
}

// The count runs on between calls, so the stream is the same however it is split: it begins 11,
// 48, 85. As 37 is odd, all 256 byte values occur before it repeats.
std::string MeterEngine::Noise(std::size_t n) {
    std::string out(n, '\0');
    for (auto& c : out) c = static_cast<char>(static_cast<unsigned char>((noiseCount_++ * 37 + 11) & 0xFF));
    return out;
}

}  // namespace jx::sim
