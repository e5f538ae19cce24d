#include <gmock/gmock.h>

#include <cstring>

#include "contextmenu/GdiplusUser.h"
#include "contextmenu/PlaceholderIcon.h"
#include "support/Redirect.h"
#include "support/ShellHost.h"

namespace wexo {
namespace {

using Colours = std::vector<Gdiplus::ARGB>;
using testing::ElementsAre;

// Bitmaps here are two pixels wide.
class BitmapsTest : public testing::Test {
protected:
    static UniquePicture Make(const Colours& colours)
    {
        UniquePicture bitmap = MakeTransparentBitmap({2, static_cast<int>(colours.size() / 2)});
        for (int i = 0; const Gdiplus::ARGB colour : colours) {
            gdip::GdipBitmapSetPixel(bitmap.Get(), i % 2, i / 2, colour);
            ++i;
        }
        return bitmap;
    }

    static Colours ColoursOf(const UniquePicture& bitmap)
    {
        Colours colours;
        for (int i = 0; i < 2 * SizeOf(bitmap.Get()).height; ++i)
            gdip::GdipBitmapGetPixel(bitmap.Get(), i % 2, i / 2, &colours.emplace_back());
        return colours;
    }

    GdiplusUser gdiplus;
};

TEST_F(BitmapsTest, IconsKeepOrientationAndAlpha)
{
    const Colours colours = {0xFFFF0000, 0x80102030, 0x00000000, 0xFF00FF00, 0xFF0000FF, 0x01FFFFFF};
    const support::Icon icon = support::Own(BitmapToIcon(Make(colours).Get()).Release());
    EXPECT_THAT(support::PixelsOf(icon).argb, testing::ElementsAreArray(colours));
    EXPECT_EQ(ColoursOf(IconToBitmap(icon.get())), colours);
    EXPECT_FALSE(BitmapToIcon(nullptr));
    EXPECT_FALSE(IconToBitmap(nullptr));
}

TEST_F(BitmapsTest, AnotherFormatGivesAWhiteIconWithADefinedMask)
{
    UniquePicture opaque;
    gdip::GdipCreateBitmapFromScan0(2, 1, 0, PixelFormat24bppRGB, nullptr, opaque.Put());
    const auto watch = REDIRECT(CreateBitmap, [](auto real, int width, int height, UINT planes, UINT depth, auto bits) {
        EXPECT_TRUE(bits && *static_cast<const WORD*>(bits) == 0);
        return real(width, height, planes, depth, bits);
    });
    EXPECT_THAT(ColoursOf(IconToBitmap(BitmapToIcon(opaque.Get()).Get())), ElementsAre(0xFFFFFFFF, 0xFFFFFFFF));
}

TEST_F(BitmapsTest, AnIconWithoutAlphaUsesItsMask)
{
    // Wine turns the colour bitmap of every icon into the screen's depth; Windows hands it back as it was.
    for (const WORD depth : {WORD{24}, WORD{32}}) {
        const auto icon = REDIRECT(GetIconInfo, [depth](auto, HICON, ICONINFO* parts) {
            const BITMAPINFO format{{sizeof(BITMAPINFOHEADER), 2, 1, 1, depth, BI_RGB, 0, 0, 0, 0, 0}, {}};
            void* bits = nullptr;
            parts->hbmColor = CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
            std::memcpy(bits, "\x30\x20\x10", 3);
            parts->hbmMask = CreateBitmap(2, 1, 1, 1, "\x40");
            return TRUE;
        });
        EXPECT_THAT(ColoursOf(IconToBitmap(LoadIconW(nullptr, IDI_ERROR))), ElementsAre(0xFF102030, 0)) << depth;
    }
    const BYTE bits[32]{};
    EXPECT_FALSE(IconToBitmap(UniqueIcon(CreateIcon(nullptr, 16, 16, 1, 1, bits, bits)).Get())) << "monochrome";
}

TEST_F(BitmapsTest, LighteningLeavesAlphaAlone)
{
    const Colours original = {0x80004080, 0xFFFFFFFF};
    for (const auto& [amount, expected] : {std::pair(0.75F, 0x80BFCFDFUL), {2, 0x80FFFFFF}, {-1, 0x80004080}}) {
        const UniquePicture bitmap = Make(original);
        EXPECT_TRUE(LightenBitmap(bitmap.Get(), amount));
        EXPECT_THAT(ColoursOf(bitmap), ElementsAre(expected, 0xFFFFFFFF));
    }
}

TEST(IconCache, Keys)
{
    EXPECT_EQ(BaseIconCacheKey(LR"(C:\a.b\report.DOCX)", IconVariant::Large), L".DOCXL");
    EXPECT_EQ(BaseIconCacheKey(LR"(C:\a.b\report)", IconVariant::Small), LR"(.b\reportS)");
    EXPECT_EQ(BaseIconCacheKey(LR"(C:\report)", IconVariant::Large), L".L");
    EXPECT_EQ(RingCacheKey(-6, IconVariant::Small), L"-6S");
}

}  // namespace
}  // namespace wexo
