/*
 * Drives a meter through an SPI adapter and offers that as an automation object, logging the
 * traffic and optionally recording or replaying the meter's answers. A caller runs Initialise,
 * then WriteBuffer to send a fixed-size command frame and ReadBuffer to poll until the meter is
 * ready and fetch its answer in blocks. Script callers reach the same methods through
 * GetIDsOfNames and Invoke, which unpack the VARIANT arguments first. The methods share the
 * adapter handle, the initialised_ flag and the simulation mode. Failures that carry a message go
 * through fail into the thread's error slot, which the IComm methods clear on entry.
 */
#include "comm.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <limits>

#include "error_info.h"
#include "module.h"

namespace kinterel {
namespace {

// Initialise passes the same divisor to getClock and initDevice, so the frequency query and the
// device setup describe one setting.
constexpr FTC_DWORD kClockDivisor = 29;
// Counts status reads, not time: the polling loop adds no delay of its own between them.
constexpr int kMaxPolls = 500;
// Typed LONG so that std::min can compare it with the LONG lengths in readBlocks. It also fixes
// the layout of simulation files, where a line feed follows each block, so a new value would make
// existing recordings unreadable.
constexpr LONG kBlockSize = 64;
constexpr unsigned char kWriteControl = 0xCC;
constexpr unsigned char kReadControl = 0xCD;
// Both ready values end the polling. This one also means that the following read starts with one
// extra byte, which must be dropped before the answer.
constexpr unsigned char kReadyWithLeadingByte = 0xAB;
constexpr unsigned char kReady = 0xAC;
// The longest command, instruction 5, fills 16 bytes including its closing 0x03; the rest of the
// 24 keeps the 0xAA filler.
constexpr std::size_t kFrameSize = 24;

constexpr std::string_view kInitialiseError = " Thrown Error ";
constexpr std::string_view kMethodError = "Thrown Error ";
const std::string kNotOpen = "The adapter is not open: Initialise must succeed first.";

// asctime()'s layout, "Wed Jun 30 21:49:08 1993\n", in English whatever the
// host's locale, without asctime's shared buffer.
std::string timestamp() {
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", days[tm.tm_wday], months[tm.tm_mon],
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 1900 + tm.tm_year);
    return buf;
}

// The position of a name in params doubles as that parameter's DISPID in GetIDsOfNames, and the
// size of params sets the argument count that Invoke accepts.
struct Method {
    const char16_t* name;
    DISPID id;
    std::vector<const char16_t*> params;
};

// Invoke indexes this table with id - 1, so the rows must stay in DISPID order, starting at 1 and
// without gaps.
const Method kMethods[] = {
    {u"Initialise", DISPID_Initialise, {u"bstrBriselLogFile", u"bstrBriselSimFile", u"lSimMode", u"lDriverSleep"}},
    {u"Uninitialise", DISPID_Uninitialise, {}},
    {u"WriteAndRead", DISPID_WriteAndRead, {u"WriteBuffer", u"ReadBuffer"}},
    {u"WriteBuffer", DISPID_WriteBuffer, {u"lInstruction", u"bstrIndex", u"lOffset"}},
    {u"ReadBuffer", DISPID_ReadBuffer, {u"pLarr", u"plReadLength"}},
};

// Folds only A to Z, so the result doesn't depend on the locale. The last comparison demands that
// both strings end together: "Read" doesn't match "ReadBuffer". A null name matches nothing.
bool sameName(const OLECHAR* a, const char16_t* b) {
    if (!a) return false;
    auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; };
    for (; *a && *b; ++a, ++b)
        if (fold(*a) != fold(*b)) return false;
    return *a == *b;
}

// Arguments arrive by value or by reference, possibly through one VARIANT reference. As in OLE, a
// VARIANT reference to another VARIANT reference is refused (nullptr): followed, a cycle would
// never end.
const VARIANT* deref(const VARIANT& v) {
    // A VARIANT reference whose pointer is null is returned as it stands; the converters then
    // reject it, because none of them accepts that type.
    if (v.vt != (VT_VARIANT | VT_BYREF) || !v.pvarVal) return &v;
    return v.pvarVal->vt == (VT_VARIANT | VT_BYREF) ? nullptr : v.pvarVal;
}

