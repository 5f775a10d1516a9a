/*
 * Keeps the last error of each thread as a COM object and hands it out once. Setting an error
 * replaces the earlier one, and taking it empties the slot and passes the reference to the taker.
 * The exported GetErrorInfo and SetErrorInfo work on the same slot as the component's own
 * functions.
 */
#include "error_info.h"

#include "com_object.h"

namespace kinterel {
namespace {

using namespace com;

// Holds its own copies of the texts, so the views passed to the constructor need not outlive it.
class ErrorInfo final : public ComObject<IErrorInfo, IID_IErrorInfo> {
public:
    ErrorInfo(std::string_view description, const IID& iid, std::string_view source)
        : iid_(iid), description_(BstrFromUtf8(description)), source_(BstrFromUtf8(source)) {}
    HRESULT GetGUID(GUID* guid) override {
        if (!guid) return E_POINTER;
        *guid = iid_;
        return S_OK;
    }
    HRESULT GetSource(BSTR* source) override { return copyOut(source_, source); }
    HRESULT GetDescription(BSTR* description) override { return copyOut(description_, description); }
    HRESULT GetHelpFile(BSTR* helpFile) override {
        if (!helpFile) return E_POINTER;
        *helpFile = nullptr;
        return S_OK;
    }
    HRESULT GetHelpContext(DWORD* helpContext) override {
        if (!helpContext) return E_POINTER;
        *helpContext = 0;
        return S_OK;
    }

private:
    ~ErrorInfo() override {
        SysFreeString(description_);
        SysFreeString(source_);
    }
    // Gives each caller a string of its own to free. The length is passed explicitly, so embedded
    // null characters survive the copy.
    static HRESULT copyOut(BSTR from, BSTR* to) {
        if (!to) return E_POINTER;
        *to = SysAllocStringLen(from, SysStringLen(from));
        return *to ? S_OK : E_OUTOFMEMORY;
    }

    IID iid_;
    BSTR description_;
    BSTR source_;
};

// One slot per thread, as the error object belongs to the call that failed on it.
thread_local IErrorInfo* tlsError = nullptr;

}  // namespace

// Takes over the caller's reference without adding one. Passing null just empties the slot.
void PutThreadError(IErrorInfo* info) {
    if (tlsError) tlsError->Release();
    tlsError = info;
}

void SetThreadError(std::string_view description, const IID& iid, std::string_view source) {
    // The new object's first reference becomes the slot's, so nothing is released here.
    PutThreadError(new ErrorInfo(description, iid, source));
}

void ClearThreadError() { PutThreadError(nullptr); }

IErrorInfo* TakeThreadError() {
    IErrorInfo* info = tlsError;
    tlsError = nullptr;
    return info;
}

}  // namespace kinterel

KINTEREL_EXPORT com::HRESULT GetErrorInfo(com::ULONG reserved, com::IErrorInfo** info) {
    if (!info) return com::E_POINTER;
    if (reserved) return com::E_INVALIDARG;
    *info = kinterel::TakeThreadError();
    return *info ? com::S_OK : com::S_FALSE;
}

KINTEREL_EXPORT com::HRESULT SetErrorInfo(com::ULONG reserved, com::IErrorInfo* info) {
    if (reserved) return com::E_INVALIDARG;
    // The caller keeps its reference, so the slot needs another. Adding it before the old object
    // is released also keeps an object alive when it is set again while already in the slot.
    if (info) info->AddRef();
    kinterel::PutThreadError(info);
    return com::S_OK;
}
