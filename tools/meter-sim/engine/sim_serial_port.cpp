/*
 * Stands in for a serial port inside the process: what is written goes straight to the engine
 * attached to the open port, and its replies wait in inbox_ as timed chunks. No thread moves them;
 * ReadyBytes works out from the clock how much has arrived, and InBufferCount, ClearInBuffer and
 * Input rely on it. A flood is a chunk without an end, so nothing queued behind it can be read.
 */
#include "sim_serial_port.h"

#include <algorithm>

namespace jx::sim {

MeterEngine& SimSerialPort::AttachMeter(int16_t port, SimMeter meter) {
    auto& slot = slots_[port];
    slot.engine = std::make_unique<MeterEngine>(std::move(meter));
    return *slot.engine;
}

// operator[] creates the slot; a port already there keeps its meter.
void SimSerialPort::AddEmptyPort(int16_t port) { slots_[port]; }

void SimSerialPort::AddBusyPort(int16_t port) { slots_[port].busy = true; }

MeterEngine* SimSerialPort::Engine(int16_t port) {
    const auto it = slots_.find(port);
    return it == slots_.end() ? nullptr : it->second.engine.get();
}

void SimSerialPort::SetCommPort(int16_t number) {
    if (open_) throw SerialPortError(kErrPortOpen, "Port already open");
    port_ = number;
}

void SimSerialPort::SetPortOpen(bool open) {
    // Closing does not throw and drops unread replies. The meter's own state, such as a stop point
    // it has reached, lives on in the engine.
    if (!open) {
        open_ = false;
        inbox_.clear();
        return;
    }
    if (open_) throw SerialPortError(kErrPortOpen, "Port already open");
    const auto it = slots_.find(port_);
    if (it == slots_.end()) throw SerialPortError(kErrInvalidPort, "Invalid port number");
    if (it->second.busy) throw SerialPortError(kErrUnavailable, "The port is busy");
    if (it->second.engine) it->second.engine->ResetLine();
    open_ = true;
    opened.push_back(port_);
}

void SimSerialPort::CheckOpen() const {
    if (!open_) throw SerialPortError(kErrNotOpen, "The device is not open");
    // After a line closure reads and writes both fail, yet the port can still be closed, as
    // SetPortOpen does not come through here.
    const auto it = slots_.find(port_);
    if (it != slots_.end() && it->second.engine && it->second.engine->LineClosed())
        throw SerialPortError(kErrRead, "The line was closed");
}

int64_t SimSerialPort::FloodWaiting(const Chunk& c, int64_t now) {
    if (now < c.readyMs) return 0;
    // The first batch arrives at readyMs itself. With 4096 bytes every 10 ms, 25 ms later 25 / 10
    // + 1 = 3 batches or 12288 bytes have come, less what was already taken.
    const int64_t arrived = ((now - c.readyMs) / c.flood->FloodMs() + 1) * c.flood->FloodBytes();
    return arrived - c.floodTaken;
}

std::size_t SimSerialPort::ReadyBytes() {
    const int64_t now = clock_.nowMs();
    std::size_t n = 0;
    for (const auto& c : inbox_) {
        if (c.flood) {
            n += static_cast<std::size_t>(FloodWaiting(c, now));
            break;
        }
        if (c.msPerByte <= 0) {
            if (c.readyMs <= now) n += c.bytes.size();
            continue;
        }
        if (now < c.readyMs) break;
        // At 2 ms per byte, 5 ms after readyMs 5 / 2 + 1 = 3 bytes are in. Later chunks wait
        // behind an unfinished one, which keeps the bytes in order.
        const auto ready = static_cast<std::size_t>((now - c.readyMs) / c.msPerByte + 1);
        n += std::min(ready, c.bytes.size());
        if (ready < c.bytes.size()) break;
    }
    return n;
}

int SimSerialPort::InBufferCount() {
    CheckOpen();
    return static_cast<int>(ReadyBytes());
}

void SimSerialPort::ClearInBuffer() {
    CheckOpen();
    // Only what has arrived is discarded; bytes still on their way come in later.
    std::size_t ready = ReadyBytes();
    std::vector<Chunk> keep;
    for (auto& c : inbox_) {
        if (c.flood) {
            c.floodTaken += static_cast<int64_t>(ready);
            keep.push_back(std::move(c));
            break;
        }
        if (ready >= c.bytes.size()) {
            ready -= c.bytes.size();
            continue;
        }
        // Moves the start on so that the remaining bytes keep their times: after 3 bytes at 2 ms
        // each a start of 100 becomes 106, when the fourth byte was due anyway.
        c.readyMs += static_cast<int64_t>(ready) * c.msPerByte;
        c.bytes.erase(0, ready);
        ready = 0;
        keep.push_back(std::move(c));
    }
    inbox_ = std::move(keep);
}

void SimSerialPort::Output(std::string_view bytes) {
    CheckOpen();
    if (failNextOutput) {
        const int n = failNextOutput;
        // Cleared before the throw so that only one write fails; the engine never sees the bytes
        // of that write.
        failNextOutput = 0;
        throw SerialPortError(n, "Write failed");
    }
    MeterEngine* engine = Engine(port_);
    if (!engine) return;
    std::string reply = engine->Receive(bytes);
    // A flood ends when the meter is asked something else; what has arrived of it stays.
    for (auto& c : inbox_) {
        if (!c.flood || engine->Flooding()) continue;
        // FloodWaiting needs flood and readyMs as they were, so this comes before both are
        // overwritten.
        c.bytes = engine->Noise(static_cast<std::size_t>(FloodWaiting(c, clock_.nowMs())));
        c.flood = nullptr;
        c.readyMs = clock_.nowMs();
        c.msPerByte = 0;
    }
    std::erase_if(inbox_, [](const Chunk& c) { return !c.flood && c.bytes.empty(); });
    if (reply.empty()) return;
    const int trickle = engine->meter().misbehave.trickleMsPerByte;
    inbox_.push_back({clock_.nowMs(), trickle, std::move(reply)});
    if (engine->Flooding()) inbox_.push_back({clock_.nowMs(), 0, "", engine, 0});
}

std::string SimSerialPort::Input() {
    CheckOpen();
    std::size_t ready = ReadyBytes();
    std::string out;
    out.reserve(ready);
    std::vector<Chunk> keep;
    for (auto& c : inbox_) {
        if (c.flood) {
            out += c.flood->Noise(ready);
            c.floodTaken += static_cast<int64_t>(ready);
            keep.push_back(std::move(c));
            break;
        }
        const std::size_t take = std::min(ready, c.bytes.size());
        out.append(c.bytes, 0, take);
        ready -= take;
        if (take < c.bytes.size()) {
            c.readyMs += static_cast<int64_t>(take) * c.msPerByte;
            c.bytes.erase(0, take);
            keep.push_back(std::move(c));
        }
    }
    inbox_ = std::move(keep);
    return out;
}

}  // namespace jx::sim