// Lends the caller's string without copying it: out stays owned by the VARIANT and must not be
// freed here. A null BSTR passes through as a valid value.
HRESULT toBstr(const VARIANT& in, BSTR& out) {
    const VARIANT* p = deref(in);
    if (!p) return DISP_E_TYPEMISMATCH;
    const VARIANT& v = *p;
    if (v.vt == VT_BSTR) out = v.bstrVal;
    else if (v.vt == (VT_BSTR | VT_BYREF) && v.pbstrVal) out = *v.pbstrVal;
    else return DISP_E_TYPEMISMATCH;
    return S_OK;
}

// Accepts integer types only, by value or by reference, and writes out only on success. Each value
// is widened to long double first, so that signed and unsigned sources share one range check. With
// a 32-bit LONG, a VT_UI4 of 3000000000 gives DISP_E_OVERFLOW instead of wrapping to a negative
// number.
HRESULT toLong(const VARIANT& in, LONG& out) {
    const VARIANT* p = deref(in);
    if (!p) return DISP_E_TYPEMISMATCH;
    const VARIANT& v = *p;
    const bool ref = v.vt & VT_BYREF;
    // All the by-reference members share one pointer in the union, so this single test covers each
    // dereference in the switch.
    if (ref && !v.byref) return DISP_E_TYPEMISMATCH;
    long double value;
    switch (v.vt & ~VT_BYREF) {
        case VT_I1: value = ref ? *v.pcVal : v.cVal; break;
        case VT_UI1: value = ref ? *v.pbVal : v.bVal; break;
        case VT_I2: value = ref ? *v.piVal : v.iVal; break;
        case VT_UI2: value = ref ? *v.puiVal : v.uiVal; break;
        case VT_I4: value = ref ? *v.plVal : v.lVal; break;
        case VT_UI4: value = ref ? *v.pulVal : v.ulVal; break;
        case VT_INT: value = ref ? *v.pintVal : v.intVal; break;
        case VT_UINT: value = ref ? *v.puintVal : v.uintVal; break;
        case VT_I8: value = ref ? *v.pllVal : v.llVal; break;
        case VT_UI8: value = ref ? *v.pullVal : v.ullVal; break;
        default: return DISP_E_TYPEMISMATCH;
    }
    if (value < std::numeric_limits<LONG>::min() || value > std::numeric_limits<LONG>::max())
        return DISP_E_OVERFLOW;
    out = static_cast<LONG>(value);
    return S_OK;
}

// ReadBuffer wants a SAFEARRAY**, so an array passed by value is handed over as the address of the
// parray field inside the caller's own VARIANT. That is why the const from deref is cast away. The
// result is valid only as long as that VARIANT lives.
HRESULT toByteArray(VARIANT& in, SAFEARRAY**& out) {
    const VARIANT* p = deref(in);
    if (!p) return DISP_E_TYPEMISMATCH;
    VARIANT& v = const_cast<VARIANT&>(*p);
    if (v.vt == (VT_ARRAY | VT_UI1 | VT_BYREF) && v.pparray) out = v.pparray;
    else if (v.vt == (VT_ARRAY | VT_UI1)) out = &v.parray;
    else return DISP_E_TYPEMISMATCH;
    return S_OK;
}

}  // namespace

CComm::CComm() { ModuleObjectCreated(); }

CComm::~CComm() {
    // The adapter has to be closed here, in the destructor's body: ftcspi_ is destroyed afterwards
    // and unloads the library that close points into.
    if (handleOpen_) ftcspi_.close(handle_);
    ModuleObjectDestroyed();
}

HRESULT CComm::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    // IUnknown is answered with the IComm base every time. Both bases derive from IUnknown, and
    // COM compares the IUnknown pointers to decide whether two references mean the same object.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IComm) *ppv = static_cast<IComm*>(this);
    else if (riid == IID_ISupportErrorInfo) *ppv = static_cast<ISupportErrorInfo*>(this);
    else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG CComm::AddRef() { return ++refs_; }

