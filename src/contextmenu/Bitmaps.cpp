#include "contextmenu/Bitmaps.h"

#include <algorithm>
#include <span>
#include <vector>

namespace wexo {
namespace {

// As it lies in memory, in GDI and GDI+ alike.
struct Pixel {
    BYTE blue;
    BYTE green;
    BYTE red;
    BYTE alpha;
};

constexpr BYTE kOpaque = 255;

// A bitmap's pixels as ARGB, for as long as this lives.
class LockedPixels {
public:
    LockedPixels(GpBitmap* bitmap, UINT access) noexcept : bitmap(bitmap)
    {
        const auto [width, height] = SizeOf(bitmap);
        const Gdiplus::GpRect whole(0, 0, width, height);
        locked = bitmap && gdip::GdipBitmapLockBits(bitmap, &whole, access, PixelFormat32bppARGB, &data) == Gdiplus::Ok;
    }

    ~LockedPixels()
    {
        if (locked)
            gdip::GdipBitmapUnlockBits(bitmap, &data);
    }

    LockedPixels(const LockedPixels&) = delete;
    LockedPixels& operator=(const LockedPixels&) = delete;

    explicit operator bool() const noexcept { return locked; }
    [[nodiscard]] int Height() const noexcept { return static_cast<int>(data.Height); }

    [[nodiscard]] std::span<Pixel> Row(int y) const noexcept
    {
        return {reinterpret_cast<Pixel*>(static_cast<BYTE*>(data.Scan0) + std::ptrdiff_t{y} * data.Stride), data.Width};
    }

private:
    GpBitmap* bitmap;
    Gdiplus::BitmapData data{};
    bool locked = false;
};

std::size_t PixelCount(int width, int height)
{
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// The pixels of a GDI bitmap of any depth, top row first; empty on failure.
std::vector<Pixel> ReadPixels(HBITMAP bitmap, PictureSize size)
{
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = size.width;
    format.bmiHeader.biHeight = -size.height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;

    std::vector<Pixel> pixels(PixelCount(size.width, size.height));
    const UniqueMemoryDc context(CreateCompatibleDC(nullptr));
    if (!GetDIBits(context.Get(), bitmap, 0, static_cast<UINT>(size.height), pixels.data(), &format, DIB_RGB_COLORS))
        return {};
    return pixels;
}

// An icon's pixels with their transparency; empty on failure.
std::vector<Pixel> ReadIconPixels(HBITMAP colour, HBITMAP mask, const BITMAP& shape)
{
    const PictureSize size{shape.bmWidth, shape.bmHeight};
    std::vector<Pixel> pixels = ReadPixels(colour, size);
    if (shape.bmBitsPixel == 32 && std::ranges::any_of(pixels, &Pixel::alpha))
        return pixels;

    // The mask is white where the background shows.
    const std::vector<Pixel> background = ReadPixels(mask, size);
    if (background.size() != pixels.size())
        return {};
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i].alpha = background[i].blue ? 0 : kOpaque;
    return pixels;
}

// A white, bottom-up ARGB bitmap and its pixels.
UniqueBitmap MakeColourBitmap(PictureSize size, std::span<Pixel>& pixels)
{
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = size.width;
    header.bV5Height = size.height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;

    void* bits = nullptr;
    UniqueBitmap bitmap(
        CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0));
    if (bitmap) {
        pixels = {static_cast<Pixel*>(bits), PixelCount(size.width, size.height)};
        std::ranges::fill(pixels, Pixel{255, 255, 255, kOpaque});
    }
    return bitmap;
}

// A mask that hides nothing, and so leaves transparency to the alpha channel.
UniqueBitmap MakeEmptyMask(PictureSize size)
{
    const std::vector<WORD> bits(PixelCount((size.width + 15) / 16, size.height));
    return UniqueBitmap(CreateBitmap(size.width, size.height, 1, 1, bits.data()));
}

bool IsArgb(GpBitmap* bitmap)
{
    Gdiplus::PixelFormat format = 0;
    gdip::GdipGetImagePixelFormat(bitmap, &format);
    return format == PixelFormat32bppARGB;
}

}  // namespace

