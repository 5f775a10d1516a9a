// An FTCSPI library that plays a scripted adapter and meter, and records
// every call with its arguments. Scripts come from FTCSPI_TestScript() or,
// for other processes, from the file named by FTCSPI_TEST_SCRIPT; the record
// is also appended to the file named by FTCSPI_TEST_RECORD.
//
// Script lines ("#" starts a comment):
//   devices N                  SPI_GetNumDevices reports N adapters
//   device INDEX LOCID NAME    name and location of adapter INDEX
//   handle H                   the handle SPI_OpenEx hands out
//   miso XX XX ...             bytes the meter sends, consumed by reads in order
//   idle XX                    byte read once the miso bytes are used up
//   fail CALL STATUS [NTH]     the NTH call (default 1) of CALL returns STATUS
//   short NTH COUNT            the NTH SPI_Read reports COUNT bytes returned
//   errortext STATUS TEXT      English text of STATUS
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>

#include "ftcspi.h"

namespace {

struct Device {
    std::string name;
    FTC_DWORD location;
};

// The initial values are what an empty script plays: one adapter, handle 0x51 and zero bytes for
// reads. Everything a test can influence or observe lives here, so replacing the object resets all
// of it.
struct State {
    FTC_DWORD devices = 1;
    std::map<FTC_DWORD, Device> named;
    FTC_HANDLE handle = 0x51;
    bool open = false;
    std::deque<unsigned char> miso;
    unsigned char idle = 0x00;
    // Keyed by call name and by which call of that name it is, counted from 1.
    std::map<std::pair<std::string, int>, FTC_STATUS> failures;
    // Keyed by the reads counter, not by calls. reads advances only for an SPI_Read that delivers
    // data, so after a scripted failure of the first call, "short 1" applies to the second.
    std::map<int, FTC_DWORD> shortReads;
    std::map<FTC_STATUS, std::string> texts;
    std::map<std::string, int> calls;
    int reads = 0;
    std::string record;
    // Set even when the script is empty, so the environment is consulted only once.
    bool loaded = false;
};

State& state() {
    static State s;
    return s;
}

// Starts from a fresh State, which also drops the record, the counters and an open handle of the
// previous script. Lines are applied in order; unknown words are ignored.
void loadScript(const std::string& text) {
    State& s = state();
    s = State{};
    s.loaded = true;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The cut applies anywhere in the line, so names and error texts cannot contain "#".
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        if (word == "devices") {
            words >> s.devices;
        } else if (word == "device") {
            FTC_DWORD index = 0;
            Device d;
            // Skipping the blanks first lets getline take the rest of the line as the name, spaces
            // included. The location is read as decimal.
            words >> index >> d.location >> std::ws;
            std::getline(words, d.name);
            s.named[index] = d;
        } else if (word == "handle") {
            words >> s.handle;
        } else if (word == "miso" || word == "idle") {
            unsigned int byte;
            // Values are hexadecimal without needing a prefix. Several miso lines add up to one
            // queue, while for idle the last byte given wins.
            while (words >> std::hex >> byte) {
                if (word == "idle") s.idle = static_cast<unsigned char>(byte);
                else s.miso.push_back(static_cast<unsigned char>(byte));
            }
        } else if (word == "fail") {
            std::string call;
            FTC_STATUS status = 0;
            int nth = 1;
            words >> call >> status;
            // Read into a separate variable, so a missing number leaves nth at 1. "fail SPI_Read 4
            // 2" makes the second SPI_Read return 4.
            if (int n; words >> n) nth = n;
            s.failures[{call, nth}] = status;
        } else if (word == "short") {
            int nth = 0;
            FTC_DWORD count = 0;
            words >> nth >> count;
            s.shortReads[nth] = count;
        } else if (word == "errortext") {
            FTC_STATUS status = 0;
            words >> status >> std::ws;
            std::getline(words, s.texts[status]);
        }
    }
}

