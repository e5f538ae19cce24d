// GDI+ runs from the first object that draws to the last. DllMain is no place to start or stop it.
#pragma once

namespace wexo {

void AcquireGdiplus() noexcept;
void ReleaseGdiplus() noexcept;

// One reference to GDI+.
class GdiplusUser {
public:
    GdiplusUser() noexcept { AcquireGdiplus(); }
    ~GdiplusUser() { ReleaseGdiplus(); }
    GdiplusUser(const GdiplusUser&) = delete;
    GdiplusUser& operator=(const GdiplusUser&) = delete;

    // False when GDI+ failed to start; it must not be called then.
    [[nodiscard]] bool CanDraw() const noexcept;
};

}  // namespace wexo
