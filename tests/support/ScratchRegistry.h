#pragma once

#include <map>

#include "support/Platform.h"

namespace support {

inline constexpr wchar_t kSettingsKey[] = LR"(Software\Plendor\Wexo)";
inline constexpr wchar_t kUninstallKey[] = LR"(Software\Microsoft\Windows\CurrentVersion\Uninstall\Plendor Wexo)";

// While it lives, HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE of this process are empty keys of its own.
class ScratchRegistry {
public:
    ScratchRegistry();
    ~ScratchRegistry();
    ScratchRegistry(const ScratchRegistry&) = delete;
    ScratchRegistry& operator=(const ScratchRegistry&) = delete;
};

void SetValue(HKEY root, const std::wstring& key, const wchar_t* name, DWORD type, const std::string& data);
void SetText(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& text, DWORD type = REG_SZ);
void SetSwitch(const wchar_t* name, DWORD value, HKEY root = HKEY_CURRENT_USER);
void SetInstallLocation(HKEY root, const std::wstring& folder);

bool KeyExists(HKEY root, const std::wstring& key);

// Every value below the key, as "subkey|name". One that is not a terminated REG_SZ reads "<not text>".
using RegistryValues = std::map<std::wstring, std::wstring>;
RegistryValues ValuesUnder(HKEY root, const std::wstring& key = L"");

}  // namespace support
