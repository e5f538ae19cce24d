// One interface for files, folders, links and alternate data streams.
#pragma once

#include <memory>
#include <string>

#include "core/ScopedLock.h"
#include "fs/util/FileSystem.h"

namespace wexo {

enum class HandleType : std::int32_t { File = 1, Folder = 2, Symlink = 3, OtherFile = 4, Stream = 5 };

// The optional outcome of an operation. ReadAt, WriteAt and a file's GetSize and GetModifiedTime fill it whole;
// the others set only the error, and only when they fail.
struct IoResult {
    DWORD error = ERROR_SUCCESS;
    DWORD count = 0;
};

// The creation time that SetTimes takes to leave it alone.
inline constexpr std::int64_t kKeepCreationTime = -1;

// An operation that fails answers false or 0, and keeps the Windows error code as LastError. One that does not apply
// to the kind of handle, and a seek or transfer while it is closed, answers the same and keeps nothing.
// A handle belongs to one thread at a time unless AttachLock was called. Times are Unix seconds.
class WexoHandle {
public:
    virtual ~WexoHandle() = default;
    WexoHandle(const WexoHandle&) = delete;
    WexoHandle& operator=(const WexoHandle&) = delete;

    // Success clears LastError.
    [[nodiscard]] virtual bool Seek(std::uint64_t position) = 0;
    [[nodiscard]] virtual bool SetSize(std::uint64_t size, IoResult* out = nullptr) = 0;
    [[nodiscard]] virtual std::wstring GetName() const;
    // These two ask about the path, open or not, and leave LastError alone.
    [[nodiscard]] virtual std::int64_t GetModifiedTime(IoResult* /*out*/ = nullptr) const { return -1; }
    [[nodiscard]] virtual std::uint64_t GetSize(IoResult* /*out*/ = nullptr) const { return 0; }
    // Closes first. A file that is to be written loses its read-only attribute.
    virtual bool Open(OpenMode requested, const OpenOptions& options = {}) = 0;
    // Also clears LastError.
    virtual void Close();
    [[nodiscard]] virtual bool IsOpen() const = 0;
    [[nodiscard]] virtual bool ReservedQueryA() const = 0;
    [[nodiscard]] virtual bool ReservedQueryB() const { return false; }
    [[nodiscard]] virtual bool ReservedQueryC() const { return true; }
    [[nodiscard]] virtual bool ReservedQueryD() const { return false; }
    // One system call each; they answer the bytes moved. The error in `out` is LastError, which may be an earlier one.
    [[nodiscard]] virtual DWORD Read(void* buffer, DWORD count) = 0;
    [[nodiscard]] virtual DWORD ReadAt(void* buffer, DWORD count, std::uint64_t offset, IoResult* out = nullptr) = 0;
    virtual DWORD Write(const void* buffer, DWORD count) = 0;
    virtual DWORD WriteAt(const void* buffer, DWORD count, std::uint64_t offset, IoResult* out = nullptr) = 0;
    virtual bool Flush(IoResult* /*out*/ = nullptr) { return false; }
    // A source that cannot be read leaves this one's content alone. An empty stream empties it and answers false.
    [[nodiscard]] virtual bool CopyFrom(const std::wstring& source, HandleType sourceType) = 0;
    [[nodiscard]] virtual bool Delete(bool recursive, IoResult* out = nullptr) = 0;
    // Deletes the named streams that hold data; false when one may remain.
    [[nodiscard]] virtual bool DeleteStreams() { return false; }
    [[nodiscard]] virtual bool Create() { return false; }
    [[nodiscard]] virtual bool IsDeletePending() const { return false; }
    [[nodiscard]] virtual bool SetValidDataLength(std::uint64_t /*length*/, IoResult* /*out*/ = nullptr)
    {
        return true;
    }
    [[nodiscard]] virtual bool SetTimes(std::int64_t modified, std::int64_t created, IoResult* out = nullptr);
    [[nodiscard]] virtual bool SetAttributes(DWORD attributes, IoResult* out = nullptr);
    [[nodiscard]] virtual HandleType GetType() const = 0;
    virtual bool CancelIo();

    // Makes the operations on the open file exclude each other. Call it before a second thread gets the handle.
    void AttachLock();

    [[nodiscard]] DWORD LastError() const noexcept { return lastError; }
    [[nodiscard]] HANDLE OsHandle() const noexcept { return osHandle.Get(); }

protected:
    explicit WexoHandle(std::wstring path) noexcept : path(std::move(path)) {}

    // The name under which the system knows the item.
    [[nodiscard]] virtual std::wstring SystemName() const { return path; }

    [[nodiscard]] ScopedLock Guard() const noexcept { return ScopedLock(lock.get()); }
    // Keeps the error, hands it to `out`, and answers false.
    bool Report(DWORD error, IoResult* out) noexcept;
    // Passes on the answer of a system call, and reports the thread's last error when it failed.
    bool Check(BOOL succeeded, IoResult* out) noexcept;
    void RecordIfClosed() noexcept;

    const std::wstring path;
    UniqueFile osHandle;
    OpenMode mode = OpenMode::None;
    DWORD lastError = ERROR_SUCCESS;

private:
    std::unique_ptr<CriticalSection> lock;
};

// A handle that is not open yet. A stream's path is its file's path with the stream's name as a further component.
// An unknown type stops the process.
[[nodiscard]] std::shared_ptr<WexoHandle> CreateHandle(const std::wstring& path, HandleType type);

// For files and folders. A read-only file loses that attribute.
[[nodiscard]] bool SetFileTimesByPath(const std::wstring& path, std::int64_t modified, std::int64_t created);

}  // namespace wexo
