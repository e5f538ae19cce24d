// The small bencoded documents that the application leaves on disk.
#pragma once

#include "fs/util/Handle.h"
#include "util/BencValue.h"

namespace wexo {

// The stream that holds a share's properties on its ID file, and a placeholder's status on the placeholder.
inline constexpr wchar_t kMetadataStream[] = L"com.plendor.Wexo";

// Parses the whole content of an open handle. None when it is empty, short, malformed or larger than 8 KiB.
[[nodiscard]] BencValue ReadMetadata(WexoHandle& source);

}  // namespace wexo
