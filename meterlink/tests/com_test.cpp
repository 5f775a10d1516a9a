// The COM face: class factory, module lifetime, IDispatch and registration.
#include "support.h"

namespace kt {
namespace {

using ComTest = KinterelTest;

// Follows the module's count of live objects from the first factory to the last release, checking
// canUnloadNow at each stage where a different holder keeps the module loaded.
TEST_F(ComTest, ClassFactoryAndModuleLifetime) {
    Modules& m = Modules::get();
    Ref<IClassFactory> factory;
    const CLSID other{0x12345678, 0, 0, {0}};
    EXPECT_EQ(m.getClassObject(other, IID_IClassFactory, factory.out()), CLASS_E_CLASSNOTAVAILABLE);
    ASSERT_EQ(m.getClassObject(CLSID_Comm, IID_IClassFactory, factory.out()), S_OK);
    EXPECT_EQ(m.canUnloadNow(), S_FALSE);

    Ref<IUnknown> outer, aggregated;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, outer.out()), S_OK);
    // IID_IUnknown is the one interface COM allows an aggregating caller to ask for, so the
    // refusal here is due to the outer object and not to the interface.
    EXPECT_EQ(factory->CreateInstance(outer.get(), IID_IUnknown, aggregated.out()), CLASS_E_NOAGGREGATION);
    Ref<IDispatch> dispatch;
    Ref<IComm> comm;
    Ref<IUnknown> again;
    // Each query starts from the interface the previous one returned, so the chain also shows that
    // every one of these interfaces can lead on to the next.
    ASSERT_EQ(outer->QueryInterface(IID_IDispatch, dispatch.out()), S_OK);
    ASSERT_EQ(dispatch->QueryInterface(IID_IComm, comm.out()), S_OK);
    ASSERT_EQ(comm->QueryInterface(IID_IUnknown, again.out()), S_OK);
    EXPECT_EQ(again.get(), outer.get());  // one identity
    Ref<IUnknown> none;
    EXPECT_EQ(comm->QueryInterface(IID_IClassFactory, none.out()), E_NOINTERFACE);

    // The lock is taken before the references go, so that at the next check it alone keeps the
    // module loaded. It has to outlive the factory it was taken through, since a newly fetched
    // factory releases it below.
    factory->LockServer(1);
    factory.reset();
    outer.reset(), dispatch.reset(), comm.reset(), again.reset();
    EXPECT_EQ(m.canUnloadNow(), S_FALSE);  // the server lock holds it
    ASSERT_EQ(m.getClassObject(CLSID_Comm, IID_IClassFactory, factory.out()), S_OK);
    factory->LockServer(0);
    factory.reset();
    EXPECT_EQ(m.canUnloadNow(), S_OK);
}

// Calls one method through IDispatch as a script host would.
struct Call {
    HRESULT result;
    EXCEPINFO ex{};
    // No call in these tests has 99 arguments, so a later match with 1 or 2 shows that Invoke
    // wrote the index.
    UINT argErr = 99;
    VARIANT value{};
};

Call invoke(IDispatch* d, DISPID id, std::vector<VARIANT> argsLastFirst) {
    Call c;
    VariantInit(&c.value);
    // DISPPARAMS holds the arguments in reverse, so callers of this helper list the last parameter
    // first. There are no named arguments. The result and the EXCEPINFO strings belong to the
    // caller, who must free them.
    DISPPARAMS p{argsLastFirst.data(), nullptr, static_cast<UINT>(argsLastFirst.size()), 0};
    c.result = d->Invoke(id, IID_NULL, 0x409, DISPATCH_METHOD, &p, &c.value, &c.ex, &c.argErr);
    return c;
}

// A VARIANT of type vt whose value is set by fill.
template <typename Fill>
VARIANT variant(VARTYPE vt, Fill fill) {
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    fill(v);
    return v;
}
VARIANT number(LONG n) { return variant(VT_I4, [n](VARIANT& v) { v.lVal = n; }); }
// The VARIANT only borrows the string: b must outlive the call, and the VARIANT must not be
// cleared, or the string would be freed twice.
VARIANT text(BSTR b) { return variant(VT_BSTR, [b](VARIANT& v) { v.bstrVal = b; }); }

