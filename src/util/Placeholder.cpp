#include "util/Placeholder.h"

#include <algorithm>
#include <cwchar>

#include "fs/util/PathVector.h"
#include "util/Metadata.h"

#include <shlwapi.h>

namespace wexo {
namespace {

constexpr wchar_t kSecondStatusStream[] = L"com.marlowfeed.wexo";
constexpr wchar_t kPercentStream[] = L"MFWDOWN";
constexpr std::int32_t kFolderType = 2;

// Null when the stream does not open.
std::shared_ptr<WexoHandle> OpenStream(const std::wstring& path, const wchar_t* name)
{
    std::shared_ptr<WexoHandle> stream = CreateHandle(path + L'\\' + name, HandleType::Stream);
    return stream->Open(OpenMode::Read) ? stream : nullptr;
}

PlaceholderStatus StatusOf(const BencValue& document)
{
    PlaceholderStatus status;
    if (BencFind(document, kStatusKey))
        status.percent = ClampPercent(static_cast<std::int32_t>(BencGetStatus(document)));
    status.folder = BencGetInt32(document, "mfw_type") == kFolderType;
    return status;
}

}  // namespace

bool IsPlaceholderName(const wchar_t* path) noexcept
{
    // PathFindExtensionW is not meant for 260 characters or more, which a name alone never has.
    return _wcsicmp(PathFindExtensionW(FileNamePart(path)), kPlaceholderExtension.data()) == 0;
}

PlaceholderStatus GetPlaceholderStatus(const std::wstring& path)
{
    // The first stream that opens is the only one that counts, whatever it turns out to hold.
    for (const wchar_t* name : {kMetadataStream, kSecondStatusStream}) {
        if (const auto stream = OpenStream(path, name))
            return StatusOf(ReadMetadata(*stream));
    }

    std::uint64_t number = 0;
    if (const auto stream = OpenStream(path, kPercentStream);
        stream && stream->Read(&number, sizeof number) == sizeof number)
        return {.percent = ClampPercent(static_cast<std::int32_t>(number))};
    return {};
}

std::int32_t ClampPercent(std::int32_t value) noexcept
{
    if (value == kNoPercent)
        return kNoPercent;
    return std::min(static_cast<std::int32_t>(static_cast<std::uint32_t>(value) / 5 * 5), 100);
}

}  // namespace wexo
