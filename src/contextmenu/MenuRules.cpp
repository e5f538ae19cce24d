/*
 * Decides which commands a selection gets. ScanSelection gathers the facts from the disk into a
 * Selection, and ChooseMenuEntries turns them into entries without touching disk or registry. The
 * share facts come from the first path alone; the item facts add up over the paths.
 */
#include "contextmenu/MenuRules.h"

#include "core/Registry.h"
#include "fs/util/FileSystem.h"
#include "util/Placeholder.h"
#include "util/Share.h"
#include "util/string/UserName.h"

namespace wexo {
namespace {

void NoteShare(const std::wstring& path, Selection& selection)
{
    const std::wstring root = FindShareRoot(path);
    if (root.empty())
        return;

    // The root of a share inside another one speaks for itself.
    const FolderProperties share = PropertiesOfShare(IsShareRoot(path) ? path : root);
    selection.inWexoFolder = true;
    selection.isSelectiveFolder = share.selective;
    // A share that names no owner counts as the user's own.
    selection.isOwner = share.owner.empty() || share.owner == CurrentUserName();
    selection.isReadWrite = share.type == ShareType::ReadWrite;
    selection.noRemoveFromAllDevices = share.disableRemoveFromAllDevices;
}

void NoteItem(const std::wstring& path, DWORD attributes, Selection& selection)
{
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        selection.hasFolder = true;

    // Each item sets exactly one of these three flags. A folder with an ordinary name therefore
    // counts as a local item too.
    if (!IsPlaceholderName(path.c_str()))
        selection.hasLocalItem = true;
    else if (GetPlaceholderStatus(path).percent >= 0)
        selection.hasDownloadingPlaceholder = true;
    else
        selection.hasIdlePlaceholder = true;
}

}  // namespace

Selection ScanSelection(std::span<const std::wstring> paths)
{
    Selection selection;
    for (const std::wstring& path : paths) {
        const DWORD attributes = AttributesOf(path.c_str());
        const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
        // Comparing addresses picks out the first path, even if the same text comes again later.
        if (exists && &path == paths.data())
            NoteShare(path, selection);
        // Without an owned selective share only the share command is left, and that needs no item
        // facts, so the scan ends with the first path. It ends there too when the first path does
        // not exist, as inWexoFolder is then still false.
        if (!selection.InOwnedSelectiveShare())
            break;
        if (exists)
            NoteItem(path, attributes, selection);
    }
    return selection;
}

bool IsSharingEnabled() noexcept
{
    const auto setting = ReadSetting(RegistryRoot, L"ShellMenuFileSharingEnable", RegistryView::OfProcess);
    // Only a REG_DWORD of 0 switches sharing off. A missing value or one of another type leaves it
    // on.
    return !setting || setting->type != REG_DWORD || setting->number != 0;
}

std::vector<MenuEntry> ChooseMenuEntries(const Selection& selection, bool shareEnabled)
{
    std::vector<MenuEntry> entries;
    if (shareEnabled)
        entries.push_back({&ShareItem, L"share with wexo"});
    if (!selection.InOwnedSelectiveShare())
        return entries;

    // A folder gets both this and the removal below, whatever it holds. A single idle placeholder
    // gets the download but no removal from this device.
    if (selection.hasFolder || selection.hasIdlePlaceholder)
        entries.push_back({&DownloadItem, L"download"});
    if (selection.hasDownloadingPlaceholder)
        entries.push_back({&CancelDownloadItem, L"cancel downloading"});
    if (selection.hasFolder || selection.hasLocalItem)
        entries.push_back({&RemoveFromThisDeviceItem, L"remove from this"});
    if (!selection.noRemoveFromAllDevices) {
        // The entry stays visible but greyed in a read-only share, or while one of the selected
        // placeholders is downloading.
        const bool enabled = selection.isReadWrite && !selection.hasDownloadingPlaceholder;
        entries.push_back({&RemoveFromAllDevicesItem, L"remove from all", enabled});
    }
    return entries;
}

}  // namespace wexo
