#include "contextmenu/GdiplusUser.h"

#include <optional>

#include "contextmenu/Bitmaps.h"
#include "core/ScopedLock.h"

namespace wexo {
namespace {

CriticalSection GdiplusLock;
std::int32_t GdiplusUserCount = 0;
std::optional<ULONG_PTR> GdiplusToken;  // while GDI+ runs

// A host can unload us with objects still alive. GDI+ then goes on running, with a thread of its own, and this
// reference keeps its code in place. That is why it has no owner that our unloading would destroy.
HMODULE GdiplusModule = nullptr;

}  // namespace

void AcquireGdiplus() noexcept
{
    const ScopedLock guard(GdiplusLock);
    if (GdiplusUserCount++ != 0)
        return;
    const Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
        return;
    GdiplusToken = token;
    GetModuleHandleExW(0, L"gdiplus.dll", &GdiplusModule);
}

void ReleaseGdiplus() noexcept
{
    const ScopedLock guard(GdiplusLock);
    if (--GdiplusUserCount != 0 || !GdiplusToken)
        return;
    Gdiplus::GdiplusShutdown(*GdiplusToken);
    GdiplusToken.reset();
    FreeLibrary(GdiplusModule);
}

bool GdiplusUser::CanDraw() const noexcept
{
    const ScopedLock guard(GdiplusLock);
    return GdiplusToken.has_value();
}

}  // namespace wexo
