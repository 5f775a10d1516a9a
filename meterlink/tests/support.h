// Test support: Kinterel loaded by name as a host would, the scripted FTCSPI
// adapter selected through KINTEREL_FTCSPI, and small COM helpers.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kinterel/kinterel.h"

namespace kt {

using namespace kinterel;

// Owns one COM reference.
template <typename T>
class Ref {
public:
    Ref() = default;
    explicit Ref(T* p) : p_(p) {}
    // The source is emptied so that the reference is released once. Copying is deleted because
    // this class has no AddRef to balance a second Release.
    Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() { reset(); }
    void reset() {
        if (p_) p_->Release();
        p_ = nullptr;
    }
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    // For COM calls that return an object through a void pointer. The old reference is released
    // first, since the call will overwrite the pointer without looking at it.
    void** out() {
        reset();
        return reinterpret_cast<void**>(&p_);
    }

private:
    T* p_ = nullptr;
};

// Owns one BSTR and converts to it implicitly, so a temporary can be passed straight into a call.
// That temporary is freed when the full expression ends, so the string must not be used by pointer
// after the call.
class Bstr {
public:
    explicit Bstr(const std::string& utf8) : b_(BstrFromUtf8(utf8)) {}
    explicit Bstr(const char16_t* s) : b_(SysAllocString(s)) {}
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    ~Bstr() { SysFreeString(b_); }
    operator BSTR() const { return b_; }

private:
    BSTR b_;
};

class ByteArray {
public:
    explicit ByteArray(ULONG count) : sa_(SafeArrayCreateVector(VT_UI1, 0, count)) {}
    ByteArray(const ByteArray&) = delete;
    ByteArray& operator=(const ByteArray&) = delete;
    ~ByteArray() { SafeArrayDestroy(sa_); }
    // ReadBuffer takes a pointer to the array pointer, hence the address of the member and not its
    // value.
    SAFEARRAY** address() { return &sa_; }
    SAFEARRAY* get() const { return sa_; }
    // Copies the first n bytes without locking the array or checking its size, so n must not
    // exceed the count given at construction.
    std::vector<unsigned char> bytes(std::size_t n) const {
        const auto* p = static_cast<const unsigned char*>(sa_->pvData);
        return {p, p + n};
    }

private:
    SAFEARRAY* sa_;
};

// The present flag tells a missing error object apart from one whose description is empty.
struct ErrorFacts {
    bool present = false;
    std::string description;
    std::string source;
    GUID guid{};
};

// Binary mode keeps recorded bytes unchanged. A file that cannot be opened gives an empty string,
// not an error.
inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so the text is
// on disk before a host process or library opens it.
inline void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// A final newline adds no empty entry, but blank lines in between are kept: "a\n\nb\n" gives a, an
// empty line and b.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// The Kinterel library and the scripted adapter, loaded once for the test program.
struct Modules {
    void* kinterel = nullptr;
    void* script = nullptr;
    PFN_DllGetClassObject getClassObject = nullptr;
    PFN_DllCanUnloadNow canUnloadNow = nullptr;
    PFN_DllRegisterServer registerServer = nullptr;
    PFN_DllUnregisterServer unregisterServer = nullptr;
    PFN_GetErrorInfo getErrorInfo = nullptr;
    void (*loadScript)(const char*) = nullptr;
    const char* (*record)() = nullptr;

