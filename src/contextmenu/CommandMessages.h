// What a command says to the application. The messages are described in docs/formats.md.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "contextmenu/MenuItem.h"
#include "util/BencValue.h"

namespace wexo {

using CommandMessages = std::vector<BencValue>;

// One message with all the paths for sharing, one per path for anything else.
// The application may run as a service, which does not see the user's drive letters: mapped drives go by UNC name.
[[nodiscard]] CommandMessages BuildCommandMessages(MenuAction action, std::span<const std::wstring> paths);

}  // namespace wexo