PictureSize SizeOf(GpBitmap* bitmap) noexcept
{
    UINT width = 0;
    UINT height = 0;
    gdip::GdipGetImageWidth(bitmap, &width);
    gdip::GdipGetImageHeight(bitmap, &height);
    return {static_cast<int>(width), static_cast<int>(height)};
}

UniquePicture MakeTransparentBitmap(PictureSize size) noexcept
{
    UniquePicture bitmap;
    gdip::GdipCreateBitmapFromScan0(size.width, size.height, 0, PixelFormat32bppARGB, nullptr, bitmap.Put());
    return bitmap;
}

UniquePicture CloneBitmap(GpBitmap* bitmap) noexcept
{
    const auto [width, height] = SizeOf(bitmap);
    UniquePicture clone;
    gdip::GdipCloneBitmapAreaI(0, 0, width, height, PixelFormat32bppARGB, bitmap, clone.Put());
    return clone;
}

UniqueGraphics GraphicsOn(GpBitmap* bitmap) noexcept
{
    UniqueGraphics graphics;
    gdip::GdipGetImageGraphicsContext(bitmap, graphics.Put());
    return graphics;
}

bool DrawStretched(GpBitmap* target, GpBitmap* source) noexcept
{
    const auto [width, height] = SizeOf(target);
    return gdip::GdipDrawImageRectI(GraphicsOn(target).Get(), source, 0, 0, width, height) == Gdiplus::Ok;
}

bool LightenBitmap(GpBitmap* bitmap, float amount) noexcept
{
    const LockedPixels pixels(bitmap, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite);
    if (!pixels)
        return false;

    const auto lighten = [share = std::clamp(amount, 0.0F, 1.0F)](BYTE channel) {
        return static_cast<BYTE>(static_cast<float>(channel) * (1 - share) + 255 * share);
    };
    for (int y = 0; y < pixels.Height(); ++y) {
        for (Pixel& pixel : pixels.Row(y))
            pixel = {lighten(pixel.blue), lighten(pixel.green), lighten(pixel.red), pixel.alpha};
    }
    return true;
}

UniquePicture IconToBitmap(HICON icon)
{
    ICONINFO parts{};
    if (!icon || !GetIconInfo(icon, &parts))
        return {};
    const UniqueBitmap colour(parts.hbmColor);
    const UniqueBitmap mask(parts.hbmMask);
    BITMAP shape{};
    if (!colour || !GetObjectW(colour.Get(), sizeof shape, &shape))
        return {};

    const std::vector<Pixel> source = ReadIconPixels(colour.Get(), mask.Get(), shape);
    UniquePicture bitmap = MakeTransparentBitmap({shape.bmWidth, shape.bmHeight});
    const LockedPixels target(bitmap.Get(), Gdiplus::ImageLockModeWrite);
    if (source.empty() || !target)
        return {};
    for (int y = 0; y < shape.bmHeight; ++y)
        std::copy_n(&source[PixelCount(shape.bmWidth, y)], shape.bmWidth, target.Row(y).begin());
    return bitmap;
}

UniqueIcon BitmapToIcon(GpBitmap* bitmap)
{
    if (!bitmap)
        return {};
    const PictureSize size = SizeOf(bitmap);
    std::span<Pixel> target;
    const UniqueBitmap colour = MakeColourBitmap(size, target);
    const UniqueBitmap mask = MakeEmptyMask(size);
    if (!colour || !mask)
        return {};

    if (IsArgb(bitmap)) {
        const LockedPixels source(bitmap, Gdiplus::ImageLockModeRead);
        if (!source)
            return {};
        for (int y = 0; y < size.height; ++y)
            std::ranges::copy(source.Row(size.height - 1 - y), &target[PixelCount(size.width, y)]);
    }

    ICONINFO parts{.fIcon = TRUE, .xHotspot = 0, .yHotspot = 0, .hbmMask = mask.Get(), .hbmColor = colour.Get()};
    return UniqueIcon(CreateIconIndirect(&parts));
}

}  // namespace wexo
