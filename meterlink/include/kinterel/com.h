// The small part of COM that Kinterel and its callers need on a platform
// without COM: fixed-width types, IUnknown, IClassFactory, IDispatch,
// error-info objects, BSTR, VARIANT and one-dimensional byte SAFEARRAYs.
// Layouts follow the 64-bit COM binary standard so vtables can be called
// across the module boundary.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace com {

using HRESULT = std::int32_t;
using SCODE = std::int32_t;
using ULONG = std::uint32_t;
using LONG = std::int32_t;
using UINT = std::uint32_t;
using USHORT = std::uint16_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LCID = std::uint32_t;
using DISPID = std::int32_t;
using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;
using OLECHAR = char16_t;
using BSTR = OLECHAR*;
using LPOLESTR = OLECHAR*;

// Error codes have the top bit set and do not fit a signed literal. The cast keeps the bits, so
// 0x80004005 becomes negative, which is what Failed tests.
constexpr HRESULT hr(std::uint32_t v) { return static_cast<HRESULT>(v); }
// S_FALSE is 1 and therefore counts as success; a caller that must tell it from S_OK has to
// compare the value.
constexpr bool Succeeded(HRESULT h) { return h >= 0; }
constexpr bool Failed(HRESULT h) { return h < 0; }

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = hr(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = hr(0x80004002);
inline constexpr HRESULT E_POINTER = hr(0x80004003);
inline constexpr HRESULT E_FAIL = hr(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = hr(0x8000FFFF);
inline constexpr HRESULT E_OUTOFMEMORY = hr(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = hr(0x80070057);
inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = hr(0x80020001);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = hr(0x80020003);
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = hr(0x80020004);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = hr(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = hr(0x80020006);
inline constexpr HRESULT DISP_E_NONAMEDARGS = hr(0x80020007);
inline constexpr HRESULT DISP_E_EXCEPTION = hr(0x80020009);
inline constexpr HRESULT DISP_E_OVERFLOW = hr(0x8002000A);
inline constexpr HRESULT DISP_E_ARRAYISLOCKED = hr(0x8002000D);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = hr(0x8002000E);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = hr(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = hr(0x80040111);
inline constexpr HRESULT SELFREG_E_TYPELIB = hr(0x80040200);
inline constexpr HRESULT SELFREG_E_CLASS = hr(0x80040201);

// Sixteen bytes without padding, in the COM layout, because GUIDs cross the module boundary by
// reference. The defaulted comparison covers the four fields, including the whole of Data4.
struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
    friend constexpr bool operator==(const GUID&, const GUID&) = default;
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case, as the registry holds it.
std::string GuidToString(const GUID& g);

inline constexpr IID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IClassFactory{0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// Passed as the reserved riid argument of GetIDsOfNames and Invoke.
inline constexpr IID IID_NULL{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_IErrorInfo{0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
inline constexpr IID IID_ISupportErrorInfo{0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
// The automation marshaler, named as proxy/stub of every dual interface.
inline constexpr CLSID CLSID_PSOAInterface{0x00020424, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Interfaces have no virtual destructor: the vtable must hold exactly the COM methods.
struct IUnknown {
    // Declaration order is the vtable order: these three methods take slots 0 to 2, and derived
    // interfaces continue from slot 3. Reordering or inserting a method makes callers built
    // against the old order call the wrong function.
    virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;
    virtual ULONG AddRef() = 0;
    // Returns the remaining count. In ComObject the object deletes itself at zero, so the pointer
    // must not be used after giving up the last reference.
    virtual ULONG Release() = 0;
};

struct IClassFactory : IUnknown {
    // The new object comes back through ppv as the interface named by riid, with a reference that
    // the caller must release. outer is for aggregation and is null in the host's call.
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) = 0;
    virtual HRESULT LockServer(int lock) = 0;
};

struct IErrorInfo : IUnknown {
    virtual HRESULT GetGUID(GUID* guid) = 0;
    virtual HRESULT GetSource(BSTR* source) = 0;
    virtual HRESULT GetDescription(BSTR* description) = 0;
    virtual HRESULT GetHelpFile(BSTR* helpFile) = 0;
    virtual HRESULT GetHelpContext(DWORD* helpContext) = 0;
};

struct ISupportErrorInfo : IUnknown {
    virtual HRESULT InterfaceSupportsErrorInfo(REFIID riid) = 0;
};

// ---- BSTR: UTF-16, length-prefixed, allocated with malloc so any module may free it.
BSTR SysAllocString(const OLECHAR* s);
// len counts UTF-16 units without the terminator, and s may contain NULs. A null s gives len zero
// units; a failed allocation gives nullptr.
BSTR SysAllocStringLen(const OLECHAR* s, UINT len);
void SysFreeString(BSTR s);
// Read from the length prefix and not by searching for a NUL, so embedded NULs are counted. Null
// has length 0. The pointer must come from the allocators here, since the prefix lies in front of
// it.
UINT SysStringLen(BSTR s);
BSTR BstrFromUtf8(std::string_view utf8);
std::string Utf8FromBstr(BSTR s);
// The view does not own the text and ends with the BSTR. A null BSTR gives an empty view.
std::u16string_view BstrView(BSTR s);

// ---- SAFEARRAY, one dimension of unsigned char is all that is needed.
struct SAFEARRAYBOUND {
    // Valid indexes run from lLbound to lLbound + cElements - 1; a vector of 4 with lower bound 0
    // has indexes 0 to 3.
    ULONG cElements;
    LONG lLbound;
};
struct SAFEARRAY {
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    // While this is above zero, SafeArrayDestroy refuses to free the array. Pair each successful
    // SafeArrayLock with one SafeArrayUnlock.
    ULONG cLocks;
    void* pvData;
    SAFEARRAYBOUND rgsabound[1];
};

// The low values name a type, and the last two are flags combined with it. A byte array passed by
// reference is 0x2000 | 0x4000 | 17 = 0x6011, so code has to test the flags before comparing the
// plain type.
inline constexpr VARTYPE VT_EMPTY = 0, VT_NULL = 1, VT_I2 = 2, VT_I4 = 3, VT_R4 = 4, VT_R8 = 5,
                         VT_BSTR = 8, VT_DISPATCH = 9, VT_ERROR = 10, VT_BOOL = 11,
                         VT_VARIANT = 12, VT_UNKNOWN = 13, VT_I1 = 16, VT_UI1 = 17, VT_UI2 = 18,
                         VT_UI4 = 19, VT_I8 = 20, VT_UI8 = 21, VT_INT = 22, VT_UINT = 23,
                         VT_ARRAY = 0x2000, VT_BYREF = 0x4000;

// Only VT_UI1 is supported; any other type yields nullptr.
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG count);
// Null is accepted and gives S_OK. A locked array gives DISP_E_ARRAYISLOCKED and stays allocated.
HRESULT SafeArrayDestroy(SAFEARRAY* sa);
HRESULT SafeArrayLock(SAFEARRAY* sa);
HRESULT SafeArrayUnlock(SAFEARRAY* sa);

// ---- VARIANT and the IDispatch call frame.
struct VARIANT {
    // Says which union member is valid. Set it together with that member, because VariantClear
    // chooses what to free from this value alone.
    VARTYPE vt;
    // These three words fill the header to 8 bytes, which puts the union at offset 8.
    WORD wReserved1, wReserved2, wReserved3;
    union {
        std::int64_t llVal;
        std::uint64_t ullVal;
        LONG lVal;
        ULONG ulVal;
        std::int16_t iVal;
        std::uint16_t uiVal;
        std::int8_t cVal;
        std::uint8_t bVal;
        std::int32_t intVal;
        std::uint32_t uintVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        float fltVal;
        double dblVal;
        BSTR bstrVal;
        IUnknown* punkVal;
        SAFEARRAY* parray;
        std::int64_t* pllVal;
        std::uint64_t* pullVal;
        LONG* plVal;
        ULONG* pulVal;
        std::int16_t* piVal;
        std::uint16_t* puiVal;
        std::int8_t* pcVal;
        std::uint8_t* pbVal;
        std::int32_t* pintVal;
        std::uint32_t* puintVal;
        BSTR* pbstrVal;
        SAFEARRAY** pparray;
        VARIANT* pvarVal;
        void* byref;
        // Two pointers make this the largest member: it brings the union to 16 bytes and the
        // VARIANT to 8 + 16 = 24.
        struct {
            void* pvRecord;
            void* pRecInfo;
        } record;
    };
};
using VARIANTARG = VARIANT;
// rgvarg is an array of VARIANTs shared by both modules, so a different size would shift the
// arguments after the first.
static_assert(sizeof(VARIANT) == 24);

// Overwrites without freeing, so it is meant for fresh storage; a variant that already owns
// something goes through VariantClear.
void VariantInit(VARIANT* v);
HRESULT VariantClear(VARIANT* v);

struct DISPPARAMS {
    // For a call f(a, b, c), rgvarg[0] is c and rgvarg[2] is a, with cArgs 3.
    VARIANTARG* rgvarg;          // arguments in reverse order
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};

// Filled by the callee when Invoke returns DISP_E_EXCEPTION. The caller zeroes it beforehand and
// frees the three strings afterwards, as Host::call does.
struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    void* pvReserved;
    HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
    SCODE scode;
};

// Separate bits, so a caller can combine them in the flags of Invoke.
inline constexpr WORD DISPATCH_METHOD = 1, DISPATCH_PROPERTYGET = 2, DISPATCH_PROPERTYPUT = 4,
                      DISPATCH_PROPERTYPUTREF = 8;
inline constexpr DISPID DISPID_UNKNOWN = -1;

struct ITypeInfo;  // no type information objects are provided

struct IDispatch : IUnknown {
    // The four methods here take vtable slots 3 to 6, so the first method of a dual interface such
    // as IComm lands in slot 7.
    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) = 0;
    // names[0] is the member name and further entries name its parameters; ids receives one
    // identifier per name. The host passes a single name and hands the identifier to Invoke.
    virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                  DISPID* ids) = 0;
    // result may be null when the caller wants no return value. argErr receives the rgvarg index
    // of an argument at fault, counted in the reversed order.
    virtual HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) = 0;
};

// Exported by the component that owns the thread's error slot (Kinterel).
using PFN_GetErrorInfo = HRESULT (*)(ULONG reserved, IErrorInfo** info);
using PFN_SetErrorInfo = HRESULT (*)(ULONG reserved, IErrorInfo* info);

}  // namespace com
