#include "util/ZipResourceReader.h"

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

#include "core/TraceNoop.h"

namespace wexo {
namespace {

constexpr int kIgnoreCase = 2;
constexpr uLong kStored = 0;

// Deflate cannot do better, so a size beyond this is a lie that no memory should be set aside for.
constexpr std::uint64_t kBestCompressionRatio = 1032;

// Traces a result that is not UNZ_OK.
bool Failed(int result, const wchar_t* format, const wchar_t* name)
{
    if (result != UNZ_OK)
        TraceNoop(TraceCategory::Zip, format, name, result);
    return result != UNZ_OK;
}

}  // namespace

void ZipResourceReader::Open(std::shared_ptr<DataContainer> container)
{
    archive.Reset();
    entryNames.clear();
    resource = std::move(container);
    status = static_cast<ZipStatus>(resource->GetStatus());
    if (status != ZipStatus::Ok)
        return;

    stream = {.base = resource->GetData(), .size = resource->GetSize()};
    archive = OpenZipInMemory(stream);
    if (archive)
        ListEntries();
    else
        status = ZipStatus::NotAnArchive;
}

void ZipResourceReader::ListEntries()
{
    constexpr uLong kLongestName = 260;

    unzGoToFirstFile(archive.Get());
    do {
        std::array<char, kLongestName + 1> name{};  // the library does not terminate a name that it cuts
        if (unzGetCurrentFileInfo64(archive.Get(), nullptr, name.data(), kLongestName, nullptr, 0, nullptr, 0) ==
            UNZ_OK)
            entryNames.push_back(FromUtf8(name.data()));
    } while (unzGoToNextFile(archive.Get()) == UNZ_OK);
}

bool ZipResourceReader::ReadEntry(const std::wstring& name, ByteVector& out)
{
    const ScopedLock guard(lock);
    status = Extract(name.c_str() + (name.starts_with(L'/') ? 1 : 0), out);
    if (status == ZipStatus::EntryDamaged)
        out.clear();
    return status == ZipStatus::Ok;
}

ZipStatus ZipResourceReader::Extract(const wchar_t* name, ByteVector& out)
{
    const unzFile zip = archive.Get();
    unz_file_info64 info{};
    if (Failed(unzLocateFile(zip, ToUtf8(name).c_str(), kIgnoreCase), L"ZIP: Can't locate [%s] in zip, error %d.",
               name))
        return ZipStatus::EntryNotFound;
    if (Failed(unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0),
               L"ZIP: Can't get info from zip for [%s], error %d.", name))
        return ZipStatus::EntryNotOpened;
    // The library also opens a bzip2 entry, and then hands out its packed bytes unchecked.
    const bool canUnpack = info.compression_method == kStored || info.compression_method == Z_DEFLATED;
    if (Failed(canUnpack ? unzOpenCurrentFile(zip) : UNZ_BADZIPFILE, L"ZIP: Can't open [%s] from zip, error %d.", name))
        return ZipStatus::EntryNotOpened;

    // An entry that an exception leaves open is closed by the next one, or with the archive.
    int got = UNZ_BADZIPFILE;
    if (info.uncompressed_size <= std::min<std::uint64_t>(stream.size * kBestCompressionRatio, INT_MAX)) {
        out.resize(static_cast<std::size_t>(info.uncompressed_size));
        got = unzReadCurrentFile(zip, out.data(), static_cast<unsigned>(out.size()));
    }
    // Closing is what verifies the checksum.
    const bool corrupt = Failed(unzCloseCurrentFile(zip), L"ZIP: Can't close [%s] in zip, error %d.", name);
    if (got < 0)
        TraceNoop(TraceCategory::Zip, L"ZIP: Read [%s] from zip is empty.", name);
    return corrupt || std::cmp_not_equal(got, info.uncompressed_size) ? ZipStatus::EntryDamaged : ZipStatus::Ok;
}

}  // namespace wexo
