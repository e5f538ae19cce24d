// What the file system knows about one path.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/StdAfx.h"
#include "fs/util/SecurityStrings.h"
#include "util/string/StringSerializable.h"

namespace wexo {

namespace WexoFileInfo {

// A file's index on its volume. Its text form is "high:low".
struct FileID : StringSerializable {
    FileID(std::uint64_t indexHigh, std::uint64_t indexLow) noexcept : indexHigh(indexHigh), indexLow(indexLow) {}
    [[nodiscard]] std::wstring ToString() const override;

    std::uint64_t indexHigh;
    std::uint64_t indexLow;
};

}  // namespace WexoFileInfo

// A named data stream that is not empty.
struct StreamEntry {
    std::wstring name;
    std::int64_t size;
};

// With QueryExactName at most, the directory entry answers and no file is opened.
enum QueryFlags : unsigned {
    QueryExactName = 1,       // fail with ERROR_FILE_NOT_FOUND unless the name is spelled as on disk; a root has none
    QuerySecurity = 2,        // owner, group and DACL
    QueryByHandle = 4,        // volume serial number and file index
    QueryDiskPath = 8,        // the path as stored on disk
    QueryKeepInherited = 16,  // with QuerySecurity: inherited entries stay in the DACL
};

// Filled once, by Query; what that did not learn reads as 0 or empty. Times are Unix seconds.
class FileInfoImplBase {
public:
    virtual ~FileInfoImplBase() = default;

    [[nodiscard]] virtual bool IsFile() const = 0;
    [[nodiscard]] virtual bool IsDirectory() const = 0;
    [[nodiscard]] virtual bool IsReparsePoint() const = 0;
    [[nodiscard]] virtual bool HasAttributeBit3() const = 0;
    [[nodiscard]] virtual std::int64_t GetSize() const = 0;
    [[nodiscard]] virtual WexoFileInfo::FileID GetFileId() const = 0;
    [[nodiscard]] virtual std::uint32_t GetModifiedTime() const = 0;
    [[nodiscard]] virtual std::uint32_t GetCreationTime() const = 0;
    [[nodiscard]] virtual std::uint32_t GetAccessTime() const = 0;
    // -1 after a failure.
    [[nodiscard]] virtual std::int64_t GetVolumeSerial() const = 0;
    [[nodiscard]] virtual std::wstring GetOwner() const = 0;
    [[nodiscard]] virtual std::wstring GetGroup() const = 0;
    [[nodiscard]] virtual std::wstring GetOwnerSddl() const = 0;
    [[nodiscard]] virtual std::wstring GetGroupSddl() const = 0;
    [[nodiscard]] virtual std::wstring GetDaclSddl() const = 0;
    [[nodiscard]] virtual const std::wstring& GetReservedText() const = 0;
    // Takes QueryFlags. After a failure LastError says why.
    virtual bool Query(unsigned flags) = 0;
    // False only when the path was not found: an item that may not be looked at exists.
    [[nodiscard]] virtual bool Exists() const = 0;
    // Fills Streams. After a failure the thread's last error says why.
    [[nodiscard]] virtual bool EnumerateStreams() = 0;
    [[nodiscard]] virtual bool NormalizeDacl() = 0;

    [[nodiscard]] const std::wstring& DiskPath() const noexcept { return diskPath; }
    [[nodiscard]] DWORD LastError() const noexcept { return lastError; }
    [[nodiscard]] const std::vector<StreamEntry>& Streams() const noexcept { return streams; }

protected:
    explicit FileInfoImplBase(std::wstring path) noexcept : path(std::move(path)) {}

    const std::wstring path;
    std::wstring diskPath;
    DWORD lastError = ERROR_SUCCESS;
    std::vector<StreamEntry> streams;
};

class FileInfoImpl final : public FileInfoImplBase {
public:
    explicit FileInfoImpl(std::wstring path) noexcept : FileInfoImplBase(std::move(path)) {}

    bool IsFile() const override { return lastError == ERROR_SUCCESS && !IsDirectory(); }
    bool IsDirectory() const override { return information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY; }
    bool IsReparsePoint() const override { return information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT; }
    bool HasAttributeBit3() const override { return information.dwFileAttributes & 0x8; }
    std::int64_t GetSize() const override;
    WexoFileInfo::FileID GetFileId() const override { return {information.nFileIndexHigh, information.nFileIndexLow}; }
    std::uint32_t GetModifiedTime() const override;
    std::uint32_t GetCreationTime() const override;
    std::uint32_t GetAccessTime() const override;
    std::int64_t GetVolumeSerial() const override;
    std::wstring GetOwner() const override { return security.owner; }
    std::wstring GetGroup() const override { return security.group; }
    std::wstring GetOwnerSddl() const override { return security.owner; }
    std::wstring GetGroupSddl() const override { return security.group; }
    std::wstring GetDaclSddl() const override { return security.dacl; }
    const std::wstring& GetReservedText() const override;
    bool Query(unsigned flags) override;
    bool Exists() const override;
    bool EnumerateStreams() override;
    bool NormalizeDacl() override { return NormalizeDaclString(security.dacl); }

private:
    bool TakeDirectoryEntry(const WIN32_FIND_DATAW& entry, unsigned flags);
    bool QueryOpenFile(const std::wstring& name, unsigned flags);
    bool Fail(DWORD error) noexcept;

    BY_HANDLE_FILE_INFORMATION information{};
    SecurityStrings security;
};

// A record after Query(QueryExactName), whatever came of it.
[[nodiscard]] std::shared_ptr<FileInfoImplBase> MakeFileInfo(std::wstring path);

// The final path of an open file in its \\?\ form, without trailing backslashes; empty on failure.
[[nodiscard]] std::wstring GetPathOnDiskByHandle(HANDLE file);

// True for the error codes that say that a path names nothing.
[[nodiscard]] constexpr bool IsNotFoundError(DWORD error) noexcept
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME;
}

}  // namespace wexo
