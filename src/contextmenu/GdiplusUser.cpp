#include "contextmenu/GdiplusUser.h"

#include <optional>

#include "contextmenu/Bitmaps.h"
#include "core/ScopedLock.h"

namespace wexo {
namespace {

CriticalSection GdiplusLock;
std::int32_t GdiplusUserCount = 0;
std::optional<ULONG_PTR> GdiplusToken;  // while GDI+ runs

}  // namespace

void AcquireGdiplus() noexcept
{
    const ScopedLock guard(GdiplusLock);
    if (GdiplusUserCount++ != 0)
        return;
    const Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok)
        GdiplusToken = token;
}

void ReleaseGdiplus() noexcept
{
    const ScopedLock guard(GdiplusLock);
    if (--GdiplusUserCount != 0 || !GdiplusToken)
        return;
    Gdiplus::GdiplusShutdown(*GdiplusToken);
    GdiplusToken.reset();
}

bool GdiplusUser::CanDraw() const noexcept
{
    const ScopedLock guard(GdiplusLock);
    return GdiplusToken.has_value();
}

}  // namespace wexo
