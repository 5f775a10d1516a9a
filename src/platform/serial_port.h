#pragma once
// The one serial port of the program, with exactly the operations the meter conversations use.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace jx {

// A failed port operation; the link routines turn it into "ERROR - number: description".
class SerialPortError : public std::runtime_error {
public:
    SerialPortError(int errorNumber, const std::string& errorDescription)
        : std::runtime_error(errorDescription), number(errorNumber), description(errorDescription) {}
    int number;
    std::string description;
};

// Error numbers the adapters use.
enum SerialErrorNumber : int {
    kErrInvalidPort = 8002,     // no device behind the port number
    kErrPortOpen = 8005,        // number changed while open
    kErrNotOpen = 8012,         // operation on a closed port
    kErrUnavailable = 8010,     // the device refuses to open (busy, no permission)
    kErrSettings = 8015,        // line settings rejected
    kErrRead = 8020,            // the line failed or was closed under us
    kErrWrite = 8021,
};

class SerialPort {
public:
    enum class InputMode { Text, Binary };

    virtual ~SerialPort() = default;
    // Port numbers 1..255; set while closed.
    virtual void SetCommPort(int16_t number) = 0;
    virtual int16_t CommPort() const = 0;
    // The device the current port number stands for ("/dev/ttyUSB0"), "" when none.
    virtual std::string DeviceName() const = 0;
    virtual void SetPortOpen(bool open) = 0;
    virtual bool PortOpen() const = 0;
    // Both modes hand back bytes, one char per byte; the mode is kept for callers that set it.
    virtual void SetInputMode(InputMode mode) = 0;
    // Bytes waiting to be read.
    virtual int InBufferCount() = 0;
    virtual void ClearInBuffer() = 0;
    virtual void ClearOutBuffer() = 0;
    // Both, as every exchange starts; an adapter may ask the line once for the two.
    virtual void ClearBuffers() {
        ClearInBuffer();
        ClearOutBuffer();
    }
    virtual void Output(std::string_view bytes) = 0;
    // Reads and removes everything waiting.
    virtual std::string Input() = 0;
    // "115200,N,8,1": speed, parity, data bits, stop bits.
    virtual void SetSettings(const std::string& settings) = 0;
    // Line events and errors by their codes (3..7 events, 1001..1011 errors); called from the event pump.
    virtual void SetEventHandler(std::function<void(int code)> handler) = 0;
};

}  // namespace jx