ULONG CComm::Release() {
    // The count is kept in a local because refs_ no longer exists once the object has deleted
    // itself.
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT CComm::InterfaceSupportsErrorInfo(REFIID riid) { return riid == IID_IComm ? S_OK : S_FALSE; }

// ---- logging and errors

void CComm::log(std::string_view text) {
    // Without a log file each logging call does nothing, so callers needn't test for one.
    if (!log_) return;
    std::fwrite(text.data(), 1, text.size(), log_.get());
    std::fflush(log_.get());  // the log must survive a crash of the host
}

void CComm::logEntry(std::string_view header) {
    log(header);
    log(" ");
    // The timestamp brings its own line feed, which ends the entry's line.
    log(timestamp());
}

void CComm::logBytes(const unsigned char* bytes, std::size_t count) {
    std::string text;
    char buf[8];
    for (std::size_t i = 0; i < count; ++i) {
        // Bytes are written without a leading zero, so 0x05 appears as "5 " and 0xAA as "AA ". The
        // longest result, with its terminator, takes four of the eight characters.
        std::snprintf(buf, sizeof buf, "%X ", bytes[i]);
        text += buf;
    }
    log(text);
}

// Sets the thread's error object without logging. Use it directly where the log isn't open or
// already holds the message; otherwise throwError does both.
HRESULT CComm::fail(const std::string& text) {
    SetThreadError(text, IID_IComm, kProgId);
    return DISP_E_EXCEPTION;
}

HRESULT CComm::throwError(std::string_view logPrefix, const std::string& text) {
    log(logPrefix);
    log(text);
    return fail(text);
}

// Asks the adapter library to describe its own status, so the library must already be loaded. If
// the lookup fails or gives an empty text, the status number is reported instead, and the caller
// still gets a message.
HRESULT CComm::adapterFailure(std::string_view logPrefix, FTC_STATUS status) {
    char text[100] = {};
    const FTC_STATUS got = ftcspi_.getErrorCodeString("EN", status, text, sizeof text);
    // Guarantees a terminator even if the library filled the whole buffer.
    text[sizeof text - 1] = 0;
    if (got != 0 || !text[0])
        return throwError(logPrefix, "The adapter library reported status " + std::to_string(status) + ".");
    return throwError(logPrefix, text);
}

// ---- IComm

HRESULT CComm::Initialise(BSTR bstrBriselLogFile, BSTR bstrBriselSimFile, LONG lSimMode, LONG) {
    ClearThreadError();
    // Paths are handed to the C library in the platform's narrow encoding, UTF-8.
    const std::string logPath = Utf8FromBstr(bstrBriselLogFile);
    const std::string simPath = Utf8FromBstr(bstrBriselSimFile);
    // An empty path leaves a log opened by an earlier call in use. A new one is opened in append
    // mode, so earlier sessions stay in the file.
    if (!logPath.empty()) {
        log_.reset(std::fopen(logPath.c_str(), "a"));
        // Uses fail, as there is no log file to write this message to.
        if (!log_) return fail("The log file " + logPath + " could not be opened.");
        log("\nREVISED DRIVER PROTOCOL\n\n");
        logEntry("CComm::Initialise()");
    }
    if (!simPath.empty()) {
        if (lSimMode == 1 || lSimMode == 2) {
            // Mode 1 appends what the adapter returns, mode 2 replays it. Both open the file as
            // binary because the blocks hold raw bytes.
            sim_.reset(std::fopen(simPath.c_str(), lSimMode == 1 ? "ab" : "rb"));
            if (!sim_) {
                // The reset has just left sim_ empty. Modes 1 and 2 use sim_ without testing it,
                // so neither may remain set here.
                simMode_ = 0;
                return throwError(kInitialiseError, "The simulation file " + simPath + " could not be opened.");
            }
        }
        simMode_ = lSimMode;
        // Replay needs no hardware: it returns before the adapter library is even loaded, and the
        // later methods test simMode_ before initialised_.
        if (simMode_ == 2) return S_OK;
    }

    // Cleared before the first adapter step and set again only after the last, so a failure
    // anywhere between leaves reads and writes refused.
    initialised_ = false;
    log("SPI_GetNumDevices\n");
    // This has to come before the first call through ftcspi_, whose function pointers are null
    // until load succeeds.
    if (const std::string why = ftcspi_.load(); !why.empty()) return throwError(kInitialiseError, why);
    FTC_DWORD devices = 0;
    if (const FTC_STATUS s = ftcspi_.getNumDevices(&devices)) return adapterFailure(kInitialiseError, s);
    if (devices == 0) {
        log(" No Devices found\n");
        // The message is already in the log, so fail is used to avoid writing it twice.
        return fail(" No Devices found\n");
    }
    if (handleOpen_) {
        // A repeated Initialise must not leave the earlier adapter claimed, nor
        // stand it in for the one this count selects.
        ftcspi_.close(handle_);
        handleOpen_ = false;
    }
    // One adapter is opened by index 0; with two, the second is taken, at index 1. With three or
    // more none is opened, and the handleOpen_ test further down reports it.
    if (devices <= 2) {
        char name[100] = {};
        FTC_DWORD location = 0;
        FTC_STATUS s;
        if (devices == 1) {
            log("SPI_GetDeviceNameLocID\n");
            s = ftcspi_.getDeviceNameLocId(0, name, 100, &location);
        } else {
            s = ftcspi_.getDeviceNameLocId(1, name, 50, &location);
        }
        if (s) return adapterFailure(kInitialiseError, s);
        name[sizeof name - 1] = 0;
        if (devices == 1) log("SPI_OpenEx\n");
        if ((s = ftcspi_.openEx(name, location, &handle_))) return adapterFailure(kInitialiseError, s);
        // Set as soon as the open succeeds. If a later step fails, the handle is still known to be
        // open, and the next Initialise, Uninitialise or the destructor closes it.
        handleOpen_ = true;
    }

    log("SPI_GetClock\n");
    FTC_DWORD frequency = 0;
    if (const FTC_STATUS s = ftcspi_.getClock(kClockDivisor, &frequency)) return adapterFailure(kInitialiseError, s);
    log("SPI_InitDevice\n");
    if (!handleOpen_)
        return throwError(kInitialiseError, "More than two adapters are connected, so none was opened.");
    if (const FTC_STATUS s = ftcspi_.initDevice(handle_, kClockDivisor)) return adapterFailure(kInitialiseError, s);
    log("SPI_SetMode\n");
    log("Success\n");
    initialised_ = true;
    return S_OK;
}

// Releases the adapter but leaves the simulation mode and both files as they are. It can be called
// repeatedly or before Initialise.
HRESULT CComm::Uninitialise() {
    ClearThreadError();
    logEntry("\nCComm::UnInitialise()");
    initialised_ = false;
    if (handleOpen_) {
        ftcspi_.close(handle_);  // its status tells the caller nothing useful
        // Keeps the destructor or a later Initialise from closing the same handle again.
        handleOpen_ = false;
    }
    return S_OK;
}

// Answers with a fixed text and touches no adapter, so it works before Initialise. The caller owns
// the returned string and must free it.
HRESULT CComm::WriteAndRead(BSTR, BSTR* ReadBuffer) {
    ClearThreadError();
    if (!ReadBuffer) return E_POINTER;
    *ReadBuffer = BstrFromUtf8("Hello World");
    return *ReadBuffer ? S_OK : E_OUTOFMEMORY;
}

// Builds the frame, logs it and sends it. Instruction 5 with index "0001" and offset 42 gives 05
// 14 02, 30 30 30 31, 30 30 30 30 30 30 34 32, 03, then eight bytes of AA. Instruction 1 gives 05
// 10 and 22 bytes of AA; instruction 3 gives 06 and 23 bytes of AA.
HRESULT CComm::WriteBuffer(LONG lInstruction, BSTR bstrIndex, LONG lOffset) {
    ClearThreadError();
    logEntry("\nCComm::WriteBuffer()");

    unsigned char frame[kFrameSize];
    std::memset(frame, 0xAA, sizeof frame);
    const std::u16string_view index = BstrView(bstrIndex);
    const bool usesIndex = lInstruction == 2 || lInstruction == 4 || lInstruction == 5;
    // This check must stay ahead of the tables below, which are indexed with lInstruction - 1.
    if (lInstruction < 1 || lInstruction > 5)
        return throwError(kMethodError, "The instruction " + std::to_string(lInstruction) + " is unknown: it must be from 1 to 5.");
    // Four characters are read from the index without further tests. Any beyond the fourth are
    // ignored.
    if (usesIndex && index.size() < 4)
        return throwError(kMethodError, "The index must have at least four characters.");
    // The offset field is exactly eight characters wide. A minus sign or a ninth digit would break
    // the layout, so the range is checked before formatting. Other instructions ignore the offset.
    if (lInstruction == 5 && (lOffset < 0 || lOffset > 99999999))
        return throwError(kMethodError, "The offset " + std::to_string(lOffset) + " does not fit eight decimal digits.");

    static const char* const banners[] = {
        "*** Request Headers           ***  ",
        "*** Request Header Length     ***  ",
        "*** Send acknowledgement      ***  ",
        "*** Request Measurement Record ***  ",
        "*** Request Time History Record ***  ",
    };
    // The zero for instruction 3 only holds its place: that instruction is built separately and
    // never reads the table.
    static const unsigned char commands[] = {0x10, 0x11, 0, 0x13, 0x14};
    if (lInstruction == 3) {
        frame[0] = 0x06;
    } else {
        frame[0] = 0x05;
        frame[1] = commands[lInstruction - 1];
    }
    if (usesIndex) {
        frame[2] = 0x02;
        // Only the low byte of each UTF-16 character is sent, so the index should be plain ASCII.
        for (int i = 0; i < 4; ++i) frame[3 + i] = static_cast<unsigned char>(index[i] & 0xFF);
        std::size_t end = 7;
        if (lInstruction == 5) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%08d", static_cast<int>(lOffset));
            // Copies the eight digits without the terminator, which would otherwise land where the
            // closing 0x03 belongs.
            std::memcpy(frame + 7, digits, 8);
            end = 15;
        }
        frame[end] = 0x03;
    }
    log(banners[lInstruction - 1]);
    // Logged before the checks that follow, so the log also shows commands that were only
    // simulated or were refused because no adapter is open.
    logBytes(frame, sizeof frame);

    if (simMode_ == 2) return S_OK;
    if (!initialised_) return throwError(kMethodError, kNotOpen);
    FTC_INIT_CONDITION start{};
    unsigned char control = kWriteControl;
    FTC_WAIT_DATA_WRITE wait{};
    FTC_HIGHER_OUTPUT_PINS pins{};
    // The data length is given twice, as 192 bits and as 24 bytes. Both derive from kFrameSize and
    // have to change together.
    if (const FTC_STATUS s = ftcspi_.write(handle_, &start, 0, 0, 8, &control, 1, 1, kFrameSize * 8,
                                           frame, kFrameSize, &wait, &pins))
        return adapterFailure(kMethodError, s);
    return S_OK;
}

