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
std::wstring UnusedBackupName(const std::wstring& path)
{
    for (DWORD number = GetCurrentThreadId();; ++number) {
        std::wstring name = FormatW(L"%s.%u.tmp", path.c_str(), number);
        if (GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES)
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

// The way round a failed ReplaceFileW, which may already have moved the old version to `backup`.
// A copy can break off half-way, so it starts only once the old version is safe.
bool CopyOver(const std::wstring& path, const std::wstring& replacement, const std::wstring& backup)
{
    if (!IsExistingFile(backup.c_str()) && !CopyFileW(path.c_str(), backup.c_str(), TRUE)) {
        if (GetLastError() != ERROR_FILE_EXISTS)
            DeleteFileEvenIfReadOnly(backup.c_str());
        return false;
    }
    const bool copied = CopyFileW(replacement.c_str(), path.c_str(), FALSE);
    if (copied || SameContent(path, backup))
        DeleteFileEvenIfReadOnly(backup.c_str());
    else
        MoveFileExW(backup.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
    return copied;
}

bool Replace(const std::wstring& path, const std::wstring& replacement)
{
    const std::wstring backup = UnusedBackupName(path);
    if (!ReplaceFileW(path.c_str(), replacement.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                      nullptr))
        return CopyOver(path, replacement, backup);
    DeleteFileEvenIfReadOnly(backup.c_str());
    return true;
}

}  // namespace

HeapBlock<char> ReadWholeFile(const std::wstring& path, std::uint64_t& size) noexcept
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
    const std::wstring target = exists ? FormatW(L"%s.new", path.c_str()) : path;
    UniqueFile file = OpenFileRaw(target.c_str(), OpenMode::Overwrite);
    if (!file)
        return false;
    const bool written = WriteWhole(std::move(file), data, static_cast<DWORD>(length));
    if (!exists)
        return written;

    const bool replaced = written && Replace(path, target);
    DeleteFileW(target.c_str());
    return replaced;
}

}  // namespace wexo
