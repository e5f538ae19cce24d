#include "support/ScratchRegistry.h"

#include <shlwapi.h>

namespace support {
namespace {

using Key = std::shared_ptr<HKEY__>;

std::wstring ScratchKey()
{
    return LR"(Software\WexoTest-)" + std::to_wstring(GetCurrentProcessId());
}

Key Create(HKEY root, const std::wstring& path)
{
    HKEY key = nullptr;
    Require(RegCreateKeyW(root, path.c_str(), &key) == ERROR_SUCCESS, "create the key " + Utf8(path));
    return {key, RegCloseKey};
}

Key Open(HKEY root, const std::wstring& path)
{
    HKEY key = nullptr;
    return RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS ? Key(key, RegCloseKey) : nullptr;
}

}  // namespace

ScratchRegistry::ScratchRegistry()
{
    // The system's libraries set themselves up from the real registry.
    static const bool loaded = LoadLibraryW(L"shell32.dll") && LoadLibraryW(L"gdiplus.dll") && LoadLibraryW(L"mpr.dll");
    Require(loaded, "load the shell");

    SHDeleteKeyW(HKEY_CURRENT_USER, ScratchKey().c_str());
    const Key user = Create(HKEY_CURRENT_USER, ScratchKey() + L"\\user");
    const Key machine = Create(HKEY_CURRENT_USER, ScratchKey() + L"\\machine");
    Require(RegOverridePredefKey(HKEY_CURRENT_USER, user.get()) == ERROR_SUCCESS &&
                RegOverridePredefKey(HKEY_LOCAL_MACHINE, machine.get()) == ERROR_SUCCESS,
            "redirect the registry");
}

ScratchRegistry::~ScratchRegistry()
{
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    SHDeleteKeyW(HKEY_CURRENT_USER, ScratchKey().c_str());
}

void SetValue(HKEY root, const std::wstring& key, const wchar_t* name, DWORD type, const std::string& data)
{
    const std::string padded = data + std::string(2, 'x');  // keeps the system from finding a terminator behind it
    Require(RegSetValueExW(Create(root, key).get(), name, 0, type, reinterpret_cast<const BYTE*>(padded.data()),
                           static_cast<DWORD>(data.size())) == ERROR_SUCCESS,
            "set " + Utf8(name));
}

void SetText(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& text, DWORD type)
{
    SetValue(root, key, name, type, {reinterpret_cast<const char*>(text.c_str()), 2 * (text.size() + 1)});
}

void SetSwitch(const wchar_t* name, DWORD value, HKEY root)
{
    SetValue(root, kSettingsKey, name, REG_DWORD, {reinterpret_cast<const char*>(&value), sizeof value});
}

void SetInstallLocation(HKEY root, const std::wstring& folder)
{
    SetText(root, kUninstallKey, L"InstallLocation", folder);
}

bool KeyExists(HKEY root, const std::wstring& key)
{
    return Open(root, key) != nullptr;
}

RegistryValues ValuesUnder(HKEY root, const std::wstring& key)
{
    RegistryValues values;
    const Key opened = Open(root, key);
    wchar_t name[256];
    for (DWORD index = 0; opened; ++index) {
        wchar_t data[1024]{};
        DWORD nameSize = std::size(name);
        DWORD size = sizeof data - 2;
        DWORD type = 0;
        if (RegEnumValueW(opened.get(), index, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(data), &size))
            break;
        values[key + L'|' + name] = type == REG_SZ && size == 2 * (wcslen(data) + 1) ? data : L"<not text>";
    }
    for (DWORD index = 0; opened && RegEnumKeyW(opened.get(), index, name, std::size(name)) == ERROR_SUCCESS; ++index)
        values.merge(ValuesUnder(root, key.empty() ? name : key + L'\\' + name));
    return values;
}

}  // namespace support
