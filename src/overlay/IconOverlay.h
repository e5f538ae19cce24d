// The three overlay identifiers. Explorer asks each of them about every item that it shows, from several threads.
// Every answer is read afresh from the disk and the registry.
#pragma once

#include <string>

#include "core/ComObject.h"
#include "util/Share.h"

#include <shlobj.h>

namespace wexo {

// The position of an overlay's icon among the module's icon groups, and of its file name in OverlayIconFiles.
enum class OverlayIcon : std::int32_t { Done = 0, ReadOnly = 2, ReadWrite = 3 };

// Marks the root folder of a share of one type that the user owns.
class IconOverlayBase : public ComObject<IShellIconOverlayIdentifier> {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) noexcept final;

    HRESULT STDMETHODCALLTYPE IsMemberOf(PCWSTR path, DWORD attributes) noexcept final;
    HRESULT STDMETHODCALLTYPE GetOverlayInfo(PWSTR iconFile, int capacity, int* index, DWORD* flags) noexcept final;
    HRESULT STDMETHODCALLTYPE GetPriority(int* priority) noexcept final;

protected:
    IconOverlayBase(OverlayIcon iconIndex, ShareType shareType) noexcept : iconIndex(iconIndex), shareType(shareType) {}

private:
    IUnknown* FindInterface(REFIID riid) noexcept final;
    [[nodiscard]] virtual bool IsMember(const std::wstring& path) const;

    const OverlayIcon iconIndex;
    const ShareType shareType;
};

class ShellROFolderOverlayIcon final : public IconOverlayBase {
public:
    ShellROFolderOverlayIcon() noexcept : IconOverlayBase(OverlayIcon::ReadOnly, ShareType::ReadOnly) {}
};

class ShellRWFolderOverlayIcon final : public IconOverlayBase {
public:
    ShellRWFolderOverlayIcon() noexcept : IconOverlayBase(OverlayIcon::ReadWrite, ShareType::ReadWrite) {}
};

// Marks the ordinary files of a selective share of any type that the user owns.
class ShellDoneOverlayIcon final : public IconOverlayBase {
public:
    ShellDoneOverlayIcon() noexcept : IconOverlayBase(OverlayIcon::Done, ShareType::Unknown) {}

private:
    [[nodiscard]] bool IsMember(const std::wstring& path) const override;
};

[[nodiscard]] bool IsOverlayEnabled() noexcept;

// What follows the last dot of the last component, as a pointer into `path`; null without such a dot.
[[nodiscard]] const wchar_t* ExtensionOf(const wchar_t* path) noexcept;

}  // namespace wexo
