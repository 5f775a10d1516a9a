// kinterel-host: loads libKinterel.so, creates a Comm object through
// DllGetClassObject and drives it through IDispatch, one command a line:
//   init LOGFILE SIMFILE MODE SLEEP      ("-" stands for an empty text)
//   uninit | hello | write INSTRUCTION INDEX OFFSET | read LENGTH
// Each command prints one line: "ok", "ok TEXT", "ok HEX" or
// "error 0xHRESULT DESCRIPTION".
//
// Usage: kinterel-host [LIBRARY]   (default: libKinterel.so beside this program
// or in the lib folder of the installed tree)
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "kinterel/kinterel.h"

using namespace kinterel;

namespace {

// Beside the program, else in the lib folder of an installed tree.
std::string defaultLibrary() {
    char self[PATH_MAX];
    // readlink adds no terminating NUL, so the string is built from the returned length n.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "libKinterel.so";
    const std::string path(self, static_cast<std::size_t>(n));
    // Keeps the trailing slash: "/opt/bin/kinterel-host" gives "/opt/bin/". With no slash, npos +
    // 1 wraps to 0 and dir is empty.
    const std::string dir = path.substr(0, path.rfind('/') + 1);
    for (const std::string& candidate : {dir + "libKinterel.so", dir + KINTEREL_LIBDIR_FROM_BINDIR "/libKinterel.so"})
        if (access(candidate.c_str(), F_OK) == 0) return candidate;
    // With neither candidate present, the path beside the program is returned anyway, so the
    // dlopen error in main names a definite file.
    return dir + "libKinterel.so";
}

// Keeps an answer on one output line: line breaks become spaces, then spaces at both ends are
// trimmed. "Port\r\nlost\n" gives "Port  lost", with two spaces inside; a text of nothing but
// breaks and spaces gives an empty string.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The cast to unsigned prints the negative HRESULT as its bit pattern, so E_INVALIDARG gives
// "error 0x80070057". A description that is empty after trimming leaves no trailing space.
std::string errorLine(HRESULT h, const std::string& description) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(h));
    const std::string text = oneLine(description);
    return "error " + std::string(code) + (text.empty() ? "" : " " + text);
}

// Owns the VARIANT arguments of one call; rgvarg wants them last first.
class Arguments {
public:
    ~Arguments() {
        // Frees the BSTRs made by text(). For a byteArray() entry this just resets the variant,
        // because VariantClear does not follow a VT_BYREF pointer.
        for (auto& v : values_) VariantClear(&v);
    }
    void text(const std::string& s) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_BSTR;
        v.bstrVal = BstrFromUtf8(s == "-" ? "" : s);
        // Callers add arguments in the method's own order, and inserting at the front reverses
        // them. For init with mode 1 and sleep 50, the vector ends as 50, 1, SIMFILE, LOGFILE.
        values_.insert(values_.begin(), v);
    }
    void number(LONG n) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_I4;
        v.lVal = n;
        values_.insert(values_.begin(), v);
    }
    // Passes the address of the caller's array pointer, so the pointer must outlive the call and
    // the caller remains the one to destroy the array.
    void byteArray(SAFEARRAY** array) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_ARRAY | VT_UI1 | VT_BYREF;
        v.pparray = array;
        values_.insert(values_.begin(), v);
    }
    // The result points into values_, so all arguments must be added first: a later insertion may
    // move the storage. No named arguments are passed.
    DISPPARAMS params() { return {values_.data(), nullptr, static_cast<UINT>(values_.size()), 0}; }

private:
    std::vector<VARIANT> values_;
};

// Takes the whole word or nothing, and leaves out untouched on failure. Base 0 lets the prefix
// choose the base: "0x1F" is 31 and "010" is 8. "12ab" fails because used is 2 of 4 characters,
// and 2147483648 fails the 32-bit range test; stoll throws on words without a number.
bool parseLong(const std::string& word, LONG& out) {
    try {
        std::size_t used = 0;
        const long long v = std::stoll(word, &used, 0);
        if (used != word.size() || v < INT32_MIN || v > INT32_MAX) return false;
        out = static_cast<LONG>(v);
        return true;
    } catch (...) {
        return false;
    }
}

class Host {
public:
    explicit Host(IDispatch* comm) : comm_(comm) {}

