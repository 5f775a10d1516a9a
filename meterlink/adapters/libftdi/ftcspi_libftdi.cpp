// FTCSPI over libftdi1's MPSSE engine, for the MPSSE channels of FT2232
// (C/D: channel A; H: A and B) and FT4232H (A and B) adapters.
//
// Pins of the channel's low byte: ADBUS0 SK (clock), ADBUS1 DO, ADBUS2 DI,
// ADBUS3 chip select; start conditions may move chip select to ADBUS4..7
// (pins 1..4). The chip-select pin rests at the state the start condition
// gives and takes the opposite state for the length of a transfer.
// The clock is 12 MHz / ((1 + divisor) * 2) on every supported chip.
#include <ftdi.h>
#include <libusb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ftcspi.h"

namespace {

// Zero must stay the success value, because callers test a status with a plain if. Each code here
// also has an entry in kTexts; a new one without an entry would make SPI_GetErrorCodeString answer
// kInvalidStatus.
enum Status : FTC_STATUS {
    kSuccess = 0,
    kInvalidHandle = 1,
    kDeviceNotFound = 2,
    kDeviceNotOpened = 3,
    kIoError = 4,
    kInsufficientResources = 5,
    kFailedToCompleteCommand = 20,
    kFailedToSynchronize = 21,
    kInvalidDeviceNameIndex = 22,
    kNullPointer = 23,
    kNameBufferTooSmall = 24,
    kInvalidDeviceName = 25,
    kInvalidLocationId = 26,
    kDeviceInUse = 27,
    kInvalidClockDivisor = 29,
    kInvalidControlBits = 30,
    kInvalidControlBytes = 31,
    kControlBufferTooSmall = 32,
    kInvalidDataBits = 33,
    kInvalidDataBytes = 34,
    kDataBufferTooSmall = 35,
    kInvalidChipSelectPin = 36,
    kWaitNotSupported = 37,
    kUsbUnavailable = 38,
    kInvalidLanguage = 39,
    kInvalidStatus = 40,
    kMessageBufferTooSmall = 41,
    kTimeout = 42,
};

const std::map<FTC_STATUS, const char*> kTexts = {
    {kSuccess, "The call succeeded."},
    {kInvalidHandle, "The handle does not belong to an open adapter."},
    {kDeviceNotFound, "No FTDI adapter with that name and location is connected."},
    {kDeviceNotOpened, "The FTDI adapter could not be opened."},
    {kIoError, "The transfer to or from the FTDI adapter failed."},
    {kInsufficientResources, "There is not enough memory for the FTDI adapter."},
    {kFailedToCompleteCommand, "The FTDI adapter did not complete the command."},
    {kFailedToSynchronize, "The FTDI adapter's MPSSE engine did not answer."},
    {kInvalidDeviceNameIndex, "There is no FTDI adapter with that index."},
    {kNullPointer, "A required buffer or address was missing."},
    {kNameBufferTooSmall, "The buffer is too small for the adapter's name."},
    {kInvalidDeviceName, "No FTDI adapter has that name."},
    {kInvalidLocationId, "No FTDI adapter is at that location."},
    {kDeviceInUse, "The FTDI adapter is in use by another program."},
    {kInvalidClockDivisor, "The clock divisor must be from 0 to 65535."},
    {kInvalidControlBits, "The number of control bits must be from 2 to 2040."},
    {kInvalidControlBytes, "The number of control bytes does not match the control bits."},
    {kControlBufferTooSmall, "The control buffer is missing."},
    {kInvalidDataBits, "The number of data bits must be from 2 to 524280."},
    {kInvalidDataBytes, "The number of data bytes does not match the data bits."},
    {kDataBufferTooSmall, "The data buffer is missing."},
    {kInvalidChipSelectPin, "The chip-select pin must be from 0 to 4."},
    {kWaitNotSupported, "Waiting for a write to complete is not supported by this library."},
    {kUsbUnavailable, "USB devices cannot be reached on this computer (no USB access)."},
    {kInvalidLanguage, "Only the language EN is available."},
    {kInvalidStatus, "The status code is unknown."},
    {kMessageBufferTooSmall, "The buffer is too small for the message."},
    {kTimeout, "The FTDI adapter did not answer in time."},
};

constexpr int kVendor = 0x0403;
// Bit positions in the channel's low byte, used both for pin levels and for the direction mask,
// where a set bit means output.
constexpr unsigned char kPinSk = 0x01, kPinDo = 0x02;

// One MPSSE channel as the caller sees it. An adapter with two of them yields two entries that
// differ in name suffix, location and interface.
struct Channel {
    std::string name;
    FTC_DWORD location;
    int product;
    ftdi_interface interface;
};

// Closes the USB device before the context that holds it is freed.
struct FtdiDeleter {
    void operator()(ftdi_context* c) const {
        ftdi_usb_close(c);
        ftdi_free(c);
    }
};

// Owns the context of one open channel, so removing the map entry is what closes the device.
struct Open {
    std::unique_ptr<ftdi_context, FtdiDeleter> ftdi;
};

std::map<FTC_HANDLE, Open>& handles() {
    static std::map<FTC_HANDLE, Open> h;
    return h;
}
// Numbers count upwards and are not reused after a close, so a stale handle is not mistaken for a
// newer adapter's.
FTC_HANDLE nextHandle = 1;

// Location: USB bus and address, and the channel in the low nibble.
FTC_DWORD locationOf(libusb_device* dev, int channel) {
    // Bus 1, address 5, channel B gives 0x10000 | 0x50 | 2 = 0x10052. The value depends on where
    // the adapter is plugged in and changes when the bus assigns it a new address.
    return (static_cast<FTC_DWORD>(libusb_get_bus_number(dev)) << 16) |
           (static_cast<FTC_DWORD>(libusb_get_device_address(dev)) << 4) | static_cast<FTC_DWORD>(channel + 1);
}

// Lists every MPSSE channel; calls use(dev, channel) while the device list is alive.
template <typename Use>
FTC_STATUS forEachChannel(Use use) {
    // ftdi_new fails when libusb cannot start, which is the usual case.
    ftdi_context* ctx = ftdi_new();
    if (!ctx) return kUsbUnavailable;
    // Stays kSuccess when no adapter is connected: an empty list is a valid result, not an error.
    FTC_STATUS status = kSuccess;
    // This order, and the order libftdi lists devices in, defines the indexes that
    // SPI_GetDeviceNameLocID uses.
    for (int product : {0x6010, 0x6011}) {
        ftdi_device_list* list = nullptr;
        const int found = ftdi_usb_find_all(ctx, &list, kVendor, product);
        if (found < 0) {
            status = kUsbUnavailable;
            break;
        }
        for (ftdi_device_list* d = list; d; d = d->next) {
            libusb_device_descriptor desc{};
            libusb_get_device_descriptor(d->dev, &desc);
            // FT2232C/D (bcdDevice 0x0500) has one MPSSE channel, the H chips two.
            const int channels = product == 0x6010 && desc.bcdDevice == 0x0500 ? 1 : 2;
            char description[128] = {};
            // Reading the strings can fail, for instance when the device cannot be opened, so a
            // fixed name stands in. SPI_OpenEx compares names produced here, so listing and
            // opening must arrive at the same text.
            if (ftdi_usb_get_strings(ctx, d->dev, nullptr, 0, description, sizeof description, nullptr, 0) < 0)
                std::snprintf(description, sizeof description, "%s", product == 0x6010 ? "FT2232" : "FT4232");
            for (int c = 0; c < channels; ++c) {
                Channel ch{std::string(description) + (c ? " B" : " A"), locationOf(d->dev, c), product,
                           c ? INTERFACE_B : INTERFACE_A};
                // A callback returns true to stop the search. The result is then kSuccess whatever
                // the callback found, so callbacks pass their own outcome through a captured
                // variable.
                if (use(d->dev, ch)) {
                    ftdi_list_free(&list);
                    ftdi_free(ctx);
                    return kSuccess;
                }
            }
        }
        ftdi_list_free(&list);
    }
    ftdi_free(ctx);
    return status;
}

// Returns null for an unknown or closed handle. The map keeps ownership; the pointer is good until
// SPI_Close erases the entry.
ftdi_context* contextOf(FTC_HANDLE h) {
    const auto it = handles().find(h);
    return it == handles().end() ? nullptr : it->second.ftdi.get();
}

// libftdi fills in the type when it opens the device, so this is meaningful only for a context
// from handles().
bool isHighSpeed(const ftdi_context* c) { return c->type == TYPE_2232H || c->type == TYPE_4232H; }

// libftdi may accept only part of the buffer, so writing resumes at done. A result of zero counts
// as a failure; otherwise the loop could spin forever.
FTC_STATUS writeAll(ftdi_context* c, const std::vector<unsigned char>& cmd) {
    std::size_t done = 0;
    while (done < cmd.size()) {
        const int n = ftdi_write_data(c, cmd.data() + done, static_cast<int>(cmd.size() - done));
        if (n <= 0) return kIoError;
        done += static_cast<std::size_t>(n);
    }
    return kSuccess;
}

// got holds the bytes received even when the call fails. An empty read is normal while the chip
// has nothing to send, so it ends the wait only once two seconds have passed since the start; a
// read that brings data is not cut short by the deadline.
FTC_STATUS readAll(ftdi_context* c, unsigned char* out, std::size_t count, std::size_t& got) {
    got = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (got < count) {
        const int n = ftdi_read_data(c, out + got, static_cast<int>(count - got));
        if (n < 0) return kIoError;
        got += static_cast<std::size_t>(n);
        if (n == 0 && std::chrono::steady_clock::now() > deadline) return kTimeout;
    }
    return kSuccess;
}

// One transfer: pins to their start states, chip select active, the
// clocked parts, chip select back to rest.
class Transfer {
public:
    // Queues everything up to the moment chip select becomes active; nothing reaches the adapter
    // before run(). The pin number must already have passed checkStart.
    Transfer(const FTC_INIT_CONDITION& start, const FTC_HIGHER_OUTPUT_PINS* high) {
        // Pin 0 gives 0x08, pin 1 gives 0x10 and pin 4 gives 0x80, the top bit of the byte.
        cs_ = static_cast<unsigned char>(0x08 << start.dwChipSelectPin);
        // With clock and data low and chip select high on pin 0, rest_ is 0x08, dir_ is 0x0B and
        // the active value sent below is 0x00.
        rest_ = static_cast<unsigned char>((start.bClockPinState ? kPinSk : 0) | (start.bDataOutPinState ? kPinDo : 0) |
                                           (start.bChipSelectPinState ? cs_ : 0));
        // Only clock, data out and the chosen chip select are outputs. DI and the other pins of
        // the low byte stay inputs.
        dir_ = static_cast<unsigned char>(kPinSk | kPinDo | cs_);
        // Clock and data take their start levels while chip select is still at rest, so the meter
        // sees no stray edge once it is selected.
        low(rest_);
        // Without this argument no command for the high byte is queued and its pins keep their
        // state.
        if (high) {
            const FTC_BOOL used[] = {high->bPin1State, high->bPin2State, high->bPin3State, high->bPin4State};
            const FTC_BOOL level[] = {high->bPin1ActiveState, high->bPin2ActiveState, high->bPin3ActiveState,
                                      high->bPin4ActiveState};
            unsigned char value = 0, dir = 0;
            for (int i = 0; i < 4; ++i) {
                // An unused pin becomes an input. With pins 1 and 3 used and only pin 3 high, dir
                // is 0x05 and value is 0x04.
                if (used[i]) dir |= static_cast<unsigned char>(1 << i);
                if (used[i] && level[i]) value |= static_cast<unsigned char>(1 << i);
            }
            cmd_.insert(cmd_.end(), {SET_BITS_HIGH, value, dir});
        }
        // The exclusive-or flips chip select and leaves clock and data alone, so it works for
        // active-low and active-high devices alike.
        low(static_cast<unsigned char>(rest_ ^ cs_));
    }
    // Clocks bits out (write) or in (read) with the given bit order and edge.
    void clock(bool read, FTC_DWORD bits, const unsigned char* data, bool msbFirst, bool posEdge) {
        // Starts from most significant bit first on the rising edge, which needs no extra flags;
        // the two tests below add a flag for each departure from that.
        unsigned char op = read ? MPSSE_DO_READ : MPSSE_DO_WRITE;
        if (!msbFirst) op |= MPSSE_LSB;
        if (!posEdge) op |= read ? MPSSE_READ_NEG : MPSSE_WRITE_NEG;
        FTC_DWORD bytes = bits / 8;
        // Whole bytes first. The command's 16-bit length field holds the count minus one, hence at
        // most 65536 bytes per command. The callers' limit of 524280 bits is 65535 bytes, which
        // fits in one command with length bytes 0xFE 0xFF.
        for (FTC_DWORD at = 0; at < bytes;) {
            const FTC_DWORD n = std::min<FTC_DWORD>(bytes - at, 65536);
            cmd_.insert(cmd_.end(), {op, static_cast<unsigned char>((n - 1) & 0xFF), static_cast<unsigned char>((n - 1) >> 8)});
            if (!read) cmd_.insert(cmd_.end(), data + at, data + at + n);
            at += n;
        }
        // One to seven remaining bits need the bit-mode form, whose length is also stored minus
        // one. Thirteen bits become one whole byte and then five bits with length 4, taken from
        // data[1] when writing.
        if (const FTC_DWORD rest = bits % 8) {
            cmd_.insert(cmd_.end(), {static_cast<unsigned char>(op | MPSSE_BITMODE), static_cast<unsigned char>(rest - 1)});
            if (!read) cmd_.push_back(data[bytes]);
        }
        // A partial byte comes back as a full one, so reading 12 bits adds 2. run() waits for
        // exactly this many bytes; a wrong total would end in a timeout or leave bytes behind for
        // the next read.
        if (read) replyBytes_ += bytes + (bits % 8 ? 1 : 0);
    }
    // Ends the transfer with chip select back at rest and sends the whole queue. cmd_ is not
    // cleared, so a Transfer serves one run. reply may be null only if no read was clocked.
    FTC_STATUS run(ftdi_context* c, unsigned char* reply, FTC_DWORD* got) {
        low(rest_);
        // Makes the chip return its read data at once instead of holding it until its buffer fills
        // or the latency timer expires.
        cmd_.push_back(SEND_IMMEDIATE);
        if (const FTC_STATUS s = writeAll(c, cmd_)) return s;
        std::size_t n = 0;
        const FTC_STATUS s = replyBytes_ ? readAll(c, reply, replyBytes_, n) : kSuccess;
        // Set after a failed read too, so the caller learns how many bytes arrived before a
        // timeout.
        if (got) *got = static_cast<FTC_DWORD>(n);
        return s;
    }

private:
    // Each command carries level and direction together, so dir_ must be set before the first
    // call.
    void low(unsigned char value) { cmd_.insert(cmd_.end(), {SET_BITS_LOW, value, dir_}); }
    std::vector<unsigned char> cmd_;
    unsigned char cs_ = 0x08, rest_ = 0, dir_ = 0x0B;
    std::size_t replyBytes_ = 0;
};

// The upper limit of 2040 bits is 255 bytes. The byte count is rounded up, so 9 bits need 2 bytes;
// a larger buffer is accepted and its excess ignored.
FTC_STATUS checkControl(FTC_DWORD bits, const unsigned char* buffer, FTC_DWORD bytes) {
    if (bits < 2 || bits > 2040) return kInvalidControlBits;
    if (!buffer) return kControlBufferTooSmall;
    if (bytes < (bits + 7) / 8) return kInvalidControlBytes;
    return kSuccess;
}

// Guards the shift in Transfer: with a pin above 4 the chip-select bit would fall outside the byte
// and no pin would be selected.
FTC_STATUS checkStart(const FTC_INIT_CONDITION* start) {
    if (!start) return kNullPointer;
    return start->dwChipSelectPin > 4 ? kInvalidChipSelectPin : kSuccess;
}

}  // namespace

