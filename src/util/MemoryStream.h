// Lets minizip read an archive in place.
#pragma once

#include <cstdint>

#include <unzip.h>

#include "fs/util/UniqueResource.h"

namespace wexo {

using UniqueArchive = UniqueResource<unzFile, unzClose>;

struct MemoryStream {
    const std::uint8_t* base = nullptr;
    std::uint64_t size = 0;
    std::uint64_t position = 0;  // a damaged archive can send it anywhere; outside the bytes, reads give nothing
};

// Null when the bytes are no archive. The stream must outlive the result.
[[nodiscard]] UniqueArchive OpenZipInMemory(MemoryStream& stream) noexcept;

}  // namespace wexo