TEST_F(ComTest, NamesMapToDispatchIdentifiers) {
    auto comm = create();
    // The mixed case is deliberate input: names have to match whatever their case, and their order
    // here gives the identifiers 1 to 5.
    const char16_t* names[] = {u"Initialise", u"uninitialise", u"WRITEANDREAD", u"WriteBuffer", u"ReadBuffer"};
    for (DISPID expected = 1; expected <= 5; ++expected) {
        auto* name = const_cast<LPOLESTR>(names[expected - 1]);
        DISPID id = 0;
        EXPECT_EQ(comm->GetIDsOfNames(IID_NULL, &name, 1, 0x409, &id), S_OK);
        EXPECT_EQ(id, expected);
    }
    // The first name is the method and the others are its parameters, whose identifiers are
    // zero-based positions: lOffset follows lInstruction and bstrIndex, so it is 2. One unknown
    // name fails the call, yet the entries that were found are still filled in.
    LPOLESTR withParams[] = {const_cast<LPOLESTR>(u"WriteBuffer"), const_cast<LPOLESTR>(u"lOffset"),
                             const_cast<LPOLESTR>(u"nonsense")};
    DISPID ids[3];
    EXPECT_EQ(comm->GetIDsOfNames(IID_NULL, withParams, 3, 0x409, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], 4);
    EXPECT_EQ(ids[1], 2);
    EXPECT_EQ(ids[2], DISPID_UNKNOWN);
}

// Takes one object through its five methods by identifier: 3 before the adapter is open, 4 both
// before and after, then 5 and 2 at the end.
TEST_F(ComTest, InvokeCallsTheMethodsAndCarriesErrors) {
    script("miso AC 0A 0B\n");
    auto comm = create();
    Bstr log(logPath().string()), empty("");

    Call hello = invoke(comm.get(), 3, {text(empty)});
    ASSERT_EQ(hello.result, S_OK);
    ASSERT_EQ(hello.value.vt, VT_BSTR);
    EXPECT_EQ(Utf8FromBstr(hello.value.bstrVal), "Hello World");
    // The returned BSTR belongs to the caller, and clearing the VARIANT frees it.
    VariantClear(&hello.value);

    // Before Initialise the write fails; the failure travels in EXCEPINFO.
    Call early = invoke(comm.get(), 4, {number(0), text(empty), number(3)});
    EXPECT_EQ(early.result, DISP_E_EXCEPTION);
    EXPECT_EQ(early.ex.scode, DISP_E_EXCEPTION);
    EXPECT_EQ(Utf8FromBstr(early.ex.bstrSource), "Kinterel.Comm.1");
    EXPECT_EQ(Utf8FromBstr(early.ex.bstrDescription), "The adapter is not open: Initialise must succeed first.");
    SysFreeString(early.ex.bstrSource);
    SysFreeString(early.ex.bstrDescription);

    // Read backwards, the arguments are the log file, an empty simulation file name, mode 0 and a
    // final 0.
    ASSERT_EQ(invoke(comm.get(), 1, {number(0), number(0), text(empty), text(log)}).result, S_OK);
    // By reference and of other integer types, as script hosts pass them.
    BSTR indexText = BstrFromUtf8("0012");
    const VARIANT index = variant(VT_BSTR | VT_BYREF, [&](VARIANT& v) { v.pbstrVal = &indexText; });
    // The 16-bit 345 has to be widened to the LONG parameter, just as the index has to be read
    // through its pointer.
    const VARIANT offset = variant(VT_I2, [](VARIANT& v) { v.iVal = 345; });
    EXPECT_EQ(invoke(comm.get(), 4, {offset, index, number(5)}).result, S_OK);
    SysFreeString(indexText);
    ASSERT_EQ(callsNamed("SPI_Write").size(), 1u);
    // After 05 14 02 come the index 0012 as 30 30 31 32, then 345 as the eight digits 00000345,
    // then 03. That makes 3 + 4 + 8 + 1 = 16 bytes, and AA is the first byte of padding.
    EXPECT_NE(callsNamed("SPI_Write")[0].find("[05 14 02 30 30 31 32 30 30 30 30 30 33 34 35 03 AA"), std::string::npos);

    ByteArray array(2);
    const VARIANT arrayArg = variant(VT_ARRAY | VT_UI1 | VT_BYREF, [&](VARIANT& v) { v.pparray = array.address(); });
    EXPECT_EQ(invoke(comm.get(), 5, {number(2), arrayArg}).result, S_OK);
    // The scripted reply is AC 0A 0B, so the leading AC is not among the bytes handed to the
    // caller.
    EXPECT_EQ(array.bytes(2), (std::vector<unsigned char>{0x0A, 0x0B}));
    EXPECT_EQ(invoke(comm.get(), 2, {}).result, S_OK);
}

