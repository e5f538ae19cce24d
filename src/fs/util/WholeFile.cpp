#include "fs/util/WholeFile.h"

#include <cstring>

#include "fs/util/FileSystem.h"
#include "util/string/Format.h"

namespace wexo {
namespace {

// Takes the file, so that it is closed afterwards.
bool WriteWhole(UniqueFile file, const void* data, DWORD length)
{
    DWORD written = 0;
    return WriteFile(file.Get(), data, length, &written, nullptr) && written == length;
}

// Counts from the thread's id, so that two writers do not settle on the same free name.
std::wstring UnusedName(const std::wstring& path, const wchar_t* extension)
{
    for (DWORD number = GetCurrentThreadId();; ++number) {
        std::wstring name = FormatW(L"%s.%u.%s", path.c_str(), number, extension);
        if (AttributesOf(name.c_str()) == INVALID_FILE_ATTRIBUTES)
            return name;
    }
}

bool SameContent(const std::wstring& left, const std::wstring& right)
{
    std::uint64_t leftSize = 0;
    std::uint64_t rightSize = 0;
    const HeapBlock<char> leftBytes = ReadWholeFile(left, leftSize);
    const HeapBlock<char> rightBytes = ReadWholeFile(right, rightSize);
    return leftBytes && rightBytes && leftSize == rightSize &&
           std::memcmp(leftBytes.get(), rightBytes.get(), static_cast<std::size_t>(leftSize)) == 0;
}

// How a copy fails before it has touched its destination.
bool MeansCopyNeverStarted(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_FILE_EXISTS || error == ERROR_SHARING_VIOLATION;
}

// The way round a failed ReplaceFileW, which may already have moved the old version to `backup`.
// A copy can break off half-way, so it starts only once the old version is safe.
bool CopyOver(const std::wstring& path, const std::wstring& replacement, const std::wstring& backup,
              const std::wstring& lock)
{
    // Two copies into one file would mix, so only the writer that holds `lock` open overwrites.
    const UniqueFile turn(CreateFileW(lock.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                      FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    // A file that is gone is only created: one that has turned up since is another writer's.
    const bool gone = IsExistingFile(backup.c_str()) || !IsExistingFile(path.c_str());
    if (!gone && !(turn && CopyFileW(path.c_str(), backup.c_str(), TRUE))) {
        if (turn && GetLastError() != ERROR_FILE_EXISTS)
            DeleteFileEvenIfReadOnly(backup.c_str());
        return false;
    }

    const bool copied = CopyFileW(replacement.c_str(), path.c_str(), gone);
    const DWORD error = GetLastError();
    const bool neverStarted = MeansCopyNeverStarted(error);
    // Access can be denied at the start or half-way, so a changed file may then be another writer's: both stay.
    const bool ownDamage = !neverStarted && error != ERROR_ACCESS_DENIED;
    if (copied || (neverStarted ? IsExistingFile(path.c_str()) : SameContent(path, backup)))
        DeleteFileEvenIfReadOnly(backup.c_str());
    else
        MoveFileExW(backup.c_str(), path.c_str(), ownDamage ? MOVEFILE_REPLACE_EXISTING : 0);
    return copied;
}

bool Replace(const std::wstring& path, const std::wstring& replacement)
{
    // Both names are made beforehand: an exception must not strike while the old version is away.
    const std::wstring backup = UnusedName(path, L"tmp");
    const std::wstring lock = path + L".wexolock";
    if (!ReplaceFileW(path.c_str(), replacement.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                      nullptr)) {
        const bool copied = CopyOver(path, replacement, backup, lock);
        DeleteFileEvenIfReadOnly(replacement.c_str());
        return copied;
    }
    DeleteFileEvenIfReadOnly(backup.c_str());
    return true;
}

}  // namespace

HeapBlock<char> ReadWholeFile(const std::wstring& path, std::uint64_t& size)
{
    size = 0;
    const UniqueFile file = OpenFileRaw(path.c_str(), OpenMode::Read);
    const std::optional<std::uint64_t> fileSize = file ? SizeOfOpenFile(file.Get()) : std::nullopt;
    if (!fileSize || *fileSize >= MAXDWORD)
        return nullptr;

    const auto count = static_cast<DWORD>(*fileSize);
    HeapBlock<char> bytes = TryAllocateBlock<char>(count + 1);
    DWORD read = 0;
    if (!bytes || !ReadFile(file.Get(), bytes.get(), count, &read, nullptr) || read != count)
        return nullptr;
    bytes[count] = '\0';
    size = count;
    return bytes;
}

bool WriteFileSafely(const std::wstring& path, const void* data, std::uint64_t length)
{
    if (length > MAXDWORD)
        return false;
    const bool exists = IsExistingFile(path.c_str());
    const std::wstring target = exists ? UnusedName(path, L"new") : path;
    UniqueFile file = OpenFileRaw(target.c_str(), exists ? OpenMode::CreateNew : OpenMode::Overwrite);
    if (!file)
        return false;
    const bool written = WriteWhole(std::move(file), data, static_cast<DWORD>(length));
    if (!exists)
        return written;

    if (!written)
        DeleteFileEvenIfReadOnly(target.c_str());
    return written && Replace(path, target);
}

}  // namespace wexo
