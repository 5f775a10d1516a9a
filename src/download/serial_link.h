#pragma once
// Finding the meter and the send-and-wait exchanges every conversation is built on.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "state/download_state.h"
#include "platform/clock.h"
#include "platform/serial_port.h"

namespace jx {

// What a conversation needs: the port, time, the interface's events and the cancel flag.
struct SerialLink {
    SerialPort& Comm;
    Clock& clock;
    EventPump& pump;
    DownloadState& download;
};

// Longest a wait loop blocks in one turn; the pump returns sooner when bytes arrive.
inline constexpr int kWaitTurnMs = 50;
inline constexpr int kUsbInfoSilenceMs = 2000;
inline constexpr int kCommandTimeoutMs = 5000;
inline constexpr int kBinaryCommandTimeoutMs = 2000;

enum CommandCode : uint8_t {
    kCmdIdentify = 0x01,
    kCmdLogCount = 0x02,
    kCmdLogHeader = 0x03,
    kCmdLogData = 0x04,
    kCmdFirmwareBlock = 0x05,
    kCmdStartFirmware = 0x06,
};

// 0x02, code, payload length, payload, 0x03.
std::string MakeFrame(uint8_t code, std::string_view payload = {});
// Replies carry three leading bytes and one trailing byte around the payload.
std::string_view ReplyPayload(std::string_view reply);
bool IsErrorReply(std::string_view reply);
std::string PortErrorText(const SerialPortError& e);

bool TryOpenPort(SerialLink& link, int16_t port);
// The identify exchange on the open port: the reply, "", "NORESPONSE" or an "ERROR" text.
std::string GetUsbInfo(SerialLink& link);
// Scans the ports, `usePort` first when it is 1..255; on true the port stays open at the meter.
// `identifying` hears the device name of each port that opened, before it is asked who it is.
bool FindInstrument(SerialLink& link, int16_t usePort, std::string& message,
                    const std::function<void(const std::string& device)>& identifying = {});
std::string SendCommand(SerialLink& link, std::string_view command, int32_t expected, bool oneCharAtATime = false);
std::string SendBinaryCommand(SerialLink& link, std::string_view command, int32_t expected);

}  // namespace jx
