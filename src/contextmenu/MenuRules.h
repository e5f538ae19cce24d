// Which commands a selection gets: first the facts, then the decision.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "contextmenu/MenuItem.h"

namespace wexo {

struct Selection {
    // The share of the first item, which speaks for all of them.
    bool inWexoFolder = false;
    bool isSelectiveFolder = false;
    bool isOwner = true;
    bool isReadWrite = false;
    bool noRemoveFromAllDevices = false;

    // The items, wherever they lie.
    bool hasFolder = false;
    bool hasLocalItem = false;
    bool hasIdlePlaceholder = false;
    bool hasDownloadingPlaceholder = false;

    [[nodiscard]] bool InOwnedSelectiveShare() const noexcept { return inWexoFolder && isSelectiveFolder && isOwner; }
};

// Reads the disk: one attribute query per item and the status of each placeholder, but only as far as it matters.
[[nodiscard]] Selection ScanSelection(std::span<const std::wstring> paths);

// Reads the registry: on unless it is switched off.
[[nodiscard]] bool IsSharingEnabled() noexcept;

struct MenuEntry {
    const MenuItem* item;
    const wchar_t* logName;
    bool enabled = true;
};

// The entries in the order of the menu.
[[nodiscard]] std::vector<MenuEntry> ChooseMenuEntries(const Selection& selection, bool shareEnabled);

}  // namespace wexo
