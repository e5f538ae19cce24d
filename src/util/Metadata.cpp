#include "util/Metadata.h"

#include "fs/util/ByteVector.h"
#include "util/BencParser.h"

namespace wexo {

BencValue ReadMetadata(WexoHandle& source)
{
    // Real documents have about a hundred bytes, but any downloaded folder can carry one of any size, and it is
    // parsed anew for every file that the shell shows.
    constexpr std::size_t kLargestDocument = std::size_t{8} * 1024;

    // Asks the open file. GetSize would look the path up again, which costs as much as all the rest.
    const std::uint64_t size = SizeOfOpenFile(source.OsHandle()).value_or(0);
    if (size == 0 || size > kLargestDocument)
        return {};
    const auto count = static_cast<DWORD>(size);
    ByteVector bytes(count);
    if (source.Read(bytes.data(), count) != count)
        return {};

    BencParser parser(bytes.AsChars().begin(), bytes.AsChars().end());
    BencValue root;
    return BencParse(root, parser) ? std::move(root) : BencValue();
}

}  // namespace wexo
