#include "contextmenu/PlaceholderIcon.h"

#include <map>
#include <optional>

#include "core/Log.h"
#include "util/Placeholder.h"
#include "util/Share.h"
#include "util/string/Format.h"

#include <shlwapi.h>

namespace wexo {
namespace {

constexpr float kLightening = 0.75F;
constexpr wchar_t kFolderExtension[] = L".mfw2fldr";  // gives folders a cache key that no file type has

struct BitmapCache {
    BitmapCache() noexcept : bitmaps() {}

    // The map is never destroyed. Once the last ShellFileIcon is gone it is empty and holds no memory; if it is not,
    // the process is ending, and GDI+ may have lost its threads and its locks with them.
    ~BitmapCache() {}  // NOLINT(modernize-use-equals-default): the union would make that a deleted destructor

    CriticalSection lock;
    union {
        std::map<std::wstring, UniquePicture> bitmaps;
    };
} IconCache;

// The caller holds the cache's lock, for this and for as long as it uses the result.
GpBitmap* FindCachedBitmap(const std::wstring& key)
{
    const auto entry = IconCache.bitmaps.find(key);
    return entry == IconCache.bitmaps.end() ? nullptr : entry->second.Get();
}

// The same, with the bitmap made on first need. A failure is not remembered.
template <class Make>
GpBitmap* CachedBitmap(const std::wstring& key, Make make)
{
    if (GpBitmap* cached = FindCachedBitmap(key))
        return cached;
    UniquePicture made = make();
    return made ? IconCache.bitmaps.try_emplace(key, std::move(made)).first->second.Get() : nullptr;
}

wchar_t KeySuffix(IconVariant variant)
{
    return variant == IconVariant::Large ? L'L' : L'S';
}

// In a selective share a placeholder without a percentage is at rest and has no ring. Anywhere else it is due.
std::optional<std::int32_t> RingPercent(const PlaceholderStatus& status, const std::wstring& basePath)
{
    if (status.percent != kNoPercent)
        return status.percent;
    if (PropertiesOfShare(FindShareRoot(basePath)).selective)
        return std::nullopt;
    return 0;
}

}  // namespace

UniqueIcon ComposePlaceholderIcon(const std::wstring& path, IconVariant variant)
{
    // The disk is read before the lock is taken, so that a slow share does not hold up the icons of the others.
    const PlaceholderStatus status = GetPlaceholderStatus(path);
    std::wstring basePath(path.c_str(), static_cast<const wchar_t*>(PathFindExtensionW(path.c_str())));
    if (status.folder)
        basePath += kFolderExtension;
    const std::optional<std::int32_t> percent = RingPercent(status, basePath);

    const ScopedLock guard(IconCache.lock);
    GpBitmap* base = CachedBitmap(BaseIconCacheKey(basePath, variant), [&] {
        UniquePicture icon = LoadBaseIcon(basePath, variant, status.folder ? ItemKind::Folder : ItemKind::File);
        return LightenBitmap(icon.Get(), kLightening) ? std::move(icon) : UniquePicture();
    });
    if (!base || !percent)
        return BitmapToIcon(base);

    GpBitmap* ring = CachedBitmap(RingCacheKey(*percent, variant), [&] {
        UniquePicture layer = MakeTransparentBitmap(SizeOf(base));
        return DrawProgressRing(layer.Get(), *percent) ? std::move(layer) : UniquePicture();
    });
    const UniquePicture copy = CloneBitmap(base);
    return DrawStretched(copy.Get(), ring) ? BitmapToIcon(copy.Get()) : UniqueIcon();
}

void ClearIconCache() noexcept
{
    const ScopedLock guard(IconCache.lock);
    IconCache.bitmaps.clear();
}

std::wstring BaseIconCacheKey(std::wstring_view basePath, IconVariant variant)
{
    const std::size_t dot = basePath.rfind(L'.');
    return std::wstring(dot == basePath.npos ? L"." : basePath.substr(dot)) + KeySuffix(variant);
}

std::wstring RingCacheKey(std::int32_t percent, IconVariant variant)
{
    return FormatW(L"%d%c", percent, KeySuffix(variant));
}

bool DrawProgressRing(GpBitmap* bitmap, std::int32_t percent) noexcept
{
    constexpr Gdiplus::ARGB kBackdropColour = 0x96FFFFFF;
    constexpr Gdiplus::ARGB kCircleColour = 0xFFB3B3B3;
    constexpr Gdiplus::ARGB kProgressColour = 0xFF00C3FF;
    constexpr float kStartAngle = -92;  // just before the top

    if (!bitmap || percent < 0)
        return bitmap != nullptr;
    LogMessage(L"Drawing circle with %d status", percent);

    const auto [width, height] = SizeOf(bitmap);
    const auto part = [](float share, int of) { return static_cast<int>(share * static_cast<float>(of)); };
    const int discOffset = part(0.14F, width);
    const int discSize = part(0.7F, height);
    const int offset = part(0.21F, width);
    const int size = part(0.56F, height);
    const auto stroke = static_cast<float>(part(0.0625F, height));

    const UniqueGraphics graphics = GraphicsOn(bitmap);
    UniqueBrush backdrop;
    UniquePen circle;
    UniquePen progress;
    gdip::GdipCreateSolidFill(kBackdropColour, backdrop.Put());
    gdip::GdipCreatePen1(kCircleColour, stroke, Gdiplus::UnitWorld, circle.Put());
    gdip::GdipCreatePen1(kProgressColour, 1.5F * stroke, Gdiplus::UnitWorld, progress.Put());
    if (!graphics || !backdrop || !circle || !progress)
        return false;

    gdip::GdipFillEllipseI(graphics.Get(), backdrop.Get(), discOffset, discOffset, discSize, discSize);
    gdip::GdipDrawEllipseI(graphics.Get(), circle.Get(), offset, offset, size, size);
    gdip::GdipDrawArcI(graphics.Get(), progress.Get(), offset, offset, size, size, kStartAngle,
                       static_cast<float>(percent) / 100 * 360);
    return true;
}

}  // namespace wexo
