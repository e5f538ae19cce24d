// Single operations on paths. After a failure the thread's last error says why.
// A name that reaches Windows' limit of 260 characters gets the long prefix here. Only that allocates, and may throw.
#pragma once

#include <optional>
#include <string>

#include "fs/util/UniqueResource.h"

namespace wexo {

enum class OpenMode : std::int32_t {
    None = -1,           // of a handle that is closed
    Read = 0,            // an existing file
    ReadWrite = 1,       // created when missing
    Overwrite = 2,       // created or emptied
    Query = 3,           // an existing file or folder, without access to its data
    Append = 4,          // write-only, created when missing, positioned at its end
    UpdateExisting = 5,  // an existing file or folder, for reading and writing
    CreateNew = 6,       // fails when it exists
};

struct OpenOptions {
    bool noBuffering = false;  // the caller then answers for the alignment
    DWORD extraFlags = 0;
    DWORD extraAccess = 0;
};

// We are guests on the application's files: none of our handles keeps anyone from anything.
inline constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

[[nodiscard]] constexpr bool IsWritingMode(OpenMode mode) noexcept
{
    return mode != OpenMode::None && mode != OpenMode::Read && mode != OpenMode::Query;
}

[[nodiscard]] UniqueFile OpenFileRaw(const wchar_t* path, OpenMode mode, const OpenOptions& options = {});

// Unlike the size in a directory entry, this is never out of date.
[[nodiscard]] std::optional<std::uint64_t> SizeOfOpenFile(HANDLE file) noexcept;

// One attribute query each. A file is anything that is not a folder.
[[nodiscard]] DWORD AttributesOf(const wchar_t* path);
[[nodiscard]] bool IsExistingFile(const wchar_t* path);
[[nodiscard]] bool IsExistingFolder(const wchar_t* path);

// True when the item was read-only and no longer is.
bool ClearReadOnly(const wchar_t* path);

bool DeleteFileEvenIfReadOnly(const wchar_t* path);

// Deletes as much of the folder as it can; true when it is gone. A link is removed and never followed.
[[nodiscard]] bool DeleteTree(const std::wstring& folder);

}  // namespace wexo