HRESULT CComm::ReadBuffer(SAFEARRAY** pLarr, LONG plReadLength) {
    ClearThreadError();
    logEntry("\nCComm::ReadBuffer()");
    // A null pLarr becomes a null array, which is left to SafeArrayLock to judge.
    SAFEARRAY* array = pLarr ? *pLarr : nullptr;
    if (const HRESULT h = SafeArrayLock(array); Failed(h)) return h;
    // A length of zero or less reads nothing and needs no adapter; the lock is still given back.
    if (plReadLength <= 0) return SafeArrayUnlock(array);
    const HRESULT h = readBlocks(array, plReadLength);
    // From here the array is unlocked whether or not the read succeeded. A read failure takes
    // precedence over an unlock failure, as it is the one that explains the missing data.
    const HRESULT unlocked = SafeArrayUnlock(array);
    return Failed(h) ? h : unlocked;
}

// Fills the array in blocks of at most 64 bytes: a length of 150 is read as 64, 64 and 22. The
// array must already be locked. If a later block fails, the earlier ones stay in the caller's
// array.
HRESULT CComm::readBlocks(SAFEARRAY* array, LONG length) {
    // A caller's broken array is refused before anything is read into it, as a lock failure is.
    if (!array->pvData) return E_POINTER;
    if (array->cDims != 1 || array->cbElements != 1)
        return throwError(kMethodError, "The answer array must be a one-dimensional array of bytes.");
    // The cast to unsigned relies on ReadBuffer having turned away lengths of zero or less.
    if (array->rgsabound[0].cElements < static_cast<ULONG>(length))
        return throwError(kMethodError, "The answer array holds " + std::to_string(array->rgsabound[0].cElements) +
                                            " bytes, fewer than the " + std::to_string(length) + " asked for.");
    if (simMode_ != 2 && !initialised_) return throwError(kMethodError, kNotOpen);

    auto* out = static_cast<unsigned char*>(array->pvData);
    for (LONG done = 0; done < length;) {
        const LONG n = std::min(kBlockSize, length - done);
        unsigned char* block = out + done;
        if (simMode_ == 2) {
            log("Bef----" + std::to_string(std::ftell(sim_.get())) + "----");
            const std::size_t got = std::fread(block, 1, static_cast<std::size_t>(n), sim_.get());
            // Replay stays in step only if the lengths asked for split into the same blocks as
            // when recording. A recording of 100 bytes holds 64 and 36, each followed by a line
            // feed; asking for 50 first would swallow a data byte here.
            std::fgetc(sim_.get());  // the line feed that ends each recorded block
            if (got != static_cast<std::size_t>(n))
                return throwError(kMethodError, "The simulation file ends before the bytes asked for.");
        } else if (const HRESULT h = readFromAdapter(block, n); Failed(h)) {
            return h;
        }
        // Recording happens only after the block has arrived complete, so a failed read leaves no
        // partial block in the file.
        if (simMode_ == 1) {
            std::fwrite(block, 1, static_cast<std::size_t>(n), sim_.get());
            std::fputc('\n', sim_.get());
            std::fflush(sim_.get());
        }
        logBytes(block, static_cast<std::size_t>(n));
        log("\n");
        done += n;
    }
    return S_OK;
}

