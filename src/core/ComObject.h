// IUnknown, once for all our classes.
#pragma once

#include <memory>
#include <tuple>

#include "core/ComBoundary.h"
#include "core/RefCountedObject.h"

#include <unknwn.h>

namespace wexo {

// Starts without a reference, and deletes itself when the last one is released.
template <class... Interfaces>
class ComObject : public Interfaces..., public RefCounter {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) noexcept override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = FindInterface(riid);
        if (!*ppv)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

    ULONG STDMETHODCALLTYPE AddRef() noexcept final { return ++refCount; }

    ULONG STDMETHODCALLTYPE Release() noexcept final
    {
        const ULONG remaining = --refCount;
        if (remaining == 0 && !ProcessEnds)
            delete this;
        return remaining;
    }

    virtual ~ComObject() = default;

private:
    // The part of the object that serves the interface, IUnknown included; null when there is none.
    virtual IUnknown* FindInterface(REFIID riid) noexcept = 0;
};

// Makes an object and gives the caller its only reference. Nothing is left of it when it lacks the interface.
template <class Object>
[[nodiscard]] HRESULT CreateComObject(REFIID riid, void** ppv) noexcept
{
    return ComBoundary([&] {
        auto object = std::make_unique<Object>();
        const HRESULT result = object->QueryInterface(riid, ppv);
        if (SUCCEEDED(result))
            std::ignore = object.release();
        return result;
    });
}

}  // namespace wexo
