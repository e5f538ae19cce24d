// Reading the registry.
#pragma once

#include <atomic>
#include <optional>
#include <span>

#include "fs/util/UniqueResource.h"

namespace wexo {

// The root of the context menu's registration, its switch and the log switch. DllInstall can move it to
// HKEY_LOCAL_MACHINE, and it then stays there for as long as the module is loaded.
inline std::atomic<HKEY> RegistryRoot = HKEY_CURRENT_USER;

enum class RegistryView : REGSAM { OfProcess = 0, Bits64 = KEY_WOW64_64KEY, Bits32 = KEY_WOW64_32KEY };

[[nodiscard]] UniqueKey OpenKeyForReading(HKEY root, const wchar_t* path, RegistryView view) noexcept;

// Copies the value's data to the start of `buffer` and answers its type; nothing when it is missing or does not fit.
[[nodiscard]] std::optional<DWORD> ReadValue(const UniqueKey& key, const wchar_t* name,
                                             std::span<std::byte> buffer) noexcept;

struct Setting {
    DWORD type;
    DWORD number;
};

// A value of at most four bytes from the application's settings key.
[[nodiscard]] std::optional<Setting> ReadSetting(HKEY root, const wchar_t* name, RegistryView view) noexcept;

}  // namespace wexo
