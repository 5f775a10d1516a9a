/*
 * Gives BSTR, SAFEARRAY and VARIANT their storage on top of malloc and free, and converts BSTR
 * text to and from UTF-8. The byte count in front of a BSTR ties the string functions together:
 * allocation writes it, the length and view functions read it, and freeing steps back over it.
 * VariantClear sits on top and passes a variant's content to the matching release function. The
 * state lives in the blocks themselves, including an array's lock count.
 */
#include "kinterel/com.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace com {

std::string GuidToString(const GUID& g) {
    // The text takes 38 characters and a NUL, 39 bytes in all.
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  g.Data1, g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3],
                  g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return buf;
}

// A BSTR points just past a 32-bit byte count and is followed by a NUL.
BSTR SysAllocStringLen(const OLECHAR* s, UINT len) {
    // Room for prefix, text and terminator: "AB" takes 4 + 3 * 2 = 10 bytes, and the prefix then
    // holds 4, the size without the NUL.
    auto* raw = static_cast<unsigned char*>(std::malloc(sizeof(std::uint32_t) + (len + 1) * sizeof(OLECHAR)));
    if (!raw) return nullptr;
    const std::uint32_t bytes = len * sizeof(OLECHAR);
    std::memcpy(raw, &bytes, sizeof bytes);
    auto* text = reinterpret_cast<OLECHAR*>(raw + sizeof bytes);
    if (s) std::memcpy(text, s, len * sizeof(OLECHAR));
    else std::memset(text, 0, len * sizeof(OLECHAR));
    text[len] = 0;
    return text;
}

BSTR SysAllocString(const OLECHAR* s) {
    if (!s) return nullptr;
    UINT len = 0;
    while (s[len]) ++len;
    return SysAllocStringLen(s, len);
}

void SysFreeString(BSTR s) {
    // The block begins at the prefix, so free needs the address 4 bytes before the text.
    if (s) std::free(reinterpret_cast<unsigned char*>(s) - sizeof(std::uint32_t));
}

UINT SysStringLen(BSTR s) {
    if (!s) return 0;
    std::uint32_t bytes;
    std::memcpy(&bytes, reinterpret_cast<unsigned char*>(s) - sizeof bytes, sizeof bytes);
    return bytes / sizeof(OLECHAR);
}

std::u16string_view BstrView(BSTR s) { return {s ? s : u"", SysStringLen(s)}; }

BSTR BstrFromUtf8(std::string_view in) {
    std::u16string out;
    for (std::size_t i = 0; i < in.size();) {
        const auto c = static_cast<unsigned char>(in[i]);
        // Continuation bytes expected after lead byte c. 0x80 to 0xC1 and 0xF8 upward cannot start
        // a sequence; they give 0 and so fail the test below.
        const std::size_t extra = c >= 0xF8 ? 0 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 ? 1 : 0;
        char32_t cp = c;
        bool ok = c < 0x80 || (extra && i + extra < in.size());
        if (c >= 0x80 && ok) {
            // Keeps the payload bits of the lead byte: 5, 4 or 3 bits for 1, 2 or 3 continuation
            // bytes. For C3 A9, cp starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
            cp = c & (0x3F >> extra);
            for (std::size_t k = 1; k <= extra && ok; ++k) {
                const auto cc = static_cast<unsigned char>(in[i + k]);
                ok = (cc & 0xC0) == 0x80;
                cp = (cp << 6) | (cc & 0x3F);
            }
        }
        if (!ok) {
            // Bytes that are not UTF-8 are taken as Latin-1, so adapter texts survive.
            out.push_back(c);
            // Advances by just one byte, so the bytes after a bad lead byte are examined afresh.
            ++i;
            continue;
        }
        i += c < 0x80 ? 1 : extra + 1;
        if (cp >= 0x10000) {
            // Splits the code point into a surrogate pair: 0x1F600 leaves 0xF600, giving 0xD800 +
            // 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return SysAllocStringLen(out.data(), static_cast<UINT>(out.size()));
}

std::string Utf8FromBstr(BSTR s) {
    std::string out;
    const auto v = BstrView(s);
    for (std::size_t i = 0; i < v.size(); ++i) {
        char32_t cp = v[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < v.size() && v[i + 1] >= 0xDC00 && v[i + 1] < 0xE000) {
            // Joins a surrogate pair; the ++i consumes the low half so that the loop does not
            // visit it again.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (v[++i] - 0xDC00);
        } else if (cp >= 0xD800 && cp < 0xE000) {
            // A surrogate without its partner has no UTF-8 form and becomes the replacement
            // character U+FFFD.
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG count) {
    if (vt != VT_UI1) return nullptr;
    // Header and elements share one zeroed block, so the array starts unlocked with zero bytes,
    // and a single free releases both. pvData must therefore not be freed separately.
    auto* sa = static_cast<SAFEARRAY*>(std::calloc(1, sizeof(SAFEARRAY) + count));
    if (!sa) return nullptr;
    sa->cDims = 1;
    sa->cbElements = 1;
    sa->pvData = reinterpret_cast<unsigned char*>(sa) + sizeof(SAFEARRAY);
    sa->rgsabound[0] = {count, lowerBound};
    return sa;
}

HRESULT SafeArrayDestroy(SAFEARRAY* sa) {
    if (!sa) return S_OK;
    if (sa->cLocks) return DISP_E_ARRAYISLOCKED;
    std::free(sa);
    return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* sa) {
    if (!sa) return E_INVALIDARG;
    if (sa->cLocks == 0xFFFF) return E_UNEXPECTED;
    ++sa->cLocks;
    return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* sa) {
    if (!sa) return E_INVALIDARG;
    if (sa->cLocks == 0) return E_UNEXPECTED;
    --sa->cLocks;
    return S_OK;
}

void VariantInit(VARIANT* v) {
    std::memset(v, 0, sizeof *v);
}

HRESULT VariantClear(VARIANT* v) {
    if (!v) return E_INVALIDARG;
    // A by-reference variant borrows its target, so nothing is freed and just the variant is
    // reset.
    if (!(v->vt & VT_BYREF)) {
        if (v->vt & VT_ARRAY) {
            const HRESULT h = SafeArrayDestroy(v->parray);
            // A locked array stops the clearing here and the variant keeps its content, so the
            // call can be repeated after unlocking.
            if (Failed(h)) return h;
        } else if (v->vt == VT_BSTR) {
            SysFreeString(v->bstrVal);
        } else if ((v->vt == VT_UNKNOWN || v->vt == VT_DISPATCH) && v->punkVal) {
            v->punkVal->Release();
        }
    }
    // Resetting to VT_EMPTY makes a second VariantClear harmless: the released pointer is gone.
    VariantInit(v);
    return S_OK;
}

}  // namespace com
