// Handing our classes to COM.
#pragma once

#include <span>

#include "core/ComObject.h"
#include "core/ExtensionClsid.h"

namespace wexo {

template <class Object>
class ClassFactory final : public ComObject<IClassFactory> {
public:
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) noexcept override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        return outer ? CLASS_E_NOAGGREGATION : CreateComObject<Object>(riid, ppv);
    }

    // There is no DllCanUnloadNow, so there is nothing to hold back.
    HRESULT STDMETHODCALLTYPE LockServer(BOOL /*lock*/) noexcept override { return S_OK; }

private:
    IUnknown* FindInterface(REFIID riid) noexcept override
    {
        return riid == IID_IUnknown || riid == IID_IClassFactory ? this : nullptr;
    }
};

// One row of an extension's class table.
struct ServedClass {
    ClassIndex index;
    HRESULT (*createFactory)(REFIID riid, void** ppv) noexcept;
};

template <class Object>
constexpr ServedClass Serve(ClassIndex index)
{
    return {index, &CreateComObject<ClassFactory<Object>>};
}

// DllGetClassObject over a class table: starts the module, then hands out a new factory.
[[nodiscard]] HRESULT GetClassObject(std::span<const ServedClass> classes, REFCLSID rclsid, REFIID riid,
                                     void** ppv) noexcept;

}  // namespace wexo
