/*
 * Connects the shell's context menu with the application. The shell hands over the selection in
 * Initialize, QueryContextMenu reads the paths from it and inserts the entries, and InvokeCommand
 * sends the chosen command together with those same paths. A command's number is its distance from
 * the first identifier granted, in the menu as well as in the later calls. The texts and pictures
 * are ready once the constructor is done.
 */
#include "contextmenu/ShellContextMenu.h"

#include <algorithm>
#include <climits>

#include "contextmenu/CommandPipe.h"
#include "contextmenu/MenuRules.h"

namespace wexo {
namespace {

// Only the user's own installation can be started on demand.
bool CanReachApplication(const std::wstring& pipe, Scope scope)
{
    return !pipe.empty() || scope == Scope::PerUser;
}

// How many identifiers from the first on we take. Those beyond the last belong to other handlers.
UINT ClaimIdentifiers(UINT firstId, UINT lastId)
{
    // The comparison comes first because the subtraction is unsigned and would wrap. With
    // identifiers 100 to 102 the result is min(2, 5) + 1 = 3, with plenty of room it is 6.
    return lastId < firstId ? 0 : std::min(lastId - firstId, NextMenuCommandId - 1) + 1;
}

}  // namespace

ShellContextMenu::ShellContextMenu()
{
    // Without GDI+ the bitmaps stay null, and the entries appear without pictures.
    if (gdiplus.CanDraw())
        menuBitmaps = LoadMenuBitmaps();
    PrepareMenuTexts();
    DetectInstallScope();
}

IUnknown* ShellContextMenu::FindInterface(REFIID riid) noexcept
{
    // Both interfaces derive from IUnknown, so the cast has to name one of them. It must stay the
    // same one, since COM compares objects by their IUnknown pointer.
    if (riid == IID_IUnknown || riid == IID_IShellExtInit)
        return static_cast<IShellExtInit*>(this);
    return riid == IID_IContextMenu ? static_cast<IContextMenu*>(this) : nullptr;
}

HRESULT ShellContextMenu::Initialize(PCIDLIST_ABSOLUTE /*folder*/, IDataObject* selection, HKEY /*type*/) noexcept
{
    // Only keeps a reference; the paths are fetched when the menu is built.
    dataObject = selection;
    return S_OK;
}

HRESULT ShellContextMenu::QueryContextMenu(HMENU menu, UINT position, UINT firstId, UINT lastId, UINT flags) noexcept
{
    return ComBoundary([&] {
        LogMessage(L"Called context menu");
        if (flags & CMF_VERBSONLY) {  // we have been asked for the shortcut itself already
            LogMessage(L"Skip shortcut target");
            return E_NOTIMPL;
        }
        if (!selectedItems.Fetch(dataObject.Get()))
            return E_NOTIMPL;
        if (const Scope scope = InstallScope; !CanReachApplication(SelectCommandPipe(scope), scope)) {
            LogMessage(L"Context menu: menu will not be shown. No pipe and scope isn't USER");
            return E_NOTIMPL;
        }

        const UINT claimed = InsertItems(menu, position, firstId, lastId);
        LogMessage(L"End of menu handler");
        // The shell reads the number of claimed identifiers from the code of a successful result
        // and numbers the next handler's entries behind them.
        return MAKE_HRESULT(SEVERITY_SUCCESS, FACILITY_NULL, claimed);
    });
}

UINT ShellContextMenu::InsertItems(HMENU menu, UINT position, UINT firstId, UINT lastId) const
{
    const Selection selection = ScanSelection(selectedItems.Paths());
    const bool shareEnabled = IsSharingEnabled();
    const UINT claimed = ClaimIdentifiers(firstId, lastId);

    if (!shareEnabled)
        LogMessage(L"File sharing is disabled");
    for (const auto& [item, logName, enabled] : ChooseMenuEntries(selection, shareEnabled)) {
        // Such a number would lie beyond lastId or the range that we claim. Numbers start at 1, so
        // a claim of 3 leaves room for the commands 1 and 2.
        if (item->commandId >= claimed)
            continue;
        LogMessage(L"Added menu item - %s", logName);
        InsertMenuW(menu, position, MF_BYPOSITION | MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED),
                    firstId + item->commandId, item->text.c_str());
        // The picture goes to the entry just inserted. Only then does the position move on, which
        // puts the next entry below it.
        SetMenuItemBitmap(menu, position++, item->bitmapIndex);
    }
    if (!selection.InOwnedSelectiveShare())
        LogMessage(L"Selective Wexo: inWexoFolder(%d) isSelectiveFolder(%d) isOwner(%d)", selection.inWexoFolder,
                   selection.isSelectiveFolder, selection.isOwner);
    // The claim does not depend on how many entries were shown, because each command keeps its
    // number even when others are left out.
    return claimed;
}

void ShellContextMenu::SetMenuItemBitmap(HMENU menu, UINT position, std::size_t bitmapIndex) const noexcept
{
    // The bitmap is only lent to the menu. It belongs to menuBitmaps, so this object has to
    // outlive the menu's use of it.
    if (bitmapIndex >= menuBitmaps.size())
        return;

    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_BITMAP;
    item.hbmpItem = menuBitmaps[bitmapIndex].Get();
    SetMenuItemInfoW(menu, position, TRUE, &item);

    // Pictures and check marks share one column.
    MENUINFO style{};
    style.cbSize = sizeof style;
    style.fMask = MIM_STYLE;
    style.dwStyle = MNS_CHECKORBMP;
    SetMenuInfo(menu, &style);
}

HRESULT ShellContextMenu::InvokeCommand(CMINVOKECOMMANDINFO* info) noexcept
{
    // We have no verbs, and the address of one is never a command's number.
    const MenuItem* item = info ? FindMenuItem(reinterpret_cast<std::uintptr_t>(info->lpVerb)) : nullptr;
    if (!item)
        return E_INVALIDARG;
    return ComBoundary([&] { return SendMenuCommand(item->action); });
}

HRESULT ShellContextMenu::SendMenuCommand(MenuAction action) const
{
    // Read once, so that the choice of the pipe and the check below go by the same scope.
    const Scope scope = InstallScope;
    std::wstring pipe = SelectCommandPipe(scope);
    // Asked anew, as the pipe may have come or gone while the menu was open.
    if (!CanReachApplication(pipe, scope))
        return S_OK;
    return StartCommandWorker(std::move(pipe), BuildCommandMessages(action, selectedItems.Paths()));
}

HRESULT ShellContextMenu::GetCommandString(UINT_PTR commandId, UINT type, UINT* /*reserved*/, LPSTR name,
                                           UINT capacity) noexcept
{
    const MenuItem* item = FindMenuItem(commandId);
    // Only help texts are answered. Requests for a verb are refused, as the commands have none.
    if (!item || (type != GCS_HELPTEXTA && type != GCS_HELPTEXTW))
        return E_INVALIDARG;
    if (!name)
        return E_POINTER;

    // lstrcpyn takes a signed length, and a capacity above INT_MAX would turn negative. It cuts a
    // longer text to room - 1 characters and closes it with a NUL.
    const auto room = static_cast<int>(std::min<UINT>(capacity, INT_MAX));
    if (type == GCS_HELPTEXTW)
        lstrcpynW(reinterpret_cast<LPWSTR>(name), item->text.c_str(), room);
    else
        lstrcpynA(name, item->textUtf8.c_str(), room);  // UTF-8, whatever the caller's code page
    return S_OK;
}

}  // namespace wexo
