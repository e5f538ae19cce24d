#include "core/ClassFactory.h"

#include "core/Module.h"

namespace wexo {

HRESULT GetClassObject(std::span<const ServedClass> classes, REFCLSID rclsid, REFIID riid, void** ppv) noexcept
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    return ComBoundary([&] {
        StartModule();
        for (const ServedClass& served : classes) {
            if (rclsid == ExtensionClsid(served.index))
                return served.createFactory(riid, ppv);
        }
        return CLASS_E_CLASSNOTAVAILABLE;
    });
}

}  // namespace wexo
