#include "overlay/IconOverlay.h"

#include <algorithm>
#include <cwchar>
#include <utility>

#include "core/Module.h"
#include "core/Registry.h"
#include "fs/util/FileSystem.h"
#include "fs/util/PathVector.h"
#include "util/Placeholder.h"
#include "util/string/UserName.h"

#include <shlwapi.h>

namespace wexo {
namespace {

// Files beside the module that replace the embedded icons.
constexpr const wchar_t* OverlayIconFiles[] = {L"done.ico", L"", L"ro.ico", L"rw.ico"};

// Exact, letter case included. Unlike in the context menu, a share without an owner is not the user's.
bool IsOwnedByUser(const FolderProperties& share)
{
    return share.owner == CurrentUserName();
}

// Unlike in the context menu, letter case counts.
bool HasPlaceholderExtension(const std::wstring& path)
{
    const wchar_t* extension = ExtensionOf(path.c_str());
    return extension && extension == kPlaceholderExtension.substr(1);
}

bool IsOwnedShareRoot(const std::wstring& path, ShareType type)
{
    // For nearly every item this one attribute query is all. An empty path would test the current drive's root.
    if (path.empty() || !IsShareRoot(path) || !IsOverlayEnabled())
        return false;
    const FolderProperties share = PropertiesOfShare(path);
    return share.type == type && IsOwnedByUser(share);
}

}  // namespace

HRESULT IconOverlayBase::QueryInterface(REFIID riid, void** ppv) noexcept
{
    LogMessage(L"IconOverlayBase::QueryInterface");
    return ComObject::QueryInterface(riid, ppv);
}

IUnknown* IconOverlayBase::FindInterface(REFIID riid) noexcept
{
    return riid == IID_IUnknown || riid == IID_IShellIconOverlayIdentifier ? this : nullptr;
}

HRESULT IconOverlayBase::IsMemberOf(PCWSTR path, DWORD /*attributes*/) noexcept
{
    const HRESULT answer = ComBoundary([&] { return IsMember(path ? path : L"") ? S_OK : S_FALSE; });
    return SUCCEEDED(answer) ? answer : S_FALSE;
}

HRESULT IconOverlayBase::GetOverlayInfo(PWSTR iconFile, int capacity, int* index, DWORD* flags) noexcept
{
    if (!iconFile || !index || !flags)
        return E_POINTER;
    if (capacity < 1)
        return E_INVALIDARG;

    *iconFile = L'\0';
    return ComBoundary([&] {
        const std::wstring replacement = FileBesideModule(OverlayIconFiles[static_cast<int>(iconIndex)]);
        const bool replaced = PathFileExistsW(replacement.c_str());
        const std::wstring& path = replaced ? replacement : ModulePath;
        if (std::cmp_greater_equal(path.size(), capacity))
            return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);

        std::copy_n(path.c_str(), path.size() + 1, iconFile);
        *flags = replaced ? ISIOI_ICONFILE : ISIOI_ICONFILE | ISIOI_ICONINDEX;
        if (!replaced)
            *index = static_cast<int>(iconIndex);
        return S_OK;
    });
}

HRESULT IconOverlayBase::GetPriority(int* priority) noexcept
{
    if (!priority)
        return E_POINTER;
    *priority = 0;
    return S_OK;
}

bool IconOverlayBase::IsMember(const std::wstring& path) const
{
    LogMessage(L"ShellFolderOverlayIcon %s", path.c_str());
    const bool member = IsOwnedShareRoot(path, shareType);
    LogMessage(member ? L"OK" : L"FALSE");
    return member;
}

bool ShellDoneOverlayIcon::IsMember(const std::wstring& path) const
{
    constexpr std::size_t kShortestPath = 5;

    LogMessage(L"ShellDoneOverlayIcon %s", path.c_str());

    // Cheapest first: the text, the registry, one attribute query, and only then the search for a share.
    if (path.size() < kShortestPath || HasPlaceholderExtension(path) || !IsOverlayEnabled() ||
        !IsExistingFile(path.c_str()))
        return false;
    const FolderProperties share = PropertiesOfShare(FindShareRoot(path));
    return share.selective && IsOwnedByUser(share);
}

bool IsOverlayEnabled() noexcept
{
    // Meant as a REG_DWORD, but any type that fits will do.
    const auto setting = ReadSetting(HKEY_CURRENT_USER, L"EnableOverlay", RegistryView::OfProcess);
    return setting && setting->number != 0;
}

const wchar_t* ExtensionOf(const wchar_t* path) noexcept
{
    const wchar_t* dot = std::wcsrchr(FileNamePart(path), L'.');
    return dot ? dot + 1 : nullptr;
}

}  // namespace wexo
