#pragma once

#include <atomic>

#include "kinterel/com.h"
#include "module.h"

namespace kinterel {

// Reference counting and QueryInterface for an object with one interface.
// It counts as a live module object from construction to the last Release.
template <typename Interface, const com::IID& Iid>
class ComObject : public Interface {
public:
    ComObject() { ModuleObjectCreated(); }
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    com::HRESULT QueryInterface(com::REFIID riid, void** ppv) override {
        if (!ppv) return com::E_POINTER;
        if (riid == com::IID_IUnknown || riid == Iid) {
            *ppv = static_cast<Interface*>(this);
            this->AddRef();
            return com::S_OK;
        }
        *ppv = nullptr;
        return com::E_NOINTERFACE;
    }
    com::ULONG AddRef() override { return ++refs_; }
    com::ULONG Release() override {
        const com::ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

protected:
    // Declared after the interface's methods, so the COM part of the vtable is untouched.
    virtual ~ComObject() { ModuleObjectDestroyed(); }

private:
    std::atomic<com::ULONG> refs_{1};
};

}  // namespace kinterel