// The adapter is never opened here, and the empty call list at the end shows that none of these
// calls reached the library.
TEST_F(ComTest, InvokeRefusesMalformedCalls) {
    auto comm = create();
    Bstr empty("");
    EXPECT_EQ(invoke(comm.get(), 6, {}).result, DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(invoke(comm.get(), 4, {number(1)}).result, DISP_E_BADPARAMCOUNT);
    Call mismatch = invoke(comm.get(), 4, {number(0), number(7), number(1)});
    EXPECT_EQ(mismatch.result, DISP_E_TYPEMISMATCH);
    EXPECT_EQ(mismatch.argErr, 1u);  // bstrIndex, the middle argument
    // 2 to the power 40 does not fit a 32-bit LONG. Cutting it would give 0, a valid offset, so
    // the overflow has to be reported instead.
    const VARIANT big = variant(VT_I8, [](VARIANT& v) { v.llVal = 1LL << 40; });
    EXPECT_EQ(invoke(comm.get(), 4, {big, text(empty), number(5)}).result, DISP_E_OVERFLOW);
    // Arguments counted but not given.
    for (const auto& [id, count] : {std::pair<DISPID, UINT>{4, 3}, {5, 2}, {1, 4}}) {
        // Each count is the right one for its method, so the parameter count check cannot be what
        // refuses the call; the null argument pointer is.
        DISPPARAMS none{nullptr, nullptr, count, 0};
        VARIANT value;
        VariantInit(&value);
        EXPECT_EQ(comm->Invoke(id, IID_NULL, 0x409, DISPATCH_METHOD, &none, &value, nullptr, nullptr), E_INVALIDARG)
            << id;
    }
    // A VARIANT reference to a VARIANT reference, in a cycle or a chain, is refused, not followed.
    VARIANT a, b;
    VariantInit(&a);
    VariantInit(&b);
    a.vt = b.vt = VT_VARIANT | VT_BYREF;
    a.pvarVal = &b;
    b.pvarVal = &a;
    VARIANT self = variant(VT_VARIANT | VT_BYREF, [](VARIANT& v) { v.pvarVal = &v; });
    // The pointer set by the lambda refers to the local inside variant(), which may be gone by
    // now, so it is set again to the object that lives on.
    self.pvarVal = &self;
    VARIANT five = number(5);
    VARIANT toFive = variant(VT_VARIANT | VT_BYREF, [&](VARIANT& v) { v.pvarVal = &five; });
    const VARIANT chain = variant(VT_VARIANT | VT_BYREF, [&](VARIANT& v) { v.pvarVal = &toFive; });
    // The list holds copies, but their pointers still lead to the originals: a goes to b and back,
    // self to itself, and chain through toFive to five, which is one reference too many.
    for (const VARIANT& arg : {a, self, chain}) {
        Call refused = invoke(comm.get(), 4, {number(0), text(empty), arg});
        EXPECT_EQ(refused.result, DISP_E_TYPEMISMATCH);
        EXPECT_EQ(refused.argErr, 2u);  // lInstruction, the first argument
        EXPECT_EQ(invoke(comm.get(), 3, {arg}).result, DISP_E_TYPEMISMATCH);
        EXPECT_EQ(invoke(comm.get(), 5, {number(2), arg}).result, DISP_E_TYPEMISMATCH);
    }
    // One reference is followed as before.
    Call followed = invoke(comm.get(), 4, {number(0), text(empty), toFive});
    EXPECT_EQ(followed.result, DISP_E_EXCEPTION) << "taken as 5, then refused only because the adapter is not open";
    SysFreeString(followed.ex.bstrSource);
    SysFreeString(followed.ex.bstrDescription);
    // Starting from 7 shows that the 0 was written by the call.
    UINT count = 7;
    EXPECT_EQ(comm->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(calls().empty());
}

// Every key of the class, its ProgIDs and its type library, in .reg layout.
std::string ourKeys(const std::string& module) {
    const std::string c = "HKEY_CURRENT_USER\\Software\\Classes\\";
    const std::string clsid = c + "CLSID\\{54A208B9-C418-41E4-8AC4-80AE10739838}";
    const std::string lib = c + "TypeLib\\{486EC4F3-C8F3-4AB8-9C6C-4A89C90F4572}\\1.0";
    const std::string iface = c + "Interface\\{C668F042-D7CC-4CAF-8607-0427B790394B}";
    std::string dir = module.substr(0, module.rfind('/'));
    // The sections stand in the order of their lower-case paths, because save walks a sorted map.
    // A dot sorts before a backslash, so Kinterel.Comm.1\CLSID precedes Kinterel.Comm\CLSID. A new
    // key must be inserted at its sorted place. Programmable has no values and is a bare header.
    return "[" + clsid + "]\n@=\"Comm Class\"\n\n"
           "[" + clsid + "\\InprocServer32]\n@=\"" + module + "\"\n\"ThreadingModel\"=\"Apartment\"\n\n"
           "[" + clsid + "\\ProgID]\n@=\"Kinterel.Comm.1\"\n\n"
           "[" + clsid + "\\Programmable]\n\n"
           "[" + clsid + "\\TypeLib]\n@=\"{486EC4F3-C8F3-4AB8-9C6C-4A89C90F4572}\"\n\n"
           "[" + clsid + "\\VersionIndependentProgID]\n@=\"Kinterel.Comm\"\n\n"
           "[" + iface + "]\n@=\"IComm\"\n\n"
           "[" + iface + "\\ProxyStubClsid32]\n@=\"{00020424-0000-0000-C000-000000000046}\"\n\n"
           "[" + iface + "\\TypeLib]\n@=\"{486EC4F3-C8F3-4AB8-9C6C-4A89C90F4572}\"\n\"Version\"=\"1.0\"\n\n"
           "[" + c + "Kinterel.Comm]\n@=\"Comm Class\"\n\n"
           "[" + c + "Kinterel.Comm.1]\n@=\"Comm Class\"\n\n"
           "[" + c + "Kinterel.Comm.1\\CLSID]\n@=\"{54A208B9-C418-41E4-8AC4-80AE10739838}\"\n\n"
           "[" + c + "Kinterel.Comm\\CLSID]\n@=\"{54A208B9-C418-41E4-8AC4-80AE10739838}\"\n\n"
           "[" + c + "Kinterel.Comm\\CurVer]\n@=\"Kinterel.Comm.1\"\n\n"
           "[" + lib + "]\n@=\"Kinterel 1.0 Type Library\"\n\n"
           "[" + lib + "\\409\\linux64]\n@=\"" + module + "\"\n\n"
           "[" + lib + "\\FLAGS]\n@=\"0\"\n\n"
           "[" + lib + "\\HELPDIR]\n@=\"" + dir + "\"\n";
}

TEST_F(ComTest, RegistrationWritesAndRemovesEveryKey) {
    Modules& m = Modules::get();
    const auto file = dir / "registry.reg";
    // Another program's key, with the escapes of the layout.
    const std::string others = "; Per-user class registry\n\n[HKEY_CURRENT_USER\\Software\\Classes\\Acme.Viewer]\n"
                               "@=\"Acme \\\"quoted\\\" \\\\ viewer\"\n";
    // Acme.Viewer sorts before CLSID, so this text must come back unchanged at the head of the
    // file, with its escapes surviving a load and a save.
    writeFile(file, others);
    ASSERT_EQ(m.registerServer(), S_OK);
    const std::string module = std::filesystem::absolute(KINTEREL_LIBRARY).string();
    const std::string text = readFile(file);
    EXPECT_EQ(text, others + "\n" + ourKeys(module));
    ASSERT_EQ(m.registerServer(), S_OK);  // registering twice changes nothing
    EXPECT_EQ(readFile(file), text);

    ASSERT_EQ(m.unregisterServer(), S_OK);
    EXPECT_EQ(readFile(file), others);
}

// The second line fails to parse, so both operations must stop before saving: the file has to keep
// its exact bytes, including the line that could not be read.
TEST_F(ComTest, RegistrationLeavesAnUnreadableRegistryAlone) {
    Modules& m = Modules::get();
    const auto file = dir / "registry.reg";
    writeFile(file, "[HKEY_CURRENT_USER\\Software\\Classes\\X]\nnot a value line\n");
    EXPECT_EQ(m.registerServer(), SELFREG_E_CLASS);
    EXPECT_EQ(m.unregisterServer(), SELFREG_E_CLASS);
    EXPECT_EQ(readFile(file), "[HKEY_CURRENT_USER\\Software\\Classes\\X]\nnot a value line\n");
}

}  // namespace
}  // namespace kt
