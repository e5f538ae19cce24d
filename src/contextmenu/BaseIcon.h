#pragma once

#include <string>

#include "contextmenu/Bitmaps.h"

namespace wexo {

// Large is built from 256-pixel images, small from the system's small icons. The shell scales what it gets.
enum class IconVariant { Small, Large };

enum class ItemKind { File, Folder };

// The system's icon for an item of this name, which need not exist; null on failure.
// A placeholder's name counts as one without a type.
[[nodiscard]] UniquePicture LoadBaseIcon(const std::wstring& basePath, IconVariant variant, ItemKind kind);

}  // namespace wexo
