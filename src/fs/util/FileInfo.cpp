#include "fs/util/FileInfo.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <span>

#include "core/Clock.h"
#include "core/TraceNoop.h"
#include "fs/util/FileSystem.h"
#include "fs/util/NtQuery.h"
#include "fs/util/PathVector.h"
#include "util/string/Format.h"

namespace wexo {
namespace {

constexpr InvariantCheck kStreamBufferGrows{"core/StdAfx", 493};
constexpr auto kStatusBufferOverflow = static_cast<NTSTATUS>(0x80000005);
const std::wstring kReservedText;

// The name under which a drive's or a share's root is opened; empty for any other path.
std::wstring NameOfRoot(const std::wstring& path)
{
    std::wstring backslashed = path;
    std::ranges::replace(backslashed, L'/', L'\\');
    const PathVector components(backslashed);
    if (components.IsUnc())
        return components.size() == PathVector::kNetworkRootSize ? path : L"";
    const std::wstring root = components.size() == 1 ? components.Root() : L"";
    return root.ends_with(L':') ? root + L'\\' : L"";
}

bool SameFileName(const wchar_t* left, const wchar_t* right)
{
    return std::wcscmp(FileNamePart(left), FileNamePart(right)) == 0;
}

// The named streams in a chain of FILE_STREAM_INFO records, whose names have the form ":name:$DATA".
std::vector<StreamEntry> ParseStreams(std::span<const std::byte> chain)
{
    constexpr std::wstring_view kDataSuffix = L":$DATA";
    constexpr std::size_t kNameOffset = offsetof(FILE_STREAM_INFO, StreamName);

    std::vector<StreamEntry> streams;
    while (chain.size() >= kNameOffset) {
        const auto& record = *reinterpret_cast<const FILE_STREAM_INFO*>(chain.data());
        if (record.StreamNameLength > chain.size() - kNameOffset)
            break;
        const std::wstring_view name(reinterpret_cast<const wchar_t*>(chain.data() + kNameOffset),
                                     record.StreamNameLength / sizeof(wchar_t));
        const std::size_t decoration = 1 + kDataSuffix.size();
        if (name.size() > decoration && name.find(kDataSuffix) != name.npos && record.StreamSize.QuadPart != 0)
            streams.push_back({std::wstring(name.substr(1, name.size() - decoration)), record.StreamSize.QuadPart});

        if (record.NextEntryOffset == 0 || record.NextEntryOffset > chain.size())
            break;
        chain = chain.subspan(record.NextEntryOffset);
    }
    return streams;
}

}  // namespace

std::wstring WexoFileInfo::FileID::ToString() const
{
    return FormatW(L"%Lu:%Lu", indexHigh, indexLow);
}

std::int64_t FileInfoImpl::GetSize() const
{
    return static_cast<std::int64_t>(std::uint64_t{information.nFileSizeHigh} << 32 | information.nFileSizeLow);
}

std::uint32_t FileInfoImpl::GetModifiedTime() const
{
    return static_cast<std::uint32_t>(FileTimeToUnixSeconds(information.ftLastWriteTime));
}

std::uint32_t FileInfoImpl::GetCreationTime() const
{
    return static_cast<std::uint32_t>(FileTimeToUnixSeconds(information.ftCreationTime));
}

std::uint32_t FileInfoImpl::GetAccessTime() const
{
    return static_cast<std::uint32_t>(FileTimeToUnixSeconds(information.ftLastAccessTime));
}

std::int64_t FileInfoImpl::GetVolumeSerial() const
{
    return path.empty() || lastError != ERROR_SUCCESS ? -1 : std::int64_t{information.dwVolumeSerialNumber};
}

const std::wstring& FileInfoImpl::GetReservedText() const
{
    return kReservedText;
}

bool FileInfoImpl::Exists() const
{
    return !IsNotFoundError(lastError);
}

bool FileInfoImpl::Query(unsigned flags)
{
    // A root has no directory entry, and no name to compare.
    if (const std::wstring root = NameOfRoot(path); !root.empty())
        return QueryOpenFile(root, (flags & QueryExactName) ? (flags & ~QueryExactName) | QueryDiskPath : flags);

    if (!(flags & (QuerySecurity | QueryByHandle | QueryDiskPath))) {
        WIN32_FIND_DATAW entry{};
        if (UniqueFind(FindFirstFileExW(path.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0)))
            return TakeDirectoryEntry(entry, flags);

        // A file may well be open to us in a folder that we may not list.
        const DWORD error = GetLastError();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_INVALID_NAME && error != ERROR_BAD_PATHNAME)
            return Fail(error);
    }
    return QueryOpenFile(path, flags);
}

