#pragma once
// The serial port as the program sees it, with simulated meters behind some port numbers (in-process).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/serial_port.h"
#include "sim_meter.h"

namespace jx::sim {

class SimSerialPort : public SerialPort {
public:
    explicit SimSerialPort(Clock& clock) : clock_(clock) {}

    // A port with a meter behind it; returns its engine.
    MeterEngine& AttachMeter(int16_t port, SimMeter meter);
    // A port that opens but has nothing on the line.
    void AddEmptyPort(int16_t port);
    // A port that is listed but refuses to open (busy).
    void AddBusyPort(int16_t port);
    MeterEngine* Engine(int16_t port);

    // Port numbers in the order they were opened.
    std::vector<int16_t> opened;
    // The next write fails with this error number (0: none).
    int failNextOutput = 0;

    void SetCommPort(int16_t number) override;
    int16_t CommPort() const override { return port_; }
    std::string DeviceName() const override { return "COM" + std::to_string(port_); }
    void SetPortOpen(bool open) override;
    bool PortOpen() const override { return open_; }
    void SetInputMode(InputMode mode) override { mode_ = mode; }
    InputMode inputMode() const { return mode_; }
    int InBufferCount() override;
    void ClearInBuffer() override;
    void ClearOutBuffer() override {}
    void Output(std::string_view bytes) override;
    std::string Input() override;
    void SetSettings(const std::string& settings) override { settings_ = settings; }
    const std::string& settings() const { return settings_; }
    void SetEventHandler(std::function<void(int)> handler) override { handler_ = std::move(handler); }
    // Raises a line event as the hardware would.
    void RaiseEvent(int code) { if (handler_) handler_(code); }

private:
    struct Slot {
        std::unique_ptr<MeterEngine> engine;
        bool busy = false;
    };
    struct Chunk {
        int64_t readyMs;
        int msPerByte;
        std::string bytes;
        // A flood: from readyMs on, floodBytes more every floodMs, for as long as the meter floods.
        MeterEngine* flood = nullptr;
        int64_t floodTaken = 0;
    };
    static int64_t FloodWaiting(const Chunk& c, int64_t now);
    void CheckOpen() const;
    std::size_t ReadyBytes();

    Clock& clock_;
    std::map<int16_t, Slot> slots_;
    int16_t port_ = 1;
    bool open_ = false;
    InputMode mode_ = InputMode::Text;
    std::vector<Chunk> inbox_;
    std::string settings_;
    std::function<void(int)> handler_;
};

}  // namespace jx::sim
