// The kinds of WexoHandle. The contract of every operation is in Handle.h.
#pragma once

#include "fs/util/Handle.h"
#include "fs/util/PathVector.h"

namespace wexo {

// What files and streams do alike.
class DataHandle : public WexoHandle {
public:
    bool Seek(std::uint64_t position) override;
    bool SetSize(std::uint64_t size, IoResult* out = nullptr) override;
    bool IsOpen() const override { return static_cast<bool>(osHandle); }
    bool ReservedQueryA() const override { return false; }
    DWORD Read(void* buffer, DWORD count) override;
    DWORD ReadAt(void* buffer, DWORD count, std::uint64_t offset, IoResult* out = nullptr) override;
    DWORD Write(const void* buffer, DWORD count) override;
    DWORD WriteAt(const void* buffer, DWORD count, std::uint64_t offset, IoResult* out = nullptr) override;
    bool Flush(IoResult* out = nullptr) override;
    bool CopyFrom(const std::wstring& source, HandleType sourceType) override;
    bool IsDeletePending() const override;

protected:
    using WexoHandle::WexoHandle;

    // One attempt to open the item in the current mode.
    bool TryOpen(const OpenOptions& options);

private:
    [[nodiscard]] virtual bool AcceptsWrite(DWORD /*count*/) const { return IsOpen(); }
    bool CopyThroughMemory(WexoHandle& source);
};

class FileHandle : public DataHandle {
public:
    explicit FileHandle(std::wstring path) noexcept : DataHandle(std::move(path)) {}

    std::int64_t GetModifiedTime(IoResult* out = nullptr) const override;
    std::uint64_t GetSize(IoResult* out = nullptr) const override;
    bool Open(OpenMode requested, const OpenOptions& options = {}) override;
    // Takes only HandleType::File and HandleType::Stream.
    bool CopyFrom(const std::wstring& source, HandleType sourceType) override;
    bool Delete(bool recursive, IoResult* out = nullptr) override;
    bool DeleteStreams() override;
    // Makes the file empty. An open handle stops the process.
    bool Create() override;
    bool SetValidDataLength(std::uint64_t length, IoResult* out = nullptr) override;
    bool SetAttributes(DWORD attributes, IoResult* out = nullptr) override;
    HandleType GetType() const override { return HandleType::File; }
};

// What folders and links have in common: no bytes to read or write.
class ContentlessHandle : public FileHandle {
public:
    bool Seek(std::uint64_t) override { return false; }
    bool SetSize(std::uint64_t, IoResult* = nullptr) override { return false; }
    DWORD Read(void*, DWORD) override { return 0; }
    DWORD ReadAt(void*, DWORD, std::uint64_t, IoResult* out = nullptr) override { return MoveNothing(out); }
    DWORD Write(const void*, DWORD) override { return 0; }
    DWORD WriteAt(const void*, DWORD, std::uint64_t, IoResult* out = nullptr) override { return MoveNothing(out); }
    bool CopyFrom(const std::wstring&, HandleType) override { return false; }

protected:
    explicit ContentlessHandle(std::wstring path) noexcept : FileHandle(std::move(path)) {}

private:
    static DWORD MoveNothing(IoResult* out) noexcept;
};

class FolderHandle final : public ContentlessHandle {
public:
    explicit FolderHandle(std::wstring path) noexcept : ContentlessHandle(std::move(path)) {}

    bool Delete(bool recursive, IoResult* out = nullptr) override;
    // True also when the folder exists.
    bool Create() override;
    HandleType GetType() const override { return HandleType::Folder; }
};

class SymlinkHandle final : public ContentlessHandle {
public:
    explicit SymlinkHandle(std::wstring path) noexcept : ContentlessHandle(std::move(path)) {}

    // Remembers a NUL-terminated wide text as the target, and answers its length. Nothing reaches the disk.
    DWORD Write(const void* buffer, DWORD count) override;
    bool Create() override { return true; }
    HandleType GetType() const override { return HandleType::Symlink; }

private:
    std::wstring target;
};

// The components C:, a.txt, s stand for the stream C:\a.txt:s.
class StreamHandle final : public DataHandle {
public:
    explicit StreamHandle(const PathVector& components);

    bool SetSize(std::uint64_t size, IoResult* out = nullptr) override;
    std::wstring GetName() const override { return streamName; }
    std::uint64_t GetSize(IoResult* out = nullptr) const override;
    // Takes no extra flags or access, and leaves a read-only file as it is.
    bool Open(OpenMode requested, const OpenOptions& options = {}) override;
    bool Delete(bool recursive, IoResult* out = nullptr) override;
    HandleType GetType() const override { return HandleType::Stream; }

private:
    std::wstring SystemName() const override { return basePath + L':' + streamName; }
    bool AcceptsWrite(DWORD count) const override { return IsOpen() && IsWritingMode(mode) && count != 0; }

    const std::wstring streamName;
    const std::wstring basePath;
};

}  // namespace wexo
