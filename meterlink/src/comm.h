/*
 * Declares the COM object that ties together an SPI adapter, a log file and a simulation file. Its
 * public methods are the IComm calls and the IDispatch route to them; the private ones layer block
 * reading over single adapter reads and funnel errors into the log and the thread's error slot.
 * Lifetime follows the reference count alone.
 */
#pragma once

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ftcspi_library.h"
#include "kinterel/kinterel.h"

namespace kinterel {

// unique_ptr calls this only for a non-null pointer, so fclose never receives null.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The Comm class. Single-threaded apartment: methods run on the creating
// thread and take no locks.
class CComm final : public IComm, public ISupportErrorInfo {
public:
    CComm();
    CComm(const CComm&) = delete;
    CComm& operator=(const CComm&) = delete;

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) override;

    HRESULT Initialise(BSTR bstrBriselLogFile, BSTR bstrBriselSimFile, LONG lSimMode,
                       LONG lDriverSleep) override;
    HRESULT Uninitialise() override;
    HRESULT WriteAndRead(BSTR WriteBuffer, BSTR* ReadBuffer) override;
    HRESULT WriteBuffer(LONG lInstruction, BSTR bstrIndex, LONG lOffset) override;
    HRESULT ReadBuffer(SAFEARRAY** pLarr, LONG plReadLength) override;

    HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

private:
    // Private so that only Release can destroy the object, which therefore has to be created with
    // new.
    ~CComm();

    void log(std::string_view text);
    void logEntry(std::string_view header);
    void logBytes(const unsigned char* bytes, std::size_t count);
    HRESULT fail(const std::string& text);
    HRESULT throwError(std::string_view logPrefix, const std::string& text);
    HRESULT adapterFailure(std::string_view logPrefix, FTC_STATUS status);
    HRESULT readBlocks(SAFEARRAY* array, LONG length);
    HRESULT readFromAdapter(unsigned char* out, LONG n);

    // Starts at one: the creator holds the first reference and must release it.
    std::atomic<ULONG> refs_{1};
    // True only after Initialise has completed every adapter step; replay works without it.
    bool initialised_ = false;
    // 1 records and 2 replays. Either value implies that sim_ is open.
    LONG simMode_ = 0;
    // A separate flag, because handle_ alone doesn't tell whether an adapter is open.
    bool handleOpen_ = false;
    FTC_HANDLE handle_ = 0;
    File log_;
    File sim_;
    FtcspiLibrary ftcspi_;
    // Sized like FTCSPI's own receive buffer type, whatever the read asks for.
    std::vector<unsigned char> receive_ = std::vector<unsigned char>(65536);
};

}  // namespace kinterel