// A script set through FTCSPI_TestScript marks the state as loaded and thus wins over the file.
// With no variable or an unreadable file, the text is empty and the defaults apply.
void ensureLoaded() {
    if (state().loaded) return;
    std::string text;
    if (const char* path = std::getenv("FTCSPI_TEST_SCRIPT")) {
        std::ifstream in(path);
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    loadScript(text);
}

// Bytes 0x0A and 0xFF give "[0A FF]". A count of 0 gives "[]" without touching the pointer, so it
// may be null then. buf just holds a space, two digits and the terminating zero.
std::string hex(const unsigned char* bytes, FTC_DWORD count) {
    std::string out = "[";
    char buf[4];
    for (FTC_DWORD i = 0; i < count; ++i) {
        std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", bytes[i]);
        out += buf;
    }
    return out + "]";
}

template <typename... T>
std::string braces(T... values) {
    // Each value is followed by a space, and the last space is then turned into the closing brace:
    // 0, 0, 1, 0 gives "{0 0 1 0}".
    std::string out = "{";
    ((out += std::to_string(values) + " "), ...);
    out.back() = '}';
    return out;
}

// A null structure is recorded as "null", which lets a test tell a missing one from one filled
// with zeros.
std::string fields(const FTC_INIT_CONDITION* c) {
    return c ? braces(c->bClockPinState, c->bDataOutPinState, c->bChipSelectPinState, c->dwChipSelectPin) : "null";
}
std::string fields(const FTC_WAIT_DATA_WRITE* w) {
    return w ? braces(w->bWaitDataWriteComplete, w->dwWaitDataWritePin, w->bDataWriteCompleteState,
                      w->dwDataWriteTimeoutmSecs)
             : "null";
}
std::string fields(const FTC_HIGHER_OUTPUT_PINS* p) {
    return p ? braces(p->bPin1State, p->bPin1ActiveState, p->bPin2State, p->bPin2ActiveState, p->bPin3State,
                      p->bPin3ActiveState, p->bPin4State, p->bPin4ActiveState)
             : "null";
}

// Records the call and returns its scripted status (0 unless told otherwise).
FTC_STATUS enter(const std::string& call, const std::string& arguments) {
    // Must run before anything is recorded, because loading a script replaces the State along with
    // its record.
    ensureLoaded();
    State& s = state();
    const std::string line = call + (arguments.empty() ? "" : " " + arguments) + "\n";
    s.record += line;
    // The file is opened in append mode and closed for each line, so what was recorded is readable
    // while the process still runs or after it dies.
    if (const char* path = std::getenv("FTCSPI_TEST_RECORD")) {
        if (std::FILE* f = std::fopen(path, "a")) {
            std::fputs(line.c_str(), f);
            std::fclose(f);
        }
    }
    // Scripted failures count as calls too, so the numbers in "fail" lines refer to the calls as
    // they were made.
    const int nth = ++s.calls[call];
    const auto it = s.failures.find({call, nth});
    return it == s.failures.end() ? 0 : it->second;
}

// The same numbers as the libftdi adapter uses for these cases.
constexpr FTC_STATUS kInvalidHandle = 1;
constexpr FTC_STATUS kInvalidIndex = 22;
constexpr FTC_STATUS kBufferTooSmall = 24;

// After SPI_Close even the right number is refused until the next SPI_OpenEx.
bool validHandle(FTC_HANDLE h) { return state().open && h == state().handle; }

// Adapters without a "device" line get generated data: index 2 becomes "Scripted Adapter 2" at
// location 0x102.
Device deviceAt(FTC_DWORD index) {
    const auto& named = state().named;
    if (const auto it = named.find(index); it != named.end()) return it->second;
    return {"Scripted Adapter " + std::to_string(index), 0x100 + index};
}

}  // namespace