// Polls one byte at a time until the meter reports ready, then fetches the whole block in a single
// read. For n = 64, status 0xAC leads to a read of 64 bytes, while 0xAB leads to one of 65 whose
// first byte is skipped.
HRESULT CComm::readFromAdapter(unsigned char* out, LONG n) {
    FTC_INIT_CONDITION start{};
    unsigned char control = kReadControl;
    FTC_HIGHER_OUTPUT_PINS pins{};
    auto read = [&](FTC_DWORD bytes) -> HRESULT {
        FTC_DWORD returned = 0;
        if (const FTC_STATUS s = ftcspi_.read(handle_, &start, 0, 0, 8, &control, 1, 0, 0, bytes * 8,
                                              receive_.data(), &returned, &pins))
            return adapterFailure(kMethodError, s);
        // A short read is an error even when the status is good, because receive_ would still hold
        // older bytes past the returned count.
        if (returned != bytes)
            return throwError(kMethodError, "The adapter returned " + std::to_string(returned) + " of the " +
                                                std::to_string(bytes) + " bytes asked for.");
        return S_OK;
    };

    unsigned char ready = 0;
    for (int polls = 1;; ++polls) {
        if (const HRESULT h = read(1); Failed(h)) return h;
        ready = receive_[0];
        char text[16];
        std::snprintf(text, sizeof text, "Poll:%X ", ready);
        log(text);
        // Tested before the poll limit, so a ready answer on the 500th poll still counts.
        if (ready == kReadyWithLeadingByte || ready == kReady) break;
        if (polls == kMaxPolls) return throwError("Thrown Error : ", "Timeout waiting for meter response");
    }
    const LONG extra = ready == kReadyWithLeadingByte ? 1 : 0;
    if (const HRESULT h = read(static_cast<FTC_DWORD>(n + extra)); Failed(h)) return h;
    std::memcpy(out, receive_.data() + extra, static_cast<std::size_t>(n));
    return S_OK;
}