extern "C" {

FTCSPI_EXPORT FTC_STATUS SPI_GetNumDevices(FTC_DWORD* numDevices) {
    if (!numDevices) return kNullPointer;
    FTC_DWORD count = 0;
    // Returning false each time makes the search visit every channel, so an adapter with two
    // channels counts twice.
    const FTC_STATUS s = forEachChannel([&](libusb_device*, const Channel&) {
        ++count;
        return false;
    });
    *numDevices = s ? 0 : count;
    return s;
}

// Walks the channels until the index is reached. Indexes follow the current listing and may shift
// when an adapter is plugged in or removed, which is why opening goes by name and location
// instead.
FTCSPI_EXPORT FTC_STATUS SPI_GetDeviceNameLocID(FTC_DWORD index, char* nameBuffer, FTC_DWORD bufferSize,
                                                FTC_DWORD* locationId) {
    if (!nameBuffer || !locationId) return kNullPointer;
    FTC_DWORD at = 0;
    FTC_STATUS result = kInvalidDeviceNameIndex;
    const FTC_STATUS s = forEachChannel([&](libusb_device*, const Channel& ch) {
        if (at++ != index) return false;
        // The extra byte is for the terminating zero: "FT2232 A" needs a buffer of 9. When it is
        // too small, neither output is written.
        if (ch.name.size() + 1 > bufferSize) {
            result = kNameBufferTooSmall;
        } else {
            std::memcpy(nameBuffer, ch.name.c_str(), ch.name.size() + 1);
            *locationId = ch.location;
            result = kSuccess;
        }
        return true;
    });
    // A failed listing takes precedence, because result would then still claim that the index was
    // wrong.
    return s ? s : result;
}

// Looks for the location first and checks the name only there. No match leaves kInvalidLocationId;
// a match under another name gives kInvalidDeviceName, for instance when a different adapter now
// sits at that address.
FTCSPI_EXPORT FTC_STATUS SPI_OpenEx(const char* name, FTC_DWORD locationId, FTC_HANDLE* handle) {
    if (!name || !handle) return kNullPointer;
    FTC_STATUS result = kInvalidLocationId;
    const FTC_STATUS s = forEachChannel([&](libusb_device* dev, const Channel& ch) {
        if (ch.location != locationId) return false;
        if (ch.name != name) {
            result = kInvalidDeviceName;
            return true;
        }
        // The channel needs a context of its own, since forEachChannel frees the one it lists
        // with. Until it is moved into the map, the unique_ptr releases it on each early return.
        std::unique_ptr<ftdi_context, FtdiDeleter> c(ftdi_new());
        if (!c) {
            result = kInsufficientResources;
            return true;
        }
        // Has to precede the open call, which claims the interface chosen here.
        ftdi_set_interface(c.get(), ch.interface);
        const int r = ftdi_usb_open_dev(c.get(), dev);
        if (r < 0) {
            // libftdi reports -5 when it cannot claim the interface, typically because something
            // else holds it.
            result = r == -5 ? kDeviceInUse : kDeviceNotOpened;
            return true;
        }
        *handle = nextHandle++;
        handles()[*handle] = Open{std::move(c)};
        result = kSuccess;
        return true;
    });
    return s ? s : result;
}

// Erasing the entry runs FtdiDeleter, which closes the device. A second close of the same handle
// finds nothing and gives kInvalidHandle.
FTCSPI_EXPORT FTC_STATUS SPI_Close(FTC_HANDLE handle) {
    return handles().erase(handle) ? kSuccess : kInvalidHandle;
}

FTCSPI_EXPORT FTC_STATUS SPI_GetClock(FTC_DWORD clockDivisor, FTC_DWORD* clockFrequencyHz) {
    if (!clockFrequencyHz) return kNullPointer;
    // Besides matching the chip's 16-bit divisor, the limit keeps 1 + clockDivisor from wrapping
    // to zero. The division drops fractions: 6 gives 857142 Hz.
    if (clockDivisor > 65535) return kInvalidClockDivisor;
    *clockFrequencyHz = 6000000 / (1 + clockDivisor);
    return kSuccess;
}

// Must follow SPI_OpenEx and precede transfers, which consist of MPSSE commands that the channel
// understands only in this mode.
FTCSPI_EXPORT FTC_STATUS SPI_InitDevice(FTC_HANDLE handle, FTC_DWORD clockDivisor) {
    ftdi_context* c = contextOf(handle);
    if (!c) return kInvalidHandle;
    if (clockDivisor > 65535) return kInvalidClockDivisor;
    // The steps run in order and stop at the first failure. The flush discards old bytes that
    // would otherwise be taken for the echo below, and the mode is reset before MPSSE is switched
    // on. The 2 ms latency brings short replies back quickly.
    if (ftdi_usb_reset(c) < 0 || ftdi_set_latency_timer(c, 2) < 0 || ftdi_tcioflush(c) < 0 ||
        ftdi_set_bitmode(c, 0, BITMODE_RESET) < 0 || ftdi_set_bitmode(c, 0, BITMODE_MPSSE) < 0)
        return kIoError;
    // A bad opcode must come back as 0xFA and the opcode: proof the engine listens.
    unsigned char echo[2] = {};
    std::size_t got = 0;
    if (writeAll(c, {0xAA}) || readAll(c, echo, 2, got) || echo[0] != 0xFA || echo[1] != 0xAA)
        return kFailedToSynchronize;
    // The older chips do not know the three opcodes for the H chips, so those are queued only when
    // the type matches.
    std::vector<unsigned char> setup;
    // The H chips run from 60 MHz; dividing by five gives the 12 MHz of the older chips.
    if (isHighSpeed(c)) setup.insert(setup.end(), {EN_DIV_5, DIS_ADAPTIVE, DIS_3_PHASE});
    // The divisor goes low byte first: 300 is sent as 0x2C 0x01. The direction 0x0B makes clock,
    // data out and ADBUS3 outputs; each Transfer later sets levels and directions anew.
    setup.insert(setup.end(), {LOOPBACK_END, TCK_DIVISOR, static_cast<unsigned char>(clockDivisor & 0xFF),
                               static_cast<unsigned char>(clockDivisor >> 8), SET_BITS_LOW, 0x00, 0x0B});
    return writeAll(c, setup);
}

// All arguments are checked before the Transfer is built, so a rejected call sends nothing to the
// adapter.
FTCSPI_EXPORT FTC_STATUS SPI_Write(FTC_HANDLE handle, FTC_INIT_CONDITION* startCondition,
                                   FTC_BOOL clockOutDataBitsMSBFirst, FTC_BOOL clockOutDataBitsPosEdge,
                                   FTC_DWORD numControlBits, unsigned char* controlBuffer,
                                   FTC_DWORD numControlBytes, FTC_BOOL writeDataBits, FTC_DWORD numDataBits,
                                   unsigned char* dataBuffer, FTC_DWORD numDataBytes,
                                   FTC_WAIT_DATA_WRITE* waitDataWrite, FTC_HIGHER_OUTPUT_PINS* highPins) {
    ftdi_context* c = contextOf(handle);
    if (!c) return kInvalidHandle;
    if (const FTC_STATUS s = checkStart(startCondition)) return s;
    if (const FTC_STATUS s = checkControl(numControlBits, controlBuffer, numControlBytes)) return s;
    // The data arguments are looked at only when the flag is set; a control-only write may pass a
    // null dataBuffer.
    if (writeDataBits) {
        if (numDataBits < 2 || numDataBits > 524280) return kInvalidDataBits;
        if (!dataBuffer) return kDataBufferTooSmall;
        if (numDataBytes < (numDataBits + 7) / 8) return kInvalidDataBytes;
    }
    // The structure itself is accepted as long as it does not ask for waiting.
    if (waitDataWrite && waitDataWrite->bWaitDataWriteComplete) return kWaitNotSupported;
    Transfer t(*startCondition, highPins);
    t.clock(false, numControlBits, controlBuffer, clockOutDataBitsMSBFirst, clockOutDataBitsPosEdge);
    // Queued in the same Transfer, so chip select stays active between control and data bits, and
    // both use the same bit order and edge.
    if (writeDataBits) t.clock(false, numDataBits, dataBuffer, clockOutDataBitsMSBFirst, clockOutDataBitsPosEdge);
    return t.run(c, nullptr, nullptr);
}

FTCSPI_EXPORT FTC_STATUS SPI_Read(FTC_HANDLE handle, FTC_INIT_CONDITION* startCondition,
                                  FTC_BOOL clockOutControlBitsMSBFirst, FTC_BOOL clockOutControlBitsPosEdge,
                                  FTC_DWORD numControlBits, unsigned char* controlBuffer,
                                  FTC_DWORD numControlBytes, FTC_BOOL clockInDataBitsMSBFirst,
                                  FTC_BOOL clockInDataBitsPosEdge, FTC_DWORD numDataBitsToRead,
                                  unsigned char* readBuffer, FTC_DWORD* numDataBytesReturned,
                                  FTC_HIGHER_OUTPUT_PINS* highPins) {
    // Handle, start condition and control part are checked as in SPI_Write. A rejected call leaves
    // readBuffer and the returned count untouched.
    ftdi_context* c = contextOf(handle);
    if (!c) return kInvalidHandle;
    if (const FTC_STATUS s = checkStart(startCondition)) return s;
    if (const FTC_STATUS s = checkControl(numControlBits, controlBuffer, numControlBytes)) return s;
    if (numDataBitsToRead < 2 || numDataBitsToRead > 524280) return kInvalidDataBits;
    if (!readBuffer || !numDataBytesReturned) return kNullPointer;
    *numDataBytesReturned = 0;
    // The count was zeroed just before, so it reads 0 if sending the commands fails. After a
    // timeout it holds the bytes that did arrive.
    Transfer t(*startCondition, highPins);
    t.clock(false, numControlBits, controlBuffer, clockOutControlBitsMSBFirst, clockOutControlBitsPosEdge);
    // Bit order and edge are given separately for this half, as a device may expect commands on
    // one edge and deliver data on the other.
    t.clock(true, numDataBitsToRead, nullptr, clockInDataBitsMSBFirst, clockInDataBitsPosEdge);
    return t.run(c, readBuffer, numDataBytesReturned);
}

FTCSPI_EXPORT FTC_STATUS SPI_GetErrorCodeString(const char* language, FTC_STATUS statusCode, char* messageBuffer,
                                                FTC_DWORD bufferSize) {
    if (!language || !messageBuffer) return kNullPointer;
    // Setting bit 0x20 folds capitals to lower case, so "EN" and "en" both pass. The tests stop at
    // the first mismatch, so a short string is not read past its end.
    if ((language[0] | 0x20) != 'e' || (language[1] | 0x20) != 'n' || language[2]) return kInvalidLanguage;
    const auto it = kTexts.find(statusCode);
    if (it == kTexts.end()) return kInvalidStatus;
    const std::size_t length = std::strlen(it->second);
    if (length + 1 > bufferSize) return kMessageBufferTooSmall;
    std::memcpy(messageBuffer, it->second, length + 1);
    return kSuccess;
}

}  // extern "C"
