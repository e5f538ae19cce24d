#pragma once

#include "contextmenu/DropList.h"
#include "contextmenu/GdiplusUser.h"
#include "contextmenu/MenuBitmaps.h"
#include "core/ComObject.h"

#include <shlobj.h>
#include <wrl/client.h>

namespace wexo {

// The context-menu handler of files, folders and shortcuts. The shell makes one for every menu that it builds, and
// calls it on its interface thread: nothing here waits for the application.
class ShellContextMenu final : public ComObject<IContextMenu, IShellExtInit> {
public:
    ShellContextMenu();

    // IShellExtInit
    HRESULT STDMETHODCALLTYPE Initialize(PCIDLIST_ABSOLUTE folder, IDataObject* selection, HKEY type) noexcept override;

    // IContextMenu
    HRESULT STDMETHODCALLTYPE QueryContextMenu(HMENU menu, UINT position, UINT firstId, UINT lastId,
                                               UINT flags) noexcept override;
    // S_OK says that the command is on its way, not that it has arrived.
    HRESULT STDMETHODCALLTYPE InvokeCommand(CMINVOKECOMMANDINFO* info) noexcept override;
    HRESULT STDMETHODCALLTYPE GetCommandString(UINT_PTR commandId, UINT type, UINT* reserved, LPSTR name,
                                               UINT capacity) noexcept override;

private:
    IUnknown* FindInterface(REFIID riid) noexcept override;

    // Answers how many identifiers we claim.
    UINT InsertItems(HMENU menu, UINT position, UINT firstId, UINT lastId) const;
    void SetMenuItemBitmap(HMENU menu, UINT position, std::size_t bitmapIndex) const noexcept;
    [[nodiscard]] HRESULT SendMenuCommand(MenuAction action) const;

    GdiplusUser gdiplus;
    MenuBitmaps menuBitmaps;
    Microsoft::WRL::ComPtr<IDataObject> dataObject;
    DropList selectedItems;
};

}  // namespace wexo
