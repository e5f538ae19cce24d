// Finding shares and reading their properties. Nothing is cached. The files are described in docs/formats.md.
#pragma once

#include <cstdint>
#include <string>

namespace wexo {

// The file may hold any other number, too.
enum class ShareType : std::int32_t { Unknown = 0, ReadOnly = 1, ReadWrite = 2 };

struct FolderProperties {
    ShareType type = ShareType::Unknown;
    bool selective = false;
    bool disableRemoveFromAllDevices = false;
    std::wstring owner;
};

// One attribute query.
[[nodiscard]] bool IsShareRoot(const std::wstring& folder);

// The root of the outermost share that contains the path, which may be the path itself.
// Empty when the path lies in no share, or in that share's metadata folder.
[[nodiscard]] std::wstring FindShareRoot(const std::wstring& path);

// False, with the record untouched, when the properties are missing, unreadable or carry a branding.
bool ReadFolderProperties(const std::wstring& shareRoot, FolderProperties& properties);

// The properties of a share, or the defaults when they cannot be read or the root is empty.
[[nodiscard]] FolderProperties PropertiesOfShare(const std::wstring& shareRoot);

}  // namespace wexo
