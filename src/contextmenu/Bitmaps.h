// 32-bit ARGB pictures in GDI+, and their way from and to icons. GDI+ must be running.
// A function that makes something answers null on failure, and when it is given null.
#pragma once

#include "fs/util/UniqueResource.h"

#include <objidl.h>

#include <gdiplus.h>

namespace wexo {

// The flat functions: they report every failure, where the C++ wrappers can construct in memory that they did not get.
namespace gdip = Gdiplus::DllExports;
using Gdiplus::GpBitmap;

using UniquePicture = UniqueResource<GpBitmap*, gdip::GdipDisposeImage>;
using UniqueGraphics = UniqueResource<Gdiplus::GpGraphics*, gdip::GdipDeleteGraphics>;
using UniquePen = UniqueResource<Gdiplus::GpPen*, gdip::GdipDeletePen>;
using UniqueBrush = UniqueResource<Gdiplus::GpSolidFill*, gdip::GdipDeleteBrush>;

struct PictureSize {
    int width = 0;
    int height = 0;
};

[[nodiscard]] PictureSize SizeOf(GpBitmap* bitmap) noexcept;

[[nodiscard]] UniquePicture MakeTransparentBitmap(PictureSize size) noexcept;
[[nodiscard]] UniquePicture CloneBitmap(GpBitmap* bitmap) noexcept;
[[nodiscard]] UniqueGraphics GraphicsOn(GpBitmap* bitmap) noexcept;

// Draws `source` over the whole of `target`.
[[nodiscard]] bool DrawStretched(GpBitmap* target, GpBitmap* source) noexcept;

// Blends every colour toward white by `amount`, from 0 to 1. Transparency stays as it is.
[[nodiscard]] bool LightenBitmap(GpBitmap* bitmap, float amount) noexcept;

// Keeps the icon's alpha channel; an icon without one takes its transparency from its mask. Null for a monochrome icon.
[[nodiscard]] UniquePicture IconToBitmap(HICON icon);

// A bitmap that is not 32-bit ARGB gives a white icon.
[[nodiscard]] UniqueIcon BitmapToIcon(GpBitmap* bitmap);

}  // namespace wexo
