#include "fs/util/Handle.h"

#include "core/Clock.h"
#include "fs/util/FileInfo.h"
#include "fs/util/HandleKinds.h"
#include "fs/util/NtQuery.h"
#include "util/string/HeapBlock.h"

namespace wexo {
namespace {

constexpr char kSource[] = "fs/util/Handle";
constexpr InvariantCheck kKnownHandleType{kSource, 50};
constexpr InvariantCheck kCreateWhileClosed{kSource, 719};

void Answer(IoResult* out, IoResult result)
{
    if (out)
        *out = result;
}

// For the operations that tell their caller of a failure without keeping it.
void AnswerLastError(IoResult* out)
{
    if (out)
        out->error = GetLastError();
}

OVERLAPPED AtOffset(std::uint64_t offset)
{
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return position;
}

bool SetOpenFileTimes(HANDLE file, std::int64_t modified, std::int64_t created)
{
    const FILETIME modifiedTime = UnixSecondsToFileTime(modified);
    const FILETIME createdTime = UnixSecondsToFileTime(created);
    return SetFileTime(file, created == kKeepCreationTime ? nullptr : &createdTime, nullptr, &modifiedTime);
}

// CopyFileW empties its destination before it finds out.
bool CanReadWhole(const std::wstring& path)
{
    constexpr DWORD kPieceSize = 64 * 1024;

    const HeapBlock<std::byte> piece = AllocateBlock<std::byte>(kPieceSize);
    const UniqueFile file = OpenFileRaw(path.c_str(), OpenMode::Read);
    for (DWORD read = 0; file && ReadFile(file.Get(), piece.get(), kPieceSize, &read, nullptr);) {
        if (read == 0)
            return true;
    }
    return false;
}

// How file systems without named streams refuse to list them.
bool MeansNoStreamSupport(DWORD error)
{
    return error == ERROR_INVALID_PARAMETER || error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED;
}

}  // namespace

std::shared_ptr<WexoHandle> CreateHandle(const std::wstring& path, HandleType type)
{
    switch (type) {
    case HandleType::File:
    case HandleType::OtherFile: return std::make_shared<FileHandle>(path);
    case HandleType::Folder: return std::make_shared<FolderHandle>(path);
    case HandleType::Symlink: return std::make_shared<SymlinkHandle>(path);
    case HandleType::Stream: return std::make_shared<StreamHandle>(PathVector(path));
    }
    InvariantFailed(kKnownHandleType);
}

bool SetFileTimesByPath(const std::wstring& path, std::int64_t modified, std::int64_t created)
{
    FileHandle file(path);
    if (file.Open(OpenMode::UpdateExisting))
        return SetOpenFileTimes(file.OsHandle(), modified, created);
    SetLastError(file.LastError());
    return false;
}

// ---- WexoHandle ----

std::wstring WexoHandle::GetName() const
{
    return FileNamePart(path.c_str());
}

void WexoHandle::Close()
{
    const ScopedLock guard = Guard();
    osHandle.Reset();
    mode = OpenMode::None;
    lastError = ERROR_SUCCESS;
}

bool WexoHandle::SetTimes(std::int64_t modified, std::int64_t created, IoResult* out)
{
    if (IsOpen())
        return Check(SetOpenFileTimes(osHandle.Get(), modified, created), out);
    const std::wstring name = SystemName();
    return Check(SetFileTimesByPath(name, modified, created), out);
}

bool WexoHandle::SetAttributes(DWORD /*attributes*/, IoResult* out)
{
    return Report(ERROR_NOT_SUPPORTED, out);
}

bool WexoHandle::CancelIo()
{
    return ::CancelIo(osHandle.Get());
}

void WexoHandle::AttachLock()
{
    if (!lock)
        lock = std::make_unique<CriticalSection>();
}

bool WexoHandle::Report(DWORD error, IoResult* out) noexcept
{
    lastError = error;
    if (out)
        out->error = error;
    return false;
}

bool WexoHandle::Check(BOOL succeeded, IoResult* out) noexcept
{
    return succeeded || Report(GetLastError(), out);
}

void WexoHandle::RecordIfClosed() noexcept
{
    if (!osHandle)
        lastError = GetLastError();
}

// ---- DataHandle ----

bool DataHandle::TryOpen(const OpenOptions& options)
{
    const std::wstring name = SystemName();
    osHandle = OpenFileRaw(name.c_str(), mode, options);
    lastError = osHandle ? ERROR_SUCCESS : GetLastError();
    return IsOpen();
}

bool DataHandle::Seek(std::uint64_t position)
{
    const ScopedLock guard = Guard();
    if (!IsOpen())
        return false;
    lastError = ERROR_SUCCESS;
    return Check(SetFilePointerEx(osHandle.Get(), {.QuadPart = static_cast<LONGLONG>(position)}, nullptr, FILE_BEGIN),
                 nullptr);
}

bool DataHandle::SetSize(std::uint64_t size, IoResult* out)
{
    const ScopedLock guard = Guard();
    if (!IsOpen())
        return Report(ERROR_INVALID_HANDLE, out);
    FILE_END_OF_FILE_INFO end{{.QuadPart = static_cast<LONGLONG>(size)}};
    return Check(SetFileInformationByHandle(osHandle.Get(), FileEndOfFileInfo, &end, sizeof end), out);
}

DWORD DataHandle::Read(void* buffer, DWORD count)
{
    const ScopedLock guard = Guard();
    DWORD moved = 0;
    if (IsOpen())
        Check(ReadFile(osHandle.Get(), buffer, count, &moved, nullptr), nullptr);
    return moved;
}

DWORD DataHandle::ReadAt(void* buffer, DWORD count, std::uint64_t offset, IoResult* out)
{
    const ScopedLock guard = Guard();
    IoResult result;
    if (IsOpen()) {
        OVERLAPPED position = AtOffset(offset);
        Check(ReadFile(osHandle.Get(), buffer, count, &result.count, &position), nullptr);
        result.error = lastError;
    }
    Answer(out, result);
    return result.count;
}

DWORD DataHandle::Write(const void* buffer, DWORD count)
{
    const ScopedLock guard = Guard();
    DWORD moved = 0;
    if (AcceptsWrite(count))
        Check(WriteFile(osHandle.Get(), buffer, count, &moved, nullptr), nullptr);
    return moved;
}

DWORD DataHandle::WriteAt(const void* buffer, DWORD count, std::uint64_t offset, IoResult* out)
{
    const ScopedLock guard = Guard();
    IoResult result;
    if (AcceptsWrite(count)) {
        OVERLAPPED position = AtOffset(offset);
        Check(WriteFile(osHandle.Get(), buffer, count, &result.count, &position), nullptr);
        result.error = lastError;
    }
    Answer(out, result);
    return result.count;
}

bool DataHandle::Flush(IoResult* out)
{
    const ScopedLock guard = Guard();
    if (!IsOpen())
        return Report(ERROR_INVALID_HANDLE, out);
    if (FlushFileBuffers(osHandle.Get()))
        return true;
    AnswerLastError(out);
    return false;
}

bool DataHandle::CopyFrom(const std::wstring& source, HandleType sourceType)
{
    const ScopedLock guard = Guard();
    if (sourceType != HandleType::File)
        return CopyThroughMemory(*CreateHandle(source, sourceType));

    const std::wstring destination = SystemName();
    const bool copied = CanReadWhole(source) && CopyFileW(source.c_str(), destination.c_str(), FALSE);
    RecordIfClosed();
    return copied;
}

bool DataHandle::CopyThroughMemory(WexoHandle& source)
{
    Close();

    // Opening the destination empties it, so the source is read first.
    if (!source.Open(OpenMode::Read))
        return false;
    const std::optional<std::uint64_t> size = SizeOfOpenFile(source.OsHandle());
    if (!size || *size > MAXDWORD)
        return false;
    const auto count = static_cast<DWORD>(*size);
    const HeapBlock<std::byte> content = TryAllocateBlock<std::byte>(count);
    if (count != 0 && (!content || source.Read(content.get(), count) != count))
        return false;
    source.Close();  // it may be a stream of the destination

    if (!Open(OpenMode::Overwrite))
        return false;
    const bool copied = count != 0 && Write(content.get(), count) == count && Flush();
    Close();
    return copied;
}

bool DataHandle::IsDeletePending() const
{
    const ScopedLock guard = Guard();
    return wexo::IsDeletePending(osHandle.Get());
}

// ---- FileHandle ----

std::int64_t FileHandle::GetModifiedTime(IoResult* out) const
{
    const auto info = MakeFileInfo(path);
    Answer(out, {info->LastError(), 0});
    return info->GetModifiedTime();
}

std::uint64_t FileHandle::GetSize(IoResult* out) const
{
    const auto info = MakeFileInfo(path);
    Answer(out, {info->LastError(), 0});
    return static_cast<std::uint64_t>(info->GetSize());
}

bool FileHandle::Open(OpenMode requested, const OpenOptions& options)
{
    const ScopedLock guard = Guard();
    Close();
    mode = requested;
    if (TryOpen(options))
        return true;
    return IsWritingMode(mode) && lastError == ERROR_ACCESS_DENIED && ClearReadOnly(path.c_str()) &&
           TryOpen({.noBuffering = options.noBuffering});
}

bool FileHandle::CopyFrom(const std::wstring& source, HandleType sourceType)
{
    return (sourceType == HandleType::File || sourceType == HandleType::Stream) &&
           DataHandle::CopyFrom(source, sourceType);
}

bool FileHandle::Delete(bool /*recursive*/, IoResult* out)
{
    const ScopedLock guard = Guard();
    return Check(DeleteFileEvenIfReadOnly(path.c_str()), out);
}

bool FileHandle::DeleteStreams()
{
    const ScopedLock guard = Guard();
    const auto info = MakeFileInfo(path);
    if (!info->EnumerateStreams()) {
        const DWORD error = GetLastError();
        return IsNotFoundError(error) || MeansNoStreamSupport(error);
    }

    // Not through a PathVector, which drops a leading backslash, and in full, since "f:s" is a file on drive F.
    std::wstring file = TrimRight(WithLongPrefix(path), L"\\");
    if (file.ends_with(L':'))
        file += L'\\';  // without it a drive's root is the device
    bool deletedAll = true;
    for (const StreamEntry& stream : info->Streams())
        deletedAll &= DeleteFileW((file + L':' + stream.name).c_str()) != FALSE;
    return deletedAll;
}

bool FileHandle::Create()
{
    const ScopedLock guard = Guard();
    CheckInvariant(!IsOpen(), kCreateWhileClosed);
    if (!Open(OpenMode::Overwrite))
        return false;
    Close();
    return true;
}

bool FileHandle::SetValidDataLength(std::uint64_t length, IoResult* out)
{
    const ScopedLock guard = Guard();
    if (!IsOpen())
        return Report(ERROR_INVALID_HANDLE, out);
    return SetSize(length, out) && Check(SetFileValidData(osHandle.Get(), static_cast<LONGLONG>(length)), out);
}

bool FileHandle::SetAttributes(DWORD attributes, IoResult* out)
{
    return Check(SetFileAttributesW(path.c_str(), attributes), out);
}

// ---- FolderHandle and SymlinkHandle ----

DWORD ContentlessHandle::MoveNothing(IoResult* out) noexcept
{
    Answer(out, {});
    return 0;
}

bool FolderHandle::Delete(bool recursive, IoResult* out)
{
    const ScopedLock guard = Guard();
    return Check(recursive ? DeleteTree(path) : RemoveDirectoryW(path.c_str()), out);
}

bool FolderHandle::Create()
{
    const ScopedLock guard = Guard();
    if (CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
        return true;
    RecordIfClosed();
    return false;
}

DWORD SymlinkHandle::Write(const void* buffer, DWORD /*count*/)
{
    const ScopedLock guard = Guard();
    target = buffer ? static_cast<const wchar_t*>(buffer) : L"";
    return static_cast<DWORD>(target.size());
}

// ---- StreamHandle ----

StreamHandle::StreamHandle(const PathVector& components)
    : DataHandle(components.Join(components.Separator())),
      streamName(components.empty() ? L"" : components.back()),
      basePath(components.Parent())
{
}

bool StreamHandle::SetSize(std::uint64_t size, IoResult* out)
{
    const ScopedLock guard = Guard();
    return IsWritingMode(mode) ? DataHandle::SetSize(size, out) : Report(ERROR_INVALID_HANDLE, out);
}

std::uint64_t StreamHandle::GetSize(IoResult* out) const
{
    const ScopedLock guard = Guard();
    const std::wstring name = SystemName();
    const UniqueFile stream = OpenFileRaw(name.c_str(), OpenMode::Read);
    const std::optional<std::uint64_t> size = stream ? SizeOfOpenFile(stream.Get()) : std::nullopt;
    if (!size)
        AnswerLastError(out);
    return size.value_or(0);
}

bool StreamHandle::Open(OpenMode requested, const OpenOptions& options)
{
    const ScopedLock guard = Guard();
    Close();
    mode = requested;
    return TryOpen({.noBuffering = options.noBuffering});
}

bool StreamHandle::Delete(bool /*recursive*/, IoResult* out)
{
    const ScopedLock guard = Guard();
    const std::wstring name = SystemName();
    return Check(DeleteFileW(name.c_str()), out);
}

}  // namespace wexo
