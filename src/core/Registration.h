// Writing and removing an extension's registration.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/StdAfx.h"

namespace wexo {

// One registry value to write.
struct RegistryEntry {
    HKEY root = nullptr;   // null ends a table
    std::wstring keyText;  // a format with one "%s" when there is a keyArgument
    std::wstring valueName;
    DWORD valueType = REG_SZ;
    std::wstring keyArgument;
    std::wstring data;
};

// Defined by each extension.
namespace RegistrationHooks {

// The first entry of a table that lives until the module is unloaded.
[[nodiscard]] const RegistryEntry* BuildRegistryTable();

// Deletes the extension's keys as far as it can, notifies the shell, and answers true.
bool RemoveRegistration();

}  // namespace RegistrationHooks

// Removes the old registration, writes the table and notifies the shell.
// Stops with false at the first key or value that cannot be written; what came before it stays.
[[nodiscard]] bool WriteRegistration();

// ---- For the hooks ----

inline constexpr std::wstring_view kClassesPrefix = LR"(Software\Classes\)";

using RegistryTable = std::vector<RegistryEntry>;

// Collects the entries of a table whose keys are all under one root.
class RegistryTableBuilder {
public:
    // Throws when the module's path cannot be learnt.
    explicit RegistryTableBuilder(HKEY root);

    // An apartment-threaded class that this module serves.
    void AddClass(const std::wstring& clsid, const std::wstring& name);
    // A key whose default value tells the shell which class to use.
    void AddHandler(const std::wstring& key, const std::wstring& clsid);

    [[nodiscard]] RegistryTable Finish();

private:
    HKEY root;
    std::wstring modulePath;
    RegistryTable entries;
};

// Deletes what AddClass writes, and `extraSubkey` of the class. A class with further subkeys stays.
void DeleteClassKeys(HKEY root, const std::wstring& clsid, const wchar_t* extraSubkey = nullptr);

void NotifyShellOfRegistration() noexcept;

}  // namespace wexo
