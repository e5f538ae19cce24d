#include "core/Registry.h"

namespace wexo {

UniqueKey OpenKeyForReading(HKEY root, const wchar_t* path, RegistryView view) noexcept
{
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExW(root, path, 0, KEY_READ | static_cast<REGSAM>(view), &key);
    return UniqueKey(status == ERROR_SUCCESS ? key : nullptr);
}

std::optional<DWORD> ReadValue(const UniqueKey& key, const wchar_t* name, std::span<std::byte> buffer) noexcept
{
    DWORD type = REG_NONE;
    auto size = static_cast<DWORD>(buffer.size());
    auto* data = reinterpret_cast<BYTE*>(buffer.data());
    if (!key || RegQueryValueExW(key.Get(), name, nullptr, &type, data, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return type;
}

std::optional<Setting> ReadSetting(HKEY root, const wchar_t* name, RegistryView view) noexcept
{
    constexpr wchar_t kSettingsKey[] = LR"(Software\Plendor\Wexo)";

    DWORD number = 0;
    const UniqueKey key = OpenKeyForReading(root, kSettingsKey, view);
    if (const auto type = ReadValue(key, name, std::as_writable_bytes(std::span(&number, 1))))
        return Setting{*type, number};
    return std::nullopt;
}

}  // namespace wexo