    // The line must hold at least one word, since w[0] is read before the word count is tested;
    // main skips lines of spaces, tabs and carriage returns.
    std::string run(const std::string& line) {
        std::istringstream in(line);
        std::vector<std::string> w;
        for (std::string word; in >> word;) w.push_back(word);
        const std::string& cmd = w[0];
        Arguments args;
        std::vector<LONG> numbers;
        // Parses the words at the given positions into numbers, in that order. Callers test
        // w.size() first, and the short-circuiting || keeps w[i] in range.
        auto numbersAt = [&](std::initializer_list<std::size_t> at) {
            for (std::size_t i : at) {
                LONG n;
                if (!parseLong(w[i], n)) return false;
                numbers.push_back(n);
            }
            return true;
        };
        auto usage = [](const char* form) { return errorLine(E_INVALIDARG, std::string("Usage: ") + form); };

        if (cmd == "init") {
            if (w.size() != 5 || !numbersAt({3, 4})) return usage("init LOGFILE SIMFILE MODE SLEEP");
            args.text(w[1]);
            args.text(w[2]);
            args.number(numbers[0]);
            args.number(numbers[1]);
            return call(u"Initialise", args);
        }
        if (cmd == "uninit") {
            if (w.size() != 1) return usage("uninit");
            return call(u"Uninitialise", args);
        }
        if (cmd == "hello") {
            if (w.size() != 1) return usage("hello");
            args.text("");
            VARIANT result;
            VariantInit(&result);
            std::string out = call(u"WriteAndRead", args, &result);
            // The text is appended after a successful call that really returned a string; a failed
            // call keeps its error line unchanged.
            if (out == "ok" && result.vt == VT_BSTR) out += " " + Utf8FromBstr(result.bstrVal);
            VariantClear(&result);
            return out;
        }
        if (cmd == "write") {
            if (w.size() != 4 || !numbersAt({1, 3})) return usage("write INSTRUCTION INDEX OFFSET");
            args.number(numbers[0]);
            args.text(w[2]);
            args.number(numbers[1]);
            return call(u"WriteBuffer", args);
        }
        if (cmd == "read") {
            if (w.size() != 2 || !numbersAt({1})) return usage("read LENGTH");
            const LONG length = numbers[0];
            // A zero or negative length gets an empty array, as the ULONG cast would turn -1 into
            // 4294967295. The length itself still goes to ReadBuffer as given, so the component
            // decides how to answer it.
            SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, length > 0 ? static_cast<ULONG>(length) : 0);
            if (!array) return errorLine(E_OUTOFMEMORY, "The answer array could not be created.");
            args.byteArray(&array);
            args.number(length);
            std::string out = call(u"ReadBuffer", args);
            if (out == "ok") {
                const auto* bytes = static_cast<const unsigned char*>(array->pvData);
                char hex[4];
                // One group a byte: bytes 0x0A and 0xFF print as "ok 0A FF". The loop relies on
                // the component having accepted the same length the array was created with.
                for (LONG i = 0; i < length; ++i) {
                    std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
                    out += " " + std::string(hex);
                }
            }
            // args still holds the address of array here, but its destructor runs later without
            // following it, so the array is freed once.
            SafeArrayDestroy(array);
            return out;
        }
        return errorLine(DISP_E_UNKNOWNNAME, "Unknown command " + cmd + ".");
    }

private:
    // Late-bound call in two steps: the name is turned into a DISPID, then Invoke runs it with the
    // collected arguments. The result pointer stays null for commands that print no returned
    // value.
    std::string call(const char16_t* name, Arguments& args, VARIANT* result = nullptr) {
        DISPID id = DISPID_UNKNOWN;
        auto* n = const_cast<LPOLESTR>(name);
        if (const HRESULT h = comm_->GetIDsOfNames(IID_NULL, &n, 1, 0x409, &id); Failed(h))
            return errorLine(h, "The object has no method of that name.");
        DISPPARAMS params = args.params();
        EXCEPINFO ex{};
        UINT argErr = 0;
        const HRESULT h = comm_->Invoke(id, IID_NULL, 0x409, DISPATCH_METHOD, &params, result, &ex, &argErr);
        std::string out = "ok";
        // DISP_E_EXCEPTION merely says that details are in ex, so the method's own code is taken
        // from ex.scode. Other failures come from the dispatch call itself and get a fixed text.
        if (h == DISP_E_EXCEPTION) out = errorLine(ex.scode, Utf8FromBstr(ex.bstrDescription));
        else if (Failed(h)) out = errorLine(h, "The call was refused by the object.");
        // The caller owns these strings after Invoke. They are freed after the description has
        // been copied into out; ex was zeroed, so strings left unset are null and ignored.
        SysFreeString(ex.bstrSource);
        SysFreeString(ex.bstrDescription);
        SysFreeString(ex.bstrHelpFile);
        return out;
    }

    // Borrowed: main holds the reference and releases it after the last command.
    IDispatch* comm_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "usage: kinterel-host [LIBRARY] < commands\n";
        return 2;
    }
    const std::string library = argc == 2 ? argv[1] : defaultLibrary();
    // RTLD_NOW resolves the library's functions here, so an unresolved one is reported as a load
    // failure and not in the middle of a command.
    void* module = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::cerr << "kinterel-host: cannot load " << library << ": " << dlerror() << "\n";
        return 1;
    }
    auto getClassObject = reinterpret_cast<PFN_DllGetClassObject>(dlsym(module, "DllGetClassObject"));
    IClassFactory* factory = nullptr;
    IDispatch* comm = nullptr;
    // A library without the entry point is handled as E_FAIL, which skips the block below while
    // factory is still null.
    HRESULT h = getClassObject ? getClassObject(CLSID_Comm, IID_IClassFactory, reinterpret_cast<void**>(&factory))
                               : E_FAIL;
    if (Succeeded(h)) {
        h = factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&comm));
        // The factory is needed for one creation; comm carries its own reference and outlives it.
        factory->Release();
    }
    if (Failed(h)) {
        std::cerr << "kinterel-host: cannot create the Comm object: " << errorLine(h, "") << "\n";
        return 1;
    }
    Host host(comm);
    for (std::string line; std::getline(std::cin, line);) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // endl flushes after each answer, so a program driving the host through pipes can read it
        // before sending the next command.
        std::cout << host.run(line) << std::endl;
    }
    comm->Release();
    return 0;
}
