// The icon of a placeholder: its file type's icon, lightened, under a ring that shows the download's progress.
// Lightened icons and rings are kept in a process-wide cache. GDI+ must be running.
#pragma once

#include <string>
#include <string_view>

#include "contextmenu/BaseIcon.h"

namespace wexo {

// `path` has the placeholder extension. Null when the system gives no icon to start from, or drawing fails.
[[nodiscard]] UniqueIcon ComposePlaceholderIcon(const std::wstring& path, IconVariant variant);

// To be called before GDI+ stops.
void ClearIconCache() noexcept;

// From the last dot anywhere in the path: ".docxL". Letter case counts.
[[nodiscard]] std::wstring BaseIconCacheKey(std::wstring_view basePath, IconVariant variant);

// "45S"
[[nodiscard]] std::wstring RingCacheKey(std::int32_t percent, IconVariant variant);

// Draws nothing for a negative percentage. False when there was something to draw and no means to do it.
[[nodiscard]] bool DrawProgressRing(GpBitmap* bitmap, std::int32_t percent) noexcept;

}  // namespace wexo