extern "C" {

// Null or empty text resets the library to its defaults, again without reading the environment's
// script.
FTCSPI_EXPORT void FTCSPI_TestScript(const char* text) { loadScript(text ? text : ""); }

// The text belongs to the State. Later calls extend or replace it, so the caller has to copy it
// before calling the library again.
FTCSPI_EXPORT const char* FTCSPI_TestRecord() {
    ensureLoaded();
    return state().record.c_str();
}

FTCSPI_EXPORT FTC_STATUS SPI_GetNumDevices(FTC_DWORD* numDevices) {
    // As in the other SPI calls, the call is recorded first, and a scripted failure returns before
    // any output is written or state changed.
    if (const FTC_STATUS s = enter("SPI_GetNumDevices", "")) return s;
    *numDevices = state().devices;
    return 0;
}

FTCSPI_EXPORT FTC_STATUS SPI_GetDeviceNameLocID(FTC_DWORD index, char* nameBuffer, FTC_DWORD bufferSize,
                                                FTC_DWORD* locationId) {
    if (const FTC_STATUS s = enter("SPI_GetDeviceNameLocID", std::to_string(index) + " " + std::to_string(bufferSize)))
        return s;
    // The "devices" count decides, so a "device" line with an index beyond it stays unreachable.
    if (index >= state().devices) return kInvalidIndex;
    const Device d = deviceAt(index);
    if (d.name.size() + 1 > bufferSize) return kBufferTooSmall;
    std::memcpy(nameBuffer, d.name.c_str(), d.name.size() + 1);
    *locationId = d.location;
    return 0;
}

FTCSPI_EXPORT FTC_STATUS SPI_OpenEx(const char* name, FTC_DWORD locationId, FTC_HANDLE* handle) {
    // Name and location are recorded but not compared with the scripted adapters, so a test checks
    // them through the record.
    if (const FTC_STATUS s = enter("SPI_OpenEx", "\"" + std::string(name) + "\" " + std::to_string(locationId)))
        return s;
    state().open = true;
    *handle = state().handle;
    return 0;
}

FTCSPI_EXPORT FTC_STATUS SPI_Close(FTC_HANDLE handle) {
    // A scripted failure leaves the adapter open, so a later close can still succeed.
    if (const FTC_STATUS s = enter("SPI_Close", std::to_string(handle))) return s;
    if (!validHandle(handle)) return kInvalidHandle;
    state().open = false;
    return 0;
}

FTCSPI_EXPORT FTC_STATUS SPI_GetClock(FTC_DWORD clockDivisor, FTC_DWORD* clockFrequencyHz) {
    if (const FTC_STATUS s = enter("SPI_GetClock", std::to_string(clockDivisor))) return s;
    *clockFrequencyHz = 6000000 / (1 + clockDivisor);
    return 0;
}

FTCSPI_EXPORT FTC_STATUS SPI_InitDevice(FTC_HANDLE handle, FTC_DWORD clockDivisor) {
    if (const FTC_STATUS s = enter("SPI_InitDevice", std::to_string(handle) + " " + std::to_string(clockDivisor)))
        return s;
    return validHandle(handle) ? 0 : kInvalidHandle;
}

FTCSPI_EXPORT FTC_STATUS SPI_Write(FTC_HANDLE handle, FTC_INIT_CONDITION* startCondition,
                                   FTC_BOOL clockOutDataBitsMSBFirst, FTC_BOOL clockOutDataBitsPosEdge,
                                   FTC_DWORD numControlBits, unsigned char* controlBuffer,
                                   FTC_DWORD numControlBytes, FTC_BOOL writeDataBits, FTC_DWORD numDataBits,
                                   unsigned char* dataBuffer, FTC_DWORD numDataBytes,
                                   FTC_WAIT_DATA_WRITE* waitDataWrite, FTC_HIGHER_OUTPUT_PINS* highPins) {
    // Written in the order of the parameters, with pointers replaced by their contents. The line
    // is recorded whether or not the handle turns out to be valid.
    std::ostringstream a;
    a << handle << ' ' << fields(startCondition) << ' ' << clockOutDataBitsMSBFirst << ' '
      << clockOutDataBitsPosEdge << ' ' << numControlBits << ' ' << hex(controlBuffer, numControlBytes) << ' '
      << numControlBytes << ' ' << writeDataBits << ' ' << numDataBits << ' ' << hex(dataBuffer, numDataBytes)
      << ' ' << numDataBytes << ' ' << fields(waitDataWrite) << ' ' << fields(highPins);
    if (const FTC_STATUS s = enter("SPI_Write", a.str())) return s;
    return validHandle(handle) ? 0 : kInvalidHandle;
}

FTCSPI_EXPORT FTC_STATUS SPI_Read(FTC_HANDLE handle, FTC_INIT_CONDITION* startCondition,
                                  FTC_BOOL clockOutControlBitsMSBFirst, FTC_BOOL clockOutControlBitsPosEdge,
                                  FTC_DWORD numControlBits, unsigned char* controlBuffer,
                                  FTC_DWORD numControlBytes, FTC_BOOL clockInDataBitsMSBFirst,
                                  FTC_BOOL clockInDataBitsPosEdge, FTC_DWORD numDataBitsToRead,
                                  unsigned char* readBuffer, FTC_DWORD* numDataBytesReturned,
                                  FTC_HIGHER_OUTPUT_PINS* highPins) {
    std::ostringstream a;
    a << handle << ' ' << fields(startCondition) << ' ' << clockOutControlBitsMSBFirst << ' '
      << clockOutControlBitsPosEdge << ' ' << numControlBits << ' ' << hex(controlBuffer, numControlBytes) << ' '
      << numControlBytes << ' ' << clockInDataBitsMSBFirst << ' ' << clockInDataBitsPosEdge << ' '
      << numDataBitsToRead << ' ' << fields(highPins);
    if (const FTC_STATUS s = enter("SPI_Read", a.str())) return s;
    // Neither a scripted failure nor a wrong handle uses up miso bytes, so a repeated read gets
    // the data the first one missed.
    if (!validHandle(handle)) return kInvalidHandle;
    State& s = state();
    const FTC_DWORD bytes = (numDataBitsToRead + 7) / 8;
    for (FTC_DWORD i = 0; i < bytes; ++i) {
        // The queue may run out in the middle of a read: with "miso 01 02" and "idle FF", a 3-byte
        // read yields 01 02 FF.
        readBuffer[i] = s.miso.empty() ? s.idle : s.miso.front();
        if (!s.miso.empty()) s.miso.pop_front();
    }
    // A "short" line changes only the reported count. The buffer is still filled in full and the
    // bytes are gone from the queue.
    const auto shortRead = s.shortReads.find(++s.reads);
    *numDataBytesReturned = shortRead == s.shortReads.end() ? bytes : shortRead->second;
    return 0;
}

FTCSPI_EXPORT FTC_STATUS SPI_GetErrorCodeString(const char* language, FTC_STATUS statusCode, char* messageBuffer,
                                                FTC_DWORD bufferSize) {
    if (const FTC_STATUS s = enter("SPI_GetErrorCodeString", std::string(language) + " " + std::to_string(statusCode) +
                                                                 " " + std::to_string(bufferSize)))
        return s;
    const auto& texts = state().texts;
    const auto it = texts.find(statusCode);
    // A status without an "errortext" line still gets a text, such as "Scripted status 4".
    const std::string text = it != texts.end() ? it->second : "Scripted status " + std::to_string(statusCode);
    if (text.size() + 1 > bufferSize) return kBufferTooSmall;
    std::memcpy(messageBuffer, text.c_str(), text.size() + 1);
    return 0;
}

}  // extern "C"