// ---- IDispatch

HRESULT CComm::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT CComm::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return hr(0x8002000B);  // DISP_E_BADINDEX: there is no type information object
}

// Translates a method name and optionally its parameter names. "WriteBuffer" with "lOffset" gives
// DISPID_WriteBuffer and 2, the parameter's position. An unknown parameter doesn't stop the loop:
// the others are still resolved, and its own entry stays DISPID_UNKNOWN.
HRESULT CComm::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (!(riid == IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (!names || !ids || count == 0) return E_INVALIDARG;
    std::fill(ids, ids + count, DISPID_UNKNOWN);
    const Method* method = nullptr;
    for (const auto& m : kMethods)
        if (sameName(names[0], m.name)) method = &m;
    if (!method) return DISP_E_UNKNOWNNAME;
    ids[0] = method->id;
    HRESULT result = S_OK;
    for (UINT i = 1; i < count; ++i) {
        for (std::size_t p = 0; p < method->params.size(); ++p)
            if (sameName(names[i], method->params[p])) ids[i] = static_cast<DISPID>(p);
        if (ids[i] == DISPID_UNKNOWN) result = DISP_E_UNKNOWNNAME;
    }
    return result;
}

// Checks the call, converts the arguments and runs the matching IComm method. A bad argument is
// returned as its own code, before the method runs. A failure inside the method becomes
// DISP_E_EXCEPTION, with the real code in scode.
HRESULT CComm::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* excepInfo, UINT* argErr) {
    if (!(riid == IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (id < DISPID_Initialise || id > DISPID_ReadBuffer || !(flags & DISPATCH_METHOD))
        return DISP_E_MEMBERNOTFOUND;
    if (!params) return E_INVALIDARG;
    if (params->cNamedArgs) return DISP_E_NONAMEDARGS;
    const Method& method = kMethods[id - 1];
    // The second parameter of WriteAndRead is its output, delivered through result, so a caller
    // passes one argument instead of two.
    if (params->cArgs != method.params.size() - (id == DISPID_WriteAndRead ? 1 : 0)) return DISP_E_BADPARAMCOUNT;
    if (params->cArgs && !params->rgvarg) return E_INVALIDARG;

    // rgvarg holds the arguments last first.
    auto arg = [&](UINT i) -> VARIANT& { return params->rgvarg[params->cArgs - 1 - i]; };
    HRESULT conversion = S_OK;
    // Keeps only the first failure, so argErr and the returned code describe the same argument.
    // The reported index counts in rgvarg order: with four arguments, a bad first one is reported
    // as 3.
    auto check = [&](HRESULT h, UINT i) {
        if (Failed(h) && Succeeded(conversion)) {
            conversion = h;
            if (argErr) *argErr = params->cArgs - 1 - i;
        }
    };
    if (result) VariantInit(result);

    HRESULT h = S_OK;
    switch (id) {
        case DISPID_Initialise: {
            BSTR logFile = nullptr, simFile = nullptr;
            LONG mode = 0, sleep = 0;
            check(toBstr(arg(0), logFile), 0);
            check(toBstr(arg(1), simFile), 1);
            check(toLong(arg(2), mode), 2);
            check(toLong(arg(3), sleep), 3);
            if (Failed(conversion)) return conversion;
            h = Initialise(logFile, simFile, mode, sleep);
            break;
        }
        case DISPID_Uninitialise:
            h = Uninitialise();
            break;
        case DISPID_WriteAndRead: {
            BSTR in = nullptr, out = nullptr;
            check(toBstr(arg(0), in), 0);
            if (Failed(conversion)) return conversion;
            h = WriteAndRead(in, &out);
            // The string passes to the caller through result. If the call failed or no result is
            // wanted, nobody else would free it, so it is freed here.
            if (Succeeded(h) && result) {
                result->vt = VT_BSTR;
                result->bstrVal = out;
            } else {
                SysFreeString(out);
            }
            break;
        }
        case DISPID_WriteBuffer: {
            LONG instruction = 0, offset = 0;
            BSTR index = nullptr;
            check(toLong(arg(0), instruction), 0);
            check(toBstr(arg(1), index), 1);
            check(toLong(arg(2), offset), 2);
            if (Failed(conversion)) return conversion;
            h = WriteBuffer(instruction, index, offset);
            break;
        }
        case DISPID_ReadBuffer: {
            SAFEARRAY** array = nullptr;
            LONG length = 0;
            check(toByteArray(arg(0), array), 0);
            check(toLong(arg(1), length), 1);
            if (Failed(conversion)) return conversion;
            h = ReadBuffer(array, length);
            break;
        }
    }
    if (Succeeded(h)) return S_OK;

    // As automation does: the failure and its error object travel in EXCEPINFO.
    IErrorInfo* info = TakeThreadError();
    // Some failures, such as a refused lock, set no error text; the caller then gets scode alone.
    // The error object has already left the thread's slot and is released below even when
    // excepInfo is null.
    if (excepInfo) {
        std::memset(excepInfo, 0, sizeof *excepInfo);
        excepInfo->scode = h;
        if (info) {
            info->GetSource(&excepInfo->bstrSource);
            info->GetDescription(&excepInfo->bstrDescription);
        }
    }
    if (info) info->Release();
    return DISP_E_EXCEPTION;
}

}  // namespace kinterel
