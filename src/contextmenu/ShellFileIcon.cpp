/*
 * Supplies the shell with icons for placeholder files. Load stores the path, GetIconLocation tells
 * the shell to call Extract instead of reading an icon file, and Extract composes the icons from
 * the stored path.
 */
#include "contextmenu/ShellFileIcon.h"

#include "contextmenu/PlaceholderIcon.h"
#include "util/Placeholder.h"

#include <shellapi.h>

namespace wexo {

ShellFileIcon::~ShellFileIcon()
{
    // The body runs before the members are destroyed, so gdiplus is still held here. The cache is
    // shared by the process: other live handlers have to make their pictures again.
    ClearIconCache();
}

IUnknown* ShellFileIcon::FindInterface(REFIID riid) noexcept
{
    if (riid == IID_IUnknown || riid == IID_IExtractIconW)
        return static_cast<IExtractIconW*>(this);
    return riid == IID_IPersistFile ? static_cast<IPersistFile*>(this) : nullptr;
}

HRESULT ShellFileIcon::Load(LPCOLESTR path, DWORD /*mode*/) noexcept
{
    if (!path)
        return E_INVALIDARG;
    lstrcpynW(fileName.data(), path, static_cast<int>(fileName.size()));
    return S_OK;
}

HRESULT ShellFileIcon::GetIconLocation(UINT /*request*/, PWSTR /*iconFile*/, UINT /*capacity*/, int* /*index*/,
                                       UINT* flags) noexcept
{
    if (!flags)
        return E_POINTER;
    *flags = GIL_NOTFILENAME | GIL_DONTCACHE;  // the ring changes, so the shell has to ask every time
    // The file name and the index are left unset, because Extract ignores both.
    return S_OK;
}

HRESULT ShellFileIcon::Extract(PCWSTR /*iconFile*/, UINT /*index*/, HICON* largeIcon, HICON* smallIcon,
                               UINT sizes) noexcept
{
    if (!IsPlaceholderName(fileName.data()))
        return E_NOTIMPL;
    if (!largeIcon && !smallIcon)
        return E_POINTER;

    UniqueIcon large;
    UniqueIcon small;
    const HRESULT result = ComBoundary([&] {
        if (!gdiplus.CanDraw())
            return E_FAIL;
        // The low word is the size of the large icon, the high word that of the small one.
        // 0x00100020 asks for 32 and 16 pixels; 0x00100010 wants 16 for both, so the small variant
        // serves twice.
        const bool oneSize = LOWORD(sizes) == HIWORD(sizes);
        if (largeIcon)
            large = ComposePlaceholderIcon(fileName.data(), oneSize ? IconVariant::Small : IconVariant::Large);
        // A copy saves composing the same picture again, and gives the caller two handles that can
        // be destroyed separately.
        if (smallIcon && oneSize && large)
            small.Reset(DuplicateIcon(nullptr, large.Get()));
        else if (smallIcon)
            small = ComposePlaceholderIcon(fileName.data(), IconVariant::Small);
        return (largeIcon && !large) || (smallIcon && !small) ? E_FAIL : S_OK;
    });

    // Release passes ownership to the caller. If only one of two icons could be made, both
    // pointers become null and the finished icon is destroyed with its local owner.
    if (largeIcon)
        *largeIcon = SUCCEEDED(result) ? large.Release() : nullptr;
    if (smallIcon)
        *smallIcon = SUCCEEDED(result) ? small.Release() : nullptr;
    return result;
}

}  // namespace wexo
