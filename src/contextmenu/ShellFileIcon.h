#pragma once

#include <array>

#include "contextmenu/GdiplusUser.h"
#include "core/ComObject.h"

#include <shlobj.h>

namespace wexo {

// The icon handler of placeholder files.
class ShellFileIcon final : public ComObject<IPersistFile, IExtractIconW> {
public:
    // Empties the icon cache, so that no bitmap outlives GDI+.
    ~ShellFileIcon() override;

    // IPersistFile
    HRESULT STDMETHODCALLTYPE Load(LPCOLESTR path, DWORD mode) noexcept override;
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID*) noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsDirty() noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Save(LPCOLESTR, BOOL) noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SaveCompleted(LPCOLESTR) noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCurFile(LPOLESTR*) noexcept override { return E_NOTIMPL; }

    // IExtractIconW
    HRESULT STDMETHODCALLTYPE GetIconLocation(UINT request, PWSTR iconFile, UINT capacity, int* index,
                                              UINT* flags) noexcept override;
    // Makes every icon that is asked for, or none. One of the two pointers may be null.
    HRESULT STDMETHODCALLTYPE Extract(PCWSTR iconFile, UINT index, HICON* largeIcon, HICON* smallIcon,
                                      UINT sizes) noexcept override;

private:
    IUnknown* FindInterface(REFIID riid) noexcept override;

    GdiplusUser gdiplus;
    std::array<wchar_t, MAX_PATH> fileName{};
};

}  // namespace wexo
