#include "contextmenu/BaseIcon.h"

#include "fs/util/PathVector.h"
#include "util/Placeholder.h"

#include <commctrl.h>
#include <commoncontrols.h>
#include <shellapi.h>
#include <versionhelpers.h>
#include <wrl/client.h>

namespace wexo {
namespace {

bool IsVistaOrWindows7()
{
    return IsWindowsVistaOrGreater() && !IsWindows8OrGreater();
}

UniquePicture LoadStockFolderIcon()
{
    constexpr int kSize = 256;

    SHSTOCKICONINFO stock{};
    stock.cbSize = sizeof stock;
    if (FAILED(SHGetStockIconInfo(SIID_FOLDER, SHGSI_SYSICONINDEX, &stock)))
        return {};
    const UniqueModule module(LoadLibraryW(stock.szPath));
    if (!module)
        return {};
    const UniqueIcon icon(static_cast<HICON>(
        LoadImageW(module.Get(), MAKEINTRESOURCEW(-stock.iIcon), IMAGE_ICON, kSize, kSize, LR_DEFAULTCOLOR)));
    return IconToBitmap(icon.Get());
}

const wchar_t* NameForShell(const std::wstring& path)
{
    constexpr const wchar_t* kWithoutType = L"item";

    // For a placeholder's name, trimmed as the shell may trim it, the shell would come back to us for the icon.
    if (IsPlaceholderName(TrimRight(path, LR"(. \)").c_str()))
        return kWithoutType;
    // The shell takes no long path, with or without the prefix. Only a folder's gets that long, and it needs no type.
    return path.size() < MAX_PATH ? path.c_str() : kWithoutType;
}

bool AskShell(const std::wstring& path, ItemKind kind, UINT wanted, SHFILEINFOW& info)
{
    const DWORD attributes = kind == ItemKind::Folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    return SHGetFileInfoW(NameForShell(path), attributes, &info, sizeof info, wanted | SHGFI_USEFILEATTRIBUTES) != 0;
}

UniqueIcon LoadJumboIcon(const std::wstring& path, ItemKind kind)
{
    SHFILEINFOW info{};
    Microsoft::WRL::ComPtr<IImageList> list;
    if (!AskShell(path, kind, SHGFI_SYSICONINDEX, info) ||
        FAILED(SHGetImageList(SHIL_JUMBO, IID_PPV_ARGS(list.GetAddressOf()))) || !list)
        return {};
    HICON icon = nullptr;
    return UniqueIcon(SUCCEEDED(list->GetIcon(info.iIcon, ILD_NORMAL, &icon)) ? icon : nullptr);
}

UniqueIcon LoadSmallIcon(const std::wstring& path, ItemKind kind)
{
    SHFILEINFOW info{};
    return UniqueIcon(AskShell(path, kind, SHGFI_ICON | SHGFI_SMALLICON, info) ? info.hIcon : nullptr);
}

}  // namespace

UniquePicture LoadBaseIcon(const std::wstring& basePath, IconVariant variant, ItemKind kind)
{
    if (variant == IconVariant::Small)
        return IconToBitmap(LoadSmallIcon(basePath, kind).Get());
    if (kind == ItemKind::Folder && IsVistaOrWindows7())
        return LoadStockFolderIcon();
    return IconToBitmap(LoadJumboIcon(basePath, kind).Get());
}

}  // namespace wexo
