#include "fs/util/FileSystem.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string_view>
#include <vector>

#include "fs/util/PathVector.h"
#include "util/string/Format.h"

namespace wexo {
namespace {

struct OpenParameters {
    DWORD access;
    DWORD disposition;
    DWORD flags;
};

constexpr DWORD kReadWrite = GENERIC_READ | GENERIC_WRITE;

// Indexed by OpenMode.
constexpr OpenParameters kOpenModes[] = {
    {GENERIC_READ, OPEN_EXISTING, 0}, {kReadWrite, OPEN_ALWAYS, 0},
    {kReadWrite, CREATE_ALWAYS, 0},   {0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS},
    {GENERIC_WRITE, OPEN_ALWAYS, 0},  {kReadWrite, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS},
    {kReadWrite, CREATE_NEW, 0},
};

// A path as Windows takes it, whether or not the host is long-path aware.
class SystemPath {
public:
    explicit SystemPath(const wchar_t* path) : path(path)
    {
        if (std::wcslen(path) >= MAX_PATH)
            prefixed = WithLongPrefix(path);
    }

    [[nodiscard]] const wchar_t* Get() const noexcept { return prefixed.empty() ? path : prefixed.c_str(); }

private:
    const wchar_t* path;
    std::wstring prefixed;
};

// Deletes the files of one folder and answers its subfolders. A link has no content of its own.
std::vector<std::wstring> DeleteFilesOf(const std::wstring& folder)
{
    // A failed query has every bit set, and so stops here too. Without its backslash a drive's root is the device.
    if (AttributesOf((folder.ends_with(L':') ? folder + L'\\' : folder).c_str()) & FILE_ATTRIBUTE_REPARSE_POINT)
        return {};

    WIN32_FIND_DATAW entry{};
    const UniqueFind search(FindFirstFileW(FormatW(LR"(%s\*.*)", folder.c_str()).c_str(), &entry));
    if (!search)
        return {};

    std::vector<std::wstring> subfolders;
    do {
        const std::wstring_view name = entry.cFileName;
        std::wstring child = FormatW(LR"(%s\%s)", folder.c_str(), entry.cFileName);
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            DeleteFileEvenIfReadOnly(child.c_str());
        else if (name != L"." && name != L"..")
            subfolders.push_back(std::move(child));
    } while (FindNextFileW(search.Get(), &entry));
    return subfolders;
}

}  // namespace

UniqueFile OpenFileRaw(const wchar_t* path, OpenMode mode, const OpenOptions& options)
{
    const auto row = static_cast<std::size_t>(mode);
    if (row >= std::size(kOpenModes)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }

    const auto [access, disposition, flags] = kOpenModes[row];
    const DWORD buffering = options.noBuffering ? FILE_FLAG_NO_BUFFERING : 0;
    const SystemPath name(path);
    UniqueFile file(CreateFileW(name.Get(), access | options.extraAccess, kShareAll, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL | flags | buffering | options.extraFlags, nullptr));
    if (file && mode == OpenMode::Append && !SetFilePointerEx(file.Get(), {}, nullptr, FILE_END))
        file.Reset();
    return file;
}

std::optional<std::uint64_t> SizeOfOpenFile(HANDLE file) noexcept
{
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size))
        return std::nullopt;
    return static_cast<std::uint64_t>(size.QuadPart);
}

DWORD AttributesOf(const wchar_t* path)
{
    return GetFileAttributesW(SystemPath(path).Get());
}

bool IsExistingFile(const wchar_t* path)
{
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsExistingFolder(const wchar_t* path)
{
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ClearReadOnly(const wchar_t* path)
{
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
           SetFileAttributesW(SystemPath(path).Get(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
}

bool DeleteFileEvenIfReadOnly(const wchar_t* path)
{
    const SystemPath name(path);
    if (DeleteFileW(name.Get()))
        return true;
    if (GetLastError() != ERROR_ACCESS_DENIED)
        return false;
    ClearReadOnly(path);
    return DeleteFileW(name.Get());
}

bool DeleteTree(const std::wstring& folder)
{
    // Windows trims dots and blanks off a name, and not alike at the end of a path and in its middle. So the folder is
    // resolved once, as its listing would be, and from there on every name is taken letter for letter.
    // An empty path gets no backslash, which would make it a drive's root.
    const std::wstring root = TrimRight(WithLongPrefix(JoinPath(folder, L"")), L"\\/");

    // A list in place of recursion: a tree can be deeper than a host's stack. Parents come before their children.
    std::vector<std::wstring> folders{root};
    for (std::size_t next = 0; next < folders.size(); ++next)
        std::ranges::move(DeleteFilesOf(folders[next]), std::back_inserter(folders));
    for (; folders.size() > 1; folders.pop_back())
        RemoveDirectoryW(folders.back().c_str());
    return RemoveDirectoryW(root.c_str());
}

}  // namespace wexo
