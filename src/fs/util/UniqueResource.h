// Ownership of platform resources.
#pragma once

#include <utility>

#include "core/StdAfx.h"

namespace wexo {

// Move-only owner of a pointer-like handle, which it hands to `Close` in the end. `Invalid` is the value that stands
// for none. Closing never disturbs the thread's last error.
template <class Handle, auto Close, std::intptr_t Invalid = 0>
class UniqueResource {
public:
    UniqueResource() noexcept = default;
    explicit UniqueResource(Handle handle) noexcept : handle(handle) {}
    UniqueResource(UniqueResource&& other) noexcept : handle(other.Release()) {}
    ~UniqueResource() { Reset(); }

    UniqueResource& operator=(UniqueResource&& other) noexcept
    {
        Reset(other.Release());
        return *this;
    }

    explicit operator bool() const noexcept { return handle != None(); }
    [[nodiscard]] Handle Get() const noexcept { return handle; }
    [[nodiscard]] Handle Release() noexcept { return std::exchange(handle, None()); }

    // For a function that answers through an out-parameter.
    [[nodiscard]] Handle* Put() noexcept
    {
        Reset();
        return &handle;
    }

    void Reset(Handle next = None()) noexcept
    {
        const Handle previous = std::exchange(handle, next);
        if (previous == None())
            return;
        const DWORD error = GetLastError();
        Close(previous);
        SetLastError(error);
    }

private:
    static Handle None() noexcept { return reinterpret_cast<Handle>(Invalid); }

    Handle handle = None();
};

using UniqueHandle = UniqueResource<HANDLE, CloseHandle>;
using UniqueFile = UniqueResource<HANDLE, CloseHandle, -1>;
using UniqueFind = UniqueResource<HANDLE, FindClose, -1>;
using UniqueKey = UniqueResource<HKEY, RegCloseKey>;
using UniqueModule = UniqueResource<HMODULE, FreeLibrary>;
using UniqueIcon = UniqueResource<HICON, DestroyIcon>;
using UniqueBitmap = UniqueResource<HBITMAP, DeleteObject>;
using UniqueMemoryDc = UniqueResource<HDC, DeleteDC>;
template <class Pointer>
using UniqueLocal = UniqueResource<Pointer, LocalFree>;

}  // namespace wexo
