/*
 * Provides the entry points through which a COM host creates Comm objects, asks whether the module
 * may be unloaded, and registers or unregisters it. DllGetClassObject hands out a factory, whose
 * CreateInstance builds the object. Two counters, for live objects and for server locks, decide
 * about unloading. Registration writes the class, type library and interface keys under the
 * current user's classes, and unregistration removes them.
 */
#include "module.h"

#include <dlfcn.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "com_object.h"
#include "comm.h"
#include "error_info.h"
#include "kinterel/kinterel.h"
#include "registry.h"

namespace kinterel {
namespace {

// Raised and lowered by CComm's constructor and destructor. Atomic, as objects may live in
// different threads.
std::atomic<long> liveObjects{0};
std::atomic<long> serverLocks{0};

class ClassFactory final : public ComObject<IClassFactory, IID_IClassFactory> {
public:
    // The new object starts with one reference. QueryInterface adds the caller's, and Release then
    // drops the first, leaving one. If the interface is unknown, that Release takes the count to
    // zero and deletes the object, so both outcomes share one path.
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* comm = new (std::nothrow) CComm();
        if (!comm) return E_OUTOFMEMORY;
        const HRESULT h = comm->QueryInterface(riid, ppv);
        comm->Release();
        return h;
    }
    HRESULT LockServer(int lock) override {
        if (lock) ++serverLocks;
        else --serverLocks;
        return S_OK;
    }
};

const std::string kClasses = "HKEY_CURRENT_USER\\Software\\Classes\\";

// Finds the file this code was loaded from by looking up the address of the function itself. If
// the path can't be made absolute, the name the loader reported is used; if the lookup fails, the
// result is empty and DllRegisterServer gives up.
std::string modulePath() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&modulePath), &info) || !info.dli_fname) return {};
    std::error_code ec;
    const auto abs = std::filesystem::absolute(info.dli_fname, ec);
    return ec ? std::string(info.dli_fname) : abs.string();
}

// The member order matters: typeLibVersion is built from typeLib, and members are initialised in
// the order they are declared.
struct Keys {
    std::string clsid = kClasses + "CLSID\\" + GuidToString(CLSID_Comm);
    std::string progId = kClasses + kProgId;
    std::string viProgId = kClasses + kVersionIndependentProgId;
    std::string typeLib = kClasses + "TypeLib\\" + GuidToString(LIBID_KINTERELLib);
    std::string typeLibVersion = typeLib + "\\1.0";
    std::string iface = kClasses + "Interface\\" + GuidToString(IID_IComm);
};

void writeClassKeys(RegistryFile& reg, const Keys& k, const std::string& path) {
    const std::string clsid = GuidToString(CLSID_Comm);
    reg.setValue(k.progId, "", "Comm Class");
    reg.setValue(k.progId + "\\CLSID", "", clsid);
    reg.setValue(k.viProgId, "", "Comm Class");
    reg.setValue(k.viProgId + "\\CLSID", "", clsid);
    reg.setValue(k.viProgId + "\\CurVer", "", kProgId);
    reg.removeTree(k.clsid);  // the class key is replaced whole
    reg.setValue(k.clsid, "", "Comm Class");
    reg.setValue(k.clsid + "\\ProgID", "", kProgId);
    reg.setValue(k.clsid + "\\VersionIndependentProgID", "", kVersionIndependentProgId);
    reg.createKey(k.clsid + "\\Programmable");
    reg.setValue(k.clsid + "\\InprocServer32", "", path);
    // Matches CComm, which takes no locks and expects its calls on the thread that created it.
    reg.setValue(k.clsid + "\\InprocServer32", "ThreadingModel", "Apartment");
    reg.setValue(k.clsid + "\\TypeLib", "", GuidToString(LIBID_KINTERELLib));
}

// The type library is described by the module itself, so its keys name the module.
void writeTypeLibKeys(RegistryFile& reg, const Keys& k, const std::string& path) {
    const std::string dir = std::filesystem::path(path).parent_path().string();
    // Only the 1.0 branch is replaced, so other versions under the same type library key are kept.
    reg.removeTree(k.typeLibVersion);
    reg.setValue(k.typeLibVersion, "", "Kinterel 1.0 Type Library");
    reg.setValue(k.typeLibVersion + "\\409\\linux64", "", path);
    reg.setValue(k.typeLibVersion + "\\FLAGS", "", "0");
    reg.setValue(k.typeLibVersion + "\\HELPDIR", "", dir);
    reg.removeTree(k.iface);
    reg.setValue(k.iface, "", "IComm");
    reg.setValue(k.iface + "\\ProxyStubClsid32", "", GuidToString(CLSID_PSOAInterface));
    reg.setValue(k.iface + "\\TypeLib", "", GuidToString(LIBID_KINTERELLib));
    reg.setValue(k.iface + "\\TypeLib", "Version", "1.0");
}

}  // namespace

void ModuleObjectCreated() { ++liveObjects; }
void ModuleObjectDestroyed() { --liveObjects; }

}  // namespace kinterel

using namespace kinterel;

KINTEREL_EXPORT HRESULT DllCanUnloadNow() {
    // Both counts must be zero: unloading with an object still alive would leave its caller with
    // pointers into code that is gone.
    return liveObjects == 0 && serverLocks == 0 ? S_OK : S_FALSE;
}

KINTEREL_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!(clsid == CLSID_Comm)) return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new (std::nothrow) ClassFactory();
    if (!factory) return E_OUTOFMEMORY;
    // Follows the same pattern as CreateInstance: after the Release the caller holds the only
    // reference, or the factory is gone if the interface was refused.
    const HRESULT h = factory->QueryInterface(riid, ppv);
    factory->Release();
    return h;
}

KINTEREL_EXPORT HRESULT DllRegisterServer() {
    RegistryFile reg(RegistryFile::defaultPath());
    std::string error;
    const std::string path = modulePath();
    // Stops before any key is changed if the module's path is unknown or the registry can't be
    // loaded.
    if (path.empty() || !reg.load(error)) return SELFREG_E_CLASS;
    const Keys k;
    writeClassKeys(reg, k, path);
    writeTypeLibKeys(reg, k, path);
    return reg.save(error) ? S_OK : SELFREG_E_CLASS;
}

KINTEREL_EXPORT HRESULT DllUnregisterServer() {
    RegistryFile reg(RegistryFile::defaultPath());
    std::string error;
    if (!reg.load(error)) return SELFREG_E_CLASS;
    const Keys k;
    reg.removeTree(k.clsid);
    reg.removeTree(k.progId);
    reg.removeTree(k.viProgId);
    reg.removeTree(k.typeLibVersion);
    // The parent key goes only when nothing is left beneath it, since it may hold other versions.
    // The 1.0 branch therefore has to be removed first.
    if (!reg.hasSubkeys(k.typeLib)) reg.removeTree(k.typeLib);
    reg.removeTree(k.iface);
    return reg.save(error) ? S_OK : SELFREG_E_CLASS;
}
