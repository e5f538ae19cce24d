// The state of the loaded module. Its entry point and exports are in Exports.cpp.
#pragma once

#include <string>
#include <string_view>

#include "fs/util/UniqueResource.h"

namespace wexo {

// This module's full path. Set by StartModule and only read afterwards.
inline std::wstring ModulePath;

// The first-call step of DllGetClassObject: records ModulePath and creates the log. Any number of threads may call it,
// any number of times.
void StartModule();

// The path of a file in this module's folder.
[[nodiscard]] std::wstring FileBesideModule(std::wstring_view name);

// The module that contains this code, without a new reference to it; null on failure.
[[nodiscard]] HMODULE OwnModuleHandle() noexcept;

// The same with a new reference, which keeps the module loaded.
[[nodiscard]] UniqueModule PinOwnModule() noexcept;

}  // namespace wexo
