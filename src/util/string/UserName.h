#pragma once

#include <string>

namespace wexo {

// The user that the calling thread runs as; empty on failure, which includes a name of more than 255 characters.
[[nodiscard]] std::wstring CurrentUserName();

}  // namespace wexo