    static Modules& get() {
        // The static is filled on the first call and shared by the tests that follow. The two
        // libraries stay loaded, so the function pointers remain valid until the program ends.
        static Modules m = [] {
            Modules x;
            x.kinterel = dlopen(KINTEREL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
            x.script = dlopen(SCRIPT_ADAPTER, RTLD_NOW | RTLD_LOCAL);
            // If either library is missing, the function pointers stay null. SetUp checks them, so
            // the test fails there and does not call through a null pointer.
            if (!x.kinterel || !x.script) return x;
            auto sym = [](void* h, const char* name) { return dlsym(h, name); };
            x.getClassObject = reinterpret_cast<PFN_DllGetClassObject>(sym(x.kinterel, "DllGetClassObject"));
            x.canUnloadNow = reinterpret_cast<PFN_DllCanUnloadNow>(sym(x.kinterel, "DllCanUnloadNow"));
            x.registerServer = reinterpret_cast<PFN_DllRegisterServer>(sym(x.kinterel, "DllRegisterServer"));
            x.unregisterServer = reinterpret_cast<PFN_DllUnregisterServer>(sym(x.kinterel, "DllUnregisterServer"));
            x.getErrorInfo = reinterpret_cast<PFN_GetErrorInfo>(sym(x.kinterel, "GetErrorInfo"));
            x.loadScript = reinterpret_cast<void (*)(const char*)>(sym(x.script, "FTCSPI_TestScript"));
            x.record = reinterpret_cast<const char* (*)()>(sym(x.script, "FTCSPI_TestRecord"));
            return x;
        }();
        return m;
    }
};

// A fresh temporary folder, the scripted adapter with an empty script, and a
// private registry file for every test.
class KinterelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Modules& m = Modules::get();
        ASSERT_NE(m.kinterel, nullptr) << dlerror();
        ASSERT_NE(m.script, nullptr);
        ASSERT_TRUE(m.getClassObject && m.getErrorInfo && m.loadScript && m.record);
        // mkdtemp replaces the X characters in place, so the pattern must be a writable string,
        // and afterwards it holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "kinterel-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // Set again for each test, because a test may have pointed the variable at another
        // library. It must happen before the test creates its object.
        setenv(kFtcspiEnv, SCRIPT_ADAPTER, 1);
        setenv(kRegistryEnv, (dir / "registry.reg").c_str(), 1);
        // The script lives in the shared library and would otherwise carry over from the test
        // before.
        script("");
    }
    // The test body's local objects are already gone at this point, so COM objects held in a Ref
    // there have been released before the folder goes.
    void TearDown() override { std::filesystem::remove_all(dir); }

    void script(const std::string& text) { Modules::get().loadScript(text.c_str()); }
    std::vector<std::string> calls() const { return lines(Modules::get().record()); }
    // Matches the name up to a space or the end of the line, so a longer function name that begins
    // the same way is not counted.
    std::vector<std::string> callsNamed(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& c : calls())
            if (c.rfind(name + " ", 0) == 0 || c == name) out.push_back(c);
        return out;
    }

    // Goes through the class factory, as a COM host does. A failure is reported but does not stop
    // the test, and the returned Ref is then empty. The factory is released on return, so the
    // object must live without it.
    Ref<IComm> create() {
        Ref<IClassFactory> factory;
        EXPECT_EQ(Modules::get().getClassObject(CLSID_Comm, IID_IClassFactory, factory.out()), S_OK);
        Ref<IComm> comm;
        if (factory.get()) {
            EXPECT_EQ(factory->CreateInstance(nullptr, IID_IComm, comm.out()), S_OK);
        }
        return comm;
    }

    // Initialise on the scripted adapter, with a log file in the test folder.
    HRESULT initialise(IComm* comm, const std::string& sim = "", LONG mode = 0) {
        return comm->Initialise(Bstr(logPath().string()), Bstr(sim), mode, 0);
    }

    // Taking the error also clears it, by COM's rules for GetErrorInfo, so a second call finds
    // nothing unless a new failure has happened. The caller owns the error object and both
    // strings, which is why they are freed here once copied.
    ErrorFacts takeError() {
        ErrorFacts f;
        IErrorInfo* info = nullptr;
        if (Modules::get().getErrorInfo(0, &info) != S_OK || !info) return f;
        f.present = true;
        BSTR d = nullptr, s = nullptr;
        info->GetDescription(&d);
        info->GetSource(&s);
        info->GetGUID(&f.guid);
        f.description = Utf8FromBstr(d);
        f.source = Utf8FromBstr(s);
        SysFreeString(d);
        SysFreeString(s);
        info->Release();
        return f;
    }

    std::filesystem::path logPath() const { return dir / "meter.log"; }
    std::string logText() const { return readFile(logPath()); }

    std::filesystem::path dir;
};

}  // namespace kt
