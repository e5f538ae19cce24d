/*
 * Makes the pictures for the menu entries, one for each MenuPicture. Each goes from an icon,
 * through a GDI+ picture scaled to the size of a check mark, to the GDI bitmap that a menu takes.
 * A failure leaves its own place null and does not stop the others.
 */
#include "contextmenu/MenuBitmaps.h"

#include "contextmenu/Bitmaps.h"
#include "contextmenu/Resources.h"
#include "core/Module.h"

namespace wexo {
namespace {

struct PictureSource {
    const wchar_t* fileName;
    WORD iconGroup;
};

// In the order of MenuPicture: LoadMenuBitmaps uses the same index for the source and for the
// result.
constexpr PictureSource kSources[MenuPictureCount] = {
    {L"menu_wexo.ico", IDI_MENU_WEXO},
    {L"menu_remove.ico", IDI_MENU_REMOVE},
    {L"menu_destroy.ico", IDI_MENU_DESTROY},
};

UniqueIcon LoadMenuIcon(HMODULE module, const PictureSource& source, PictureSize size)
{
    const std::wstring file = FileBesideModule(source.fileName);
    // The size asked for applies to both attempts, and the resource is tried only when the file
    // does not load.
    HANDLE icon = LoadImageW(nullptr, file.c_str(), IMAGE_ICON, size.width, size.height, LR_LOADFROMFILE);
    if (!icon)
        icon = LoadImageW(module, MAKEINTRESOURCEW(source.iconGroup), IMAGE_ICON, size.width, size.height, 0);
    return UniqueIcon(static_cast<HICON>(icon));
}

UniqueBitmap ToMenuBitmap(HICON icon, PictureSize size)
{
    const UniquePicture scaled = MakeTransparentBitmap(size);
    UniqueBitmap bitmap;
    // The picture starts out transparent and the background colour is 0, so what the icon leaves
    // uncovered stays transparent.
    if (DrawStretched(scaled.Get(), IconToBitmap(icon).Get()))
        gdip::GdipCreateHBITMAPFromBitmap(scaled.Get(), bitmap.Put(), 0);
    return bitmap;
}

}  // namespace

MenuBitmaps LoadMenuBitmaps()
{
    const PictureSize size{GetSystemMetrics(SM_CXMENUCHECK), GetSystemMetrics(SM_CYMENUCHECK)};
    MenuBitmaps bitmaps;
    if (const HMODULE module = OwnModuleHandle()) {
        for (std::size_t index = 0; index < bitmaps.size(); ++index)
            bitmaps[index] = ToMenuBitmap(LoadMenuIcon(module, kSources[index], size).Get(), size);
    }
    return bitmaps;
}

}  // namespace wexo
