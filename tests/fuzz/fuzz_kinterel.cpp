// Kinterel's IDispatch as a script host drives it, on the scripted FTCSPI adapter: names looked up
// and methods invoked with arguments of every VARIANT form, by value, by reference and through
// chains and cycles of VARIANT references, the adapter's script itself taken from the input.
#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "kinterel/kinterel.h"

using namespace kinterel;

namespace {

struct Modules {
    PFN_DllGetClassObject getClassObject = nullptr;
    void (*loadScript)(const char*) = nullptr;
    std::string logPath;
};

// Loads both libraries once per process, on the first input, and keeps them loaded; later calls
// only return the same Modules.
const Modules& Loaded() {
    static const Modules m = [] {
        Modules x;
        // The environment is set before the libraries are opened, so that code which reads it
        // while loading already finds it.
        setenv(kFtcspiEnv, SCRIPT_ADAPTER, 1);
        const auto dir = std::filesystem::temp_directory_path() / ("kinterel-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        setenv(kRegistryEnv, (dir / "registry.reg").c_str(), 1);
        x.logPath = (dir / "meter.log").string();
        void* kinterel = dlopen(KINTEREL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        // A library opened twice by the same path is one copy in the process, so a script given
        // through this handle is seen by whatever else opens SCRIPT_ADAPTER.
        void* script = dlopen(SCRIPT_ADAPTER, RTLD_NOW | RTLD_LOCAL);
        if (!kinterel || !script) {
            std::fprintf(stderr, "cannot load Kinterel: %s\n", dlerror());
            std::abort();
        }
        x.getClassObject = reinterpret_cast<PFN_DllGetClassObject>(dlsym(kinterel, "DllGetClassObject"));
        x.loadScript = reinterpret_cast<void (*)(const char*)>(dlsym(script, "FTCSPI_TestScript"));
        return x;
    }();
    return m;
}

class Input {
public:
    Input(const uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
    bool more() const { return p_ < end_; }
    // Gives 0 once the input is used up, so readers need no check of their own; make relies on
    // this to end.
    uint8_t byte() { return p_ < end_ ? *p_++ : 0; }
    std::u16string text(std::size_t max) {
        std::u16string s;
        // The first byte modulo max + 1 is the length: with max 40, a byte of 200 gives 200 % 41 =
        // 36. Characters are 0 to 255, zeros included, and the text is shorter if the input ends.
        for (std::size_t n = byte() % (max + 1); n > 0 && more(); --n) s += static_cast<char16_t>(byte());
        return s;
    }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

// Every argument of one call, with what they own.
struct Arguments {
    // Deques: references point into them while they grow.
    std::vector<VARIANT> args;
    std::deque<VARIANT> targets;  // what by-reference VARIANTs point at
    std::deque<BSTR> strings;
    std::deque<SAFEARRAY*> arrays;
    std::deque<LONG> numbers;
    Arguments() = default;
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;
    // Strings and arrays are freed here from the deques, and the argument VARIANTs are never
    // cleared, which would free them a second time. A by-reference slot is freed with whatever the
    // call left in it.
    ~Arguments() {
        for (BSTR b : strings) SysFreeString(b);
        for (SAFEARRAY* a : arrays) SafeArrayDestroy(a);
    }
    BSTR string(const std::u16string& s) {
        strings.push_back(SysAllocStringLen(reinterpret_cast<const OLECHAR*>(s.data()), static_cast<UINT>(s.size())));
        return strings.back();
    }
    // Strings, arrays and referenced values live in the deques and the VARIANT only points at
    // them, so this object must stay alive until Invoke returns, while the VARIANT itself may be
    // copied freely.
    VARIANT make(Input& in) {
        VARIANT v;
        VariantInit(&v);
        switch (in.byte() % 13) {
            case 0: v.vt = VT_I4; v.lVal = static_cast<LONG>(in.byte() | in.byte() << 8 | in.byte() << 16 | in.byte() << 24); break;
            case 1: v.vt = VT_I2; v.iVal = static_cast<std::int16_t>(in.byte() | in.byte() << 8); break;
            case 2: v.vt = VT_UI1; v.bVal = in.byte(); break;
            case 3: v.vt = VT_I8; v.llVal = static_cast<std::int64_t>(in.byte()) << (in.byte() % 64); break;
            case 4: v.vt = VT_BSTR; v.bstrVal = string(in.text(40)); break;
            case 5: {
                string(in.text(40));
                v.vt = VT_BSTR | VT_BYREF;
                v.pbstrVal = &strings.back();
                break;
            }
            case 6: v.vt = VT_I4 | VT_BYREF; numbers.push_back(in.byte()); v.plVal = &numbers.back(); break;
            case 7: {
                arrays.push_back(SafeArrayCreateVector(VT_UI1, 0, in.byte()));
                v.vt = VT_ARRAY | VT_UI1 | VT_BYREF;
                v.pparray = &arrays.back();
                break;
            }
            case 8: {
                // The inner value is made before targets grows. Nesting ends with the input at the
                // latest: each level takes a byte, and the 0 that byte() then gives picks case 0,
                // a plain number.
                const VARIANT inner = make(in);
                targets.push_back(inner);
                v.vt = VT_VARIANT | VT_BYREF;
                v.pvarVal = &targets.back();
                break;
            }
            case 9: {
                // A reference to a reference to itself.
                targets.emplace_back();
                VARIANT& t = targets.back();
                t.vt = VT_VARIANT | VT_BYREF;
                t.pvarVal = &t;
                v.vt = VT_VARIANT | VT_BYREF;
                v.pvarVal = &t;
                break;
            }
            case 10: v.vt = VT_BSTR | VT_BYREF; v.pbstrVal = nullptr; break;
            case 11: {
                // Elements claimed, no memory behind them; the destructor needs none.
                arrays.push_back(SafeArrayCreateVector(VT_UI1, 0, in.byte()));
                arrays.back()->pvData = nullptr;
                v.vt = VT_ARRAY | VT_UI1 | VT_BYREF;
                v.pparray = &arrays.back();
                break;
            }
            // A type tag of 0 to 255 with no value set to match; VT_ARRAY (0x2000) and VT_BYREF
            // (0x4000) lie above that and cannot occur here.
            default: v.vt = static_cast<VARTYPE>(in.byte()); break;
        }
        return v;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const Modules& m = Loaded();
    Input in(data, size);
    // The adapter's script: up to 120 characters, one of a few kinds of line each.
    std::string script;
    for (std::size_t n = in.byte() % 121; n > 0 && in.more(); --n) script += static_cast<char>(in.byte());
    // Passed as a C string, so a zero byte in the input ends the script early. It is loaded before
    // the object is made.
    m.loadScript(script.c_str());

    IClassFactory* factory = nullptr;
    if (m.getClassObject(CLSID_Comm, IID_IClassFactory, reinterpret_cast<void**>(&factory)) != S_OK) std::abort();
    IDispatch* comm = nullptr;
    if (factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&comm)) != S_OK) std::abort();
    factory->Release();

    for (int call = 0; call < 16 && in.more(); ++call) {
        const uint8_t op = in.byte();
        // The low two bits choose between name lookup and a call, and the top two bits matter for
        // calls only. 0x41 invokes a method with a null argument array, 0xC1 reads a property the
        // same way.
        if (op % 4 == 0) {
            std::vector<std::u16string> names;
            for (int n = 1 + in.byte() % 4; n > 0; --n) names.push_back(in.text(16));
            // Pointers are taken only when names has stopped growing, since a growing vector moves
            // its strings and the pointers would dangle.
            std::vector<LPOLESTR> pointers;
            for (auto& n : names) pointers.push_back(const_cast<LPOLESTR>(reinterpret_cast<const OLECHAR*>(n.c_str())));
            std::vector<DISPID> ids(names.size());
            comm->GetIDsOfNames(IID_NULL, pointers.data(), static_cast<UINT>(pointers.size()), 0x409, ids.data());
            continue;
        }
        Arguments a;
        const auto id = static_cast<DISPID>(in.byte() % 7);
        if (id == 1) {
            // Initialise opens the files it is given: only our own log, and never a simulation file.
            VARIANT v;
            VariantInit(&v);
            v.vt = VT_I4;
            v.lVal = in.byte() % 4;
            a.args.push_back(v);  // the reserved last argument
            a.args.push_back(v);  // lSimMode
            v.vt = VT_BSTR;
            v.bstrVal = a.string(u"");
            a.args.push_back(v);
            // Pushed last because Invoke takes its arguments in reverse order: this is the first
            // parameter.
            v.bstrVal = a.string(std::u16string(m.logPath.begin(), m.logPath.end()));
            a.args.push_back(v);
        } else {
            for (int n = in.byte() % 5; n > 0; --n) a.args.push_back(a.make(in));
        }
        // The arguments counted but not given, when the call's flag says so.
        DISPPARAMS params{op & 0x40 ? nullptr : a.args.data(), nullptr, static_cast<UINT>(a.args.size()), 0};
        VARIANT result;
        VariantInit(&result);
        EXCEPINFO ex{};
        UINT argErr = 0;
        comm->Invoke(id, IID_NULL, 0x409, op & 0x80 ? DISPATCH_PROPERTYGET : DISPATCH_METHOD, &params, &result, &ex,
                     &argErr);
        // The caller owns the result and the exception texts. ex starts zeroed and SysFreeString
        // accepts null, so a call that sets none of them is fine.
        VariantClear(&result);
        SysFreeString(ex.bstrSource);
        SysFreeString(ex.bstrDescription);
        SysFreeString(ex.bstrHelpFile);
    }
    comm->Release();
    return 0;
}
