// Whole files between disk and memory.
#pragma once

#include <cstdint>
#include <string>

#include "util/string/HeapBlock.h"

namespace wexo {

// The file's bytes and a zero byte, which `size` does not count. Null and size 0 on any failure, 4 GiB included.
[[nodiscard]] HeapBlock<char> ReadWholeFile(const std::wstring& path, std::uint64_t& size);

// True when the data is in place. An existing file gives way only to a complete new version, prepared as
// path.<number>.new. An old version that cannot safely be put back stays beside the file as path.<number>.tmp.
// Of two writers at once one may answer false; one that has to overwrite in place holds path.wexolock meanwhile.
bool WriteFileSafely(const std::wstring& path, const void* data, std::uint64_t length);

}  // namespace wexo
