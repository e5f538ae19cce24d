// Zip archives in memory, for the tests that link the reader directly.
#pragma once

#include <optional>

#include <zlib.h>

#include "util/ZipResourceReader.h"

namespace support {

struct ZipEntry {
    std::string name;
    std::string content{};
    // What the archive claims, where that is not the truth.
    std::optional<std::uint32_t> checksum{};
    std::optional<std::uint32_t> size{};
    // With any other method the content goes in as it is.
    std::uint16_t method = Z_DEFLATED;
};

// Writes each entry twice: as a local header with its data in archive, and as a record in
// directory, which goes behind all the data. The end record then gives the directory's size and
// its offset, which is the final length of archive.
inline std::string BuildZip(const std::vector<ZipEntry>& entries)
{
    const auto number = [](std::size_t value, std::size_t bytes) {
        // Copies the low bytes as they lie in memory, which is zip's byte order because Windows is
        // little-endian: number(20, 4) gives 14 00 00 00. The count must not exceed
        // sizeof(std::size_t).
        return std::string(reinterpret_cast<const char*>(&value), bytes);
    };

    std::string archive;
    std::string directory;
    for (const auto& [name, content, checksum, size, method] : entries) {
        const auto* bytes = reinterpret_cast<const Bytef*>(content.data());
        const auto length = static_cast<uInt>(content.size());
        uLongf packedSize = compressBound(length);
        std::string packed(packedSize, '\0');
        compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, bytes, length);
        // zlib puts two bytes before the raw deflate data and a four-byte Adler-32 behind it, so
        // six bytes go.
        packed = method == Z_DEFLATED ? packed.substr(2, packedSize - 6)
                                      : content;  // without zlib's own header and checksum

        // Some of these four-byte numbers fill two neighbouring two-byte fields: 20 is the version
        // needed plus flags of zero, and the name's length is followed by an extra field length of
        // zero.
        const std::string common = number(20, 4) + number(method, 2) + number(0, 4) +
                                   number(checksum.value_or(crc32(0, bytes, length)), 4) + number(packed.size(), 4) +
                                   number(size.value_or(length), 4) + number(name.size(), 4);
        // Has to run before archive grows, because archive.size() is at this point the offset of
        // the entry's local header.
        directory += "PK\1\2" + number(20, 2) + common + std::string(10, '\0') + number(archive.size(), 4) + name;
        archive += "PK\3\4" + common + name + packed;
    }
    return archive + directory + "PK\5\6" + number(0, 4) + number(entries.size(), 2) + number(entries.size(), 2) +
           number(directory.size(), 4) + number(archive.size(), 4) + number(0, 2);
}

class MemoryContainer final : public wexo::DataContainer {
public:
    // Copies the archive, so the view passed in may be a temporary that is gone once the reader
    // starts on the entries.
    explicit MemoryContainer(std::string_view content) : bytes(content.begin(), content.end()) {}

    const std::uint8_t* GetData() const override { return bytes.data(); }
    std::uint64_t GetSize() const override { return bytes.size(); }
    wexo::DataStatus GetStatus() const override { return wexo::DataStatus::Loaded; }
    bool Release() override { return false; }

private:
    std::vector<std::uint8_t> bytes;
};

struct OpenedZip : wexo::ZipResourceReader {
    explicit OpenedZip(std::string_view archive) { Open(std::make_shared<MemoryContainer>(archive)); }
};

}  // namespace support
