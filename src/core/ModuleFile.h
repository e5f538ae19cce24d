// Where modules lie on disk. A path is whole whatever its length, or empty on failure.
#pragma once

#include <string>

#include "core/StdAfx.h"

namespace wexo {

[[nodiscard]] std::wstring PathOfModule(HMODULE module);

// The program that loaded us.
[[nodiscard]] inline std::wstring HostProgramPath()
{
    return PathOfModule(nullptr);
}

}  // namespace wexo
