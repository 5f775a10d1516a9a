/*
 * Finds a meter by trying serial ports in turn, then exchanges command frames with it on the port
 * left open. FindInstrument must succeed first, since SendCommand and SendBinaryCommand use
 * whatever port the link has open. Both waiting loops pump events so a cancel can get through,
 * then look at the shared bCancelDownload flag. A cancelled exchange returns an empty string,
 * while port errors and timeouts come back as texts beginning "ERROR", so callers check the flag
 * as well as the reply.
 */
#include "download/serial_link.h"

#include <algorithm>
#include <vector>

#include "download/byte_conversions.h"

namespace jx {

namespace {

// Swallows a failure to close, so the caller's own result stands.
void CloseQuietly(SerialPort& comm) {
    try {
        if (comm.PortOpen()) comm.SetPortOpen(false);
    } catch (const SerialPortError&) {
    }
}

// The preferred port goes first and is not repeated: 7 gives 7, 1 to 6, then 8 to 255. A value
// outside 1 to 255, such as 0, gives plain ascending order.
std::vector<int16_t> ScanOrder(int16_t usePort) {
    std::vector<int16_t> order;
    const bool preferred = usePort >= 1 && usePort <= 255;
    if (preferred) order.push_back(usePort);
    for (int16_t p = 1; p <= 255; ++p)
        if (!preferred || p != usePort) order.push_back(p);
    return order;
}

// Returns at least `expected` bytes, and more if the last read brought more. With `expected` at 0
// or below it returns after one turn with whatever has arrived.
std::string SendAndWait(SerialLink& link, SerialPort::InputMode mode, std::string_view command, int32_t expected,
                        bool oneCharAtATime, int limitMs) {
    try {
        SerialPort& comm = link.Comm;
        comm.SetInputMode(mode);
        // Bytes left from an earlier exchange would otherwise count towards this reply's length.
        comm.ClearBuffers();
        if (oneCharAtATime) {
            for (std::size_t i = 0; i < command.size(); ++i) comm.Output(command.substr(i, 1));
        } else {
            comm.Output(command);
        }
        // Arriving bytes do not extend the limit: a trickling meter still times out.
        const int64_t start = link.clock.nowMs();
        std::string reply;
        // Room for the stated reply at once, as far as a stated length is worth trusting.
        constexpr int32_t kReserveAtMost = 1 << 16;
        if (expected > 0) reply.reserve(static_cast<std::size_t>(std::min(expected, kReserveAtMost)));
        for (;;) {
            link.pump.processEvents(kWaitTurnMs);
            if (link.download.bCancelDownload) return "";
            reply += comm.Input();
            // Tested before the time limit, so a reply completed in the last turn still counts. On
            // a timeout the partial reply is dropped.
            if (static_cast<int64_t>(reply.size()) >= expected) return reply;
            if (link.clock.nowMs() - start > limitMs) return "ERROR - TIMED OUT";
        }
    } catch (const SerialPortError& e) {
        return PortErrorText(e);
    }
}

// `offset` must not lie past the payload's end, or substr throws; callers check the reply's length
// first.
std::string DecimalField(std::string_view payload, std::size_t offset) {
    return std::to_string(BytesToLong(payload.substr(offset, 4)));
}

}  // namespace

// An empty payload gives four bytes: 02, the code, 00, 03. The length field is one byte, so a
// payload may hold at most 255 bytes.
std::string MakeFrame(uint8_t code, std::string_view payload) {
    std::string frame;
    frame.reserve(payload.size() + 4);
    frame += '\x02';
    frame += static_cast<char>(code);
    frame += static_cast<char>(payload.size() & 0xFF);
    frame += payload;
    frame += '\x03';
    return frame;
}

std::string_view ReplyPayload(std::string_view reply) {
    // Four bytes are framing alone; stopping here also keeps the subtraction below from wrapping
    // on shorter replies.
    if (reply.size() <= 4) return {};
    return reply.substr(3, reply.size() - 4);
}

bool IsErrorReply(std::string_view reply) { return reply.rfind("ERROR", 0) == 0; }

std::string PortErrorText(const SerialPortError& e) {
    return "ERROR - " + std::to_string(e.number) + ": " + e.description;
}

// A trial opening that leaves the port closed whatever the result, so the caller has to open it
// again.
bool TryOpenPort(SerialLink& link, int16_t port) {
    SerialPort& comm = link.Comm;
    CloseQuietly(comm);
    try {
        comm.SetCommPort(port);
        comm.SetInputMode(SerialPort::InputMode::Text);
    } catch (const SerialPortError&) {
        CloseQuietly(comm);
        return false;
    }
    bool opened = true;
    try {
        comm.SetPortOpen(true);
    } catch (const SerialPortError&) {
        opened = false;
    }
    CloseQuietly(comm);
    return opened;
}

std::string GetUsbInfo(SerialLink& link) {
    SerialPort& comm = link.Comm;
    try {
        for (bool retried = false;; retried = true) {
            comm.SetInputMode(SerialPort::InputMode::Text);
            comm.ClearBuffers();
            comm.Output(MakeFrame(kCmdIdentify));
            // A 16-byte identity is only known to be complete after the line has been quiet.
            int64_t lastChange = link.clock.nowMs();
            // No real count is -1, so the first pass always restarts the silence timer.
            int lastCount = -1;
            for (;;) {
                link.pump.processEvents(kWaitTurnMs);
                if (link.download.bCancelDownload) return "";
                const int count = comm.InBufferCount();
                const int64_t now = link.clock.nowMs();
                if (count != lastCount) lastChange = now;
                lastCount = count;
                // More than 20 bytes is no identity, however long the line keeps talking.
                if (count >= 20 || now - lastChange > kUsbInfoSilenceMs) break;
            }
            if (comm.InBufferCount() > 0) {
                std::string reply = comm.Input();
                return reply.empty() ? "NORESPONSE" : reply;
            }
            // The first silence closes and reopens the port and sends the command once more; only
            // a second one counts as no response.
            if (retried) return "NORESPONSE";
            comm.SetPortOpen(false);
            comm.SetPortOpen(true);
        }
    } catch (const SerialPortError& e) {
        return PortErrorText(e);
    }
}

bool FindInstrument(SerialLink& link, int16_t usePort, std::string& message,
                    const std::function<void(const std::string& device)>& identifying) {
    DownloadState& d = link.download;
    // A failed scan must not leave an earlier meter's identity behind.
    d.FirmwareVersion.clear();
    d.DeviceModel.clear();
    d.DeviceProduct.clear();
    d.DeviceSerialNumber.clear();
    d.bMeterResponded = false;
    message.clear();

    bool silentPortSeen = false;
    std::string lastError;
    for (const int16_t port : ScanOrder(usePort)) {
        if (!TryOpenPort(link, port)) continue;
        try {
            link.Comm.SetPortOpen(true);
        } catch (const SerialPortError&) {
            continue;
        }
        // A silent port costs seconds: the user sees which one is being waited on.
        if (identifying) identifying(link.Comm.DeviceName());
        const std::string reply = GetUsbInfo(link);
        // Comes before any look at the reply, because a cancel's empty string would otherwise be
        // taken for a wrong length.
        if (d.bCancelDownload) {
            message.clear();
            return false;
        }
        if (reply == "NORESPONSE") {
            d.bMeterResponded = false;
            silentPortSeen = true;
            continue;
        }
        d.bMeterResponded = true;
        std::string error;
        const std::string_view payload = std::string_view(reply).substr(std::min<std::size_t>(3, reply.size()));
        // Goes ahead of the length tests because an error text can be 16 or 20 characters long and
        // would be decoded as numbers.
        if (IsErrorReply(reply)) {
            error = reply;
        } else if (reply.size() == 16) {
            d.FirmwareVersion = DecimalField(payload, 0);
            d.DeviceModel = DecimalField(payload, 4);
            d.DeviceSerialNumber = DecimalField(payload, 8);
            return true;
        } else if (reply.size() == 20) {
            d.FirmwareVersion = DecimalField(payload, 0);
            // The longer reply has the product as its second field, which moves model and serial
            // number four bytes on. After a 16-byte reply DeviceProduct stays empty.
            d.DeviceProduct = "*" + DecimalField(payload, 4);
            d.DeviceModel = DecimalField(payload, 8);
            d.DeviceSerialNumber = DecimalField(payload, 12);
            return true;
        } else {
            error = "ERROR - Unexpected USB_INFO length returned";
        }
        lastError = error;
        // With no silent port so far, a bad answer ends the scan. After a silent one the scan goes
        // on, and the last error is reported if no later port identifies a meter.
        if (!silentPortSeen) {
            message = error;
            return false;
        }
    }
    message = lastError;
    return false;
}

std::string SendCommand(SerialLink& link, std::string_view command, int32_t expected, bool oneCharAtATime) {
    return SendAndWait(link, SerialPort::InputMode::Text, command, expected, oneCharAtATime, kCommandTimeoutMs);
}

std::string SendBinaryCommand(SerialLink& link, std::string_view command, int32_t expected) {
    return SendAndWait(link, SerialPort::InputMode::Binary, command, expected, false, kBinaryCommandTimeoutMs);
}

}  // namespace jx