bool FileInfoImpl::TakeDirectoryEntry(const WIN32_FIND_DATAW& entry, unsigned flags)
{
    information = {};
    information.dwFileAttributes = entry.dwFileAttributes;
    information.ftCreationTime = entry.ftCreationTime;
    information.ftLastAccessTime = entry.ftLastAccessTime;
    information.ftLastWriteTime = entry.ftLastWriteTime;
    information.nFileSizeHigh = entry.nFileSizeHigh;
    information.nFileSizeLow = entry.nFileSizeLow;

    if (!(flags & QueryExactName))
        return true;
    if (SameFileName(entry.cFileName, path.c_str())) {
        diskPath = path;
        return true;
    }
    diskPath = JoinPath(PathVector(path, L'\\').Parent(), entry.cFileName);
    return Fail(ERROR_FILE_NOT_FOUND);
}

bool FileInfoImpl::QueryOpenFile(const std::wstring& name, unsigned flags)
{
    const UniqueFile file(CreateFileW(name.c_str(), (flags & QuerySecurity) ? READ_CONTROL : 0, kShareAll, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                      nullptr));
    if (!file)
        return Fail(GetLastError());

    const auto failWithTrace = [this](const wchar_t* format) {
        const DWORD error = GetLastError();
        TraceNoop(TraceCategory::FileInfo, format, path.c_str(), error);
        return Fail(error);
    };
    if (!GetFileInformationByHandle(file.Get(), &information))
        return failWithTrace(L"FILE_INFO[%s]: GetFileInformationByHandle failed, error - %u");

    if (flags & (QueryExactName | QueryDiskPath)) {
        diskPath = GetPathOnDiskByHandle(file.Get());
        if (diskPath.empty())
            return failWithTrace(L"FILE_INFO[%s]: GetPathOnDiskByHandle failed, error - %u");
        if ((flags & QueryExactName) && !SameFileName(diskPath.c_str(), path.c_str()))
            return Fail(ERROR_FILE_NOT_FOUND);
    }

    if (flags & QuerySecurity) {
        SecurityStrings texts;
        const DWORD error =
            ReadSecurityStrings(file.Get(), texts, IsFile() ? InheritFlags::Clear : InheritFlags::Keep,
                                (flags & QueryKeepInherited) ? InheritedAces::Keep : InheritedAces::Drop);
        if (error != ERROR_SUCCESS)
            return Fail(error);
        security = std::move(texts);
    }
    return true;
}

bool FileInfoImpl::EnumerateStreams()
{
    constexpr ULONG kGrowth = 1024;

    streams.clear();
    const UniqueFile file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file)
        return false;

    NTSTATUS status = kStatusBufferOverflow;
    for (ULONG size = kGrowth; status == kStatusBufferOverflow; size += kGrowth) {
        const HeapBlock<std::byte> buffer = TryAllocateBlock<std::byte>(size);
        CheckInvariant(buffer != nullptr, kStreamBufferGrows);
        std::memset(buffer.get(), 0, size);
        status = QueryFileInformation(file.Get(), FileStreamInformation, buffer.get(), size);
        if (status == 0) {
            streams = ParseStreams({buffer.get(), size});
            return true;
        }
    }
    SetLastError(RtlNtStatusToDosError(status));
    return Fail(GetLastError());
}

bool FileInfoImpl::Fail(DWORD error) noexcept
{
    lastError = error;
    return false;
}

std::shared_ptr<FileInfoImplBase> MakeFileInfo(std::wstring path)
{
    auto info = std::make_shared<FileInfoImpl>(std::move(path));
    info->Query(QueryExactName);
    return info;
}

std::wstring GetPathOnDiskByHandle(HANDLE file)
{
    std::wstring path;
    // Answers the length of the path, or the size that it needs.
    const auto ask = [&](DWORD size) {
        path.resize(size);
        return GetFinalPathNameByHandleW(file, path.data(), size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    };

    DWORD length = ask(MAX_PATH);
    if (length > MAX_PATH)
        length = ask(length);
    if (length >= path.size()) {  // renamed between the two calls
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return {};
    }
    path.resize(length);
    return length > 1 ? TrimRight(path, L"\\") : path;
}

}  // namespace wexo
