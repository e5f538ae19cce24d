#pragma once

#include <array>

#include "contextmenu/MenuItem.h"
#include "fs/util/UniqueResource.h"

namespace wexo {

// Indexed by MenuPicture. A picture that could not be loaded is null.
using MenuBitmaps = std::array<UniqueBitmap, MenuPictureCount>;

// The pictures at the size of the menu's check mark: from an icon file beside the module where there is one, from the
// module's resources otherwise. GDI+ must be running.
[[nodiscard]] MenuBitmaps LoadMenuBitmaps();

}  // namespace wexo
