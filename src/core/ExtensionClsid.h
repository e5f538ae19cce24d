// The class identifiers of both extensions, and their version.
#pragma once

#include <string>

#include "core/StdAfx.h"

namespace wexo {

// A per-user and a machine-wide installation can exist side by side, so the menu's classes have two identifiers each.
enum class ClassIndex : std::uint8_t {
    UserContextMenu = 0,
    UserFileIcon = 1,
    ReadWriteOverlay = 2,
    ReadOnlyOverlay = 3,
    DoneOverlay = 4,
    MachineContextMenu = 5,
    MachineFileIcon = 6,
};

// One identifier as COM compares it, and as the registry spells it.
[[nodiscard]] CLSID ExtensionClsid(ClassIndex index) noexcept;
[[nodiscard]] std::wstring MakeExtensionClsid(ClassIndex index);

// "3.1.1"
[[nodiscard]] std::wstring VersionString();

// What GetExtVersion reports.
inline constexpr std::int32_t kExtensionVersion = 3;

}  // namespace wexo
