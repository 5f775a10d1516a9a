// Public interface of the Kinterel meter-link component, for hosts that load
// libKinterel.so by name and create the Comm object through DllGetClassObject.
#pragma once

#include "kinterel/com.h"

namespace kinterel {

using namespace com;

inline constexpr CLSID CLSID_Comm{0x54A208B9, 0xC418, 0x41E4, {0x8A, 0xC4, 0x80, 0xAE, 0x10, 0x73, 0x98, 0x38}};
inline constexpr IID IID_IComm{0xC668F042, 0xD7CC, 0x4CAF, {0x86, 0x07, 0x04, 0x27, 0xB7, 0x90, 0x39, 0x4B}};
inline constexpr GUID LIBID_KINTERELLib{0x486EC4F3, 0xC8F3, 0x4AB8, {0x9C, 0x6C, 0x4A, 0x89, 0xC9, 0x0F, 0x45, 0x72}};

inline constexpr const char* kProgId = "Kinterel.Comm.1";
inline constexpr const char* kVersionIndependentProgId = "Kinterel.Comm";

// Dispatch identifiers follow the method order of IComm.
enum : DISPID {
    DISPID_Initialise = 1,
    DISPID_Uninitialise = 2,
    DISPID_WriteAndRead = 3,
    DISPID_WriteBuffer = 4,
    DISPID_ReadBuffer = 5,
};

struct IComm : IDispatch {
    virtual HRESULT Initialise(BSTR bstrBriselLogFile, BSTR bstrBriselSimFile, LONG lSimMode,
                               LONG lDriverSleep) = 0;
    virtual HRESULT Uninitialise() = 0;
    virtual HRESULT WriteAndRead(BSTR WriteBuffer, BSTR* ReadBuffer) = 0;
    virtual HRESULT WriteBuffer(LONG lInstruction, BSTR bstrIndex, LONG lOffset) = 0;
    virtual HRESULT ReadBuffer(SAFEARRAY** pLarr, LONG plReadLength) = 0;
};

// Exported entry points, for dlsym.
using PFN_DllCanUnloadNow = HRESULT (*)();
using PFN_DllGetClassObject = HRESULT (*)(REFCLSID clsid, REFIID riid, void** ppv);
using PFN_DllRegisterServer = HRESULT (*)();
using PFN_DllUnregisterServer = HRESULT (*)();

// Environment variables the component reads.
inline constexpr const char* kFtcspiEnv = "KINTEREL_FTCSPI";        // path or name of FTCSPI
inline constexpr const char* kRegistryEnv = "KINTEREL_REGISTRY";    // registry file path
inline constexpr const char* kDefaultFtcspi = "libFTCSPI.so";

}  // namespace kinterel
