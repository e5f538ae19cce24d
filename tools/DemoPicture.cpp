/*
 * Draws titled rows of icons, with overlays, captions and optional menus, into one bitmap and
 * saves it as a PNG. DrawPicture adds up the heights of all sections to size the bitmap, then lets
 * a Painter draw them from top to bottom. HeightOf serves both steps, so it has to agree with what
 * DrawSection and Menu paint. Pixel data comes in as 32-bit values and is shrunk here where it is
 * much larger than its place.
 */
#include "DemoPicture.h"

#include <algorithm>

#include <gdiplus.h>

namespace demo {
namespace {

using namespace Gdiplus;
using support::Require;

constexpr int kWidth = 1000;
constexpr int kIconSize = 64;
constexpr int kMargin = 24;
constexpr int kTitleHeight = 34;
// The 48 pixels below the icon hold the name at 6 and the note at 24, each 18 high, and leave 6
// before the menu.
constexpr int kItemHeight = kIconSize + 48;
constexpr int kLineHeight = 24;
constexpr int kGap = 22;

constexpr ARGB kInk = 0xFF1F2328;
constexpr ARGB kFaint = 0xFF6E7781;
constexpr ARGB kGreyed = 0xFFA8AFB7;
constexpr ARGB kRule = 0xFFD0D7DE;

class Painter {
public:
    // Draws straight into the image, which therefore has to outlive the painter.
    explicit Painter(Image& image) : graphics(&image)
    {
        graphics.Clear(Color(0xFFFFFFFF));
        graphics.SetTextRenderingHint(TextRenderingHintAntiAlias);
    }

    void DrawSection(const Section& section, int top)
    {
        Text(section.title, Rect(kMargin, top, kWidth, 20), kInk, StringAlignmentNear, FontStyleBold);
        const Pen rule{Color(kRule)};
        graphics.DrawLine(&rule, kMargin, top + 22, kWidth - kMargin, top + 22);

        // A section needs at least one item, as the width is divided by their number: four items
        // get 952 / 4 = 238 pixels each, and the icon starts 87 pixels into its column.
        const int width = (kWidth - 2 * kMargin) / static_cast<int>(section.items.size());
        top += kTitleHeight;
        for (int left = kMargin; const Item& item : section.items) {
            const Rect place(left + (width - kIconSize) / 2, top, kIconSize, kIconSize);
            Picture(item.icon, place, PixelFormat32bppARGB);
            // Drawn after the icon and into the same square, so that the overlay's transparent
            // parts let the icon show.
            if (item.overlay)
                Picture(*item.overlay, place, PixelFormat32bppARGB);
            Text(item.name, Rect(left, top + kIconSize + 6, width, 18), kInk, StringAlignmentCenter);
            Text(item.note, Rect(left, top + kIconSize + 24, width, 18), kFaint, StringAlignmentCenter);
            if (section.showMenus)
                Menu(item.menu, left + 14, top + kItemHeight, width - 28);
            left += width;
        }
    }

    void Text(const std::wstring& text, const Rect& box, ARGB colour, StringAlignment alignment, int style = 0)
    {
        // The size is in pixels, so the text fits its fixed boxes whatever the resolution.
        const Font font(L"Liberation Sans", 13, style, UnitPixel);
        const SolidBrush brush{Color(colour)};
        StringFormat format;
        format.SetAlignment(alignment);
        const RectF area(REAL(box.X), REAL(box.Y), REAL(box.Width), REAL(box.Height));
        Require(graphics.DrawString(text.c_str(), -1, &font, area, &format, &brush) == Ok, "draw text");
    }

private:
    void Menu(const std::vector<MenuLine>& lines, int left, int top, int width)
    {
        // The 6 extra pixels are 3 above and 3 below the lines. HeightOf does not count them, so
        // they come out of kGap.
        const Rect frame(left, top, width, static_cast<int>(lines.size()) * kLineHeight + 6);
        const SolidBrush paper{Color(0xFFF6F8FA)};
        const Pen border{Color(kRule)};
        graphics.FillRectangle(&paper, frame);
        graphics.DrawRectangle(&border, frame);
        for (top += 3; const auto& [text, enabled, picture] : lines) {
            // Centres the picture in its line: one of 16 pixels gets 4 above and 4 below.
            const int inset = (kLineHeight - picture.height) / 2;
            // Menu pictures carry premultiplied alpha, unlike the icons, hence the other format.
            // They are drawn at their own size and so are not halved, which matters because Halved
            // expects plain alpha.
            Picture(picture, Rect(left + 10, top + inset, picture.width, picture.height), PixelFormat32bppPARGB);
            Text(text, Rect(left + 30, top + 4, width - 30, 18), enabled ? kInk : kGreyed, StringAlignmentNear);
            top += kLineHeight;
        }
    }

    void Picture(support::Pixels pixels, const Rect& place, PixelFormat format)
    {
        // Halves until less than twice the target is left, and GDI+ does the rest: an icon of 256
        // pixels goes to 128 and then to 64, while one of 100 stays as it is.
        while (pixels.width >= 2 * place.Width)
            pixels = Halved(pixels);
        // The bitmap uses this memory without copying it, so pixels must stay alive and unchanged
        // until the picture is drawn. Taking pixels by value gives the function its own copy to
        // replace and lend out.
        Bitmap bitmap(pixels.width, pixels.height, 4 * pixels.width, format,
                      reinterpret_cast<BYTE*>(pixels.argb.data()));
        Require(graphics.DrawImage(&bitmap, place) == Ok, "draw a picture");
    }

    // Averages as the shell does when it scales an icon down; Wine's GDI+ would only pick pixels.
    static support::Pixels Halved(const support::Pixels& source)
    {
        support::Pixels half{source.width / 2, source.height / 2};
        for (int i = 0; i < half.width * half.height; ++i) {
            std::uint32_t alpha = 0;
            std::uint32_t sums[3]{};
            for (int corner = 0; corner < 4; ++corner) {
                // Visits the 2 by 2 block that becomes pixel i. With an odd width or height the
                // last column or row is left out.
                const std::uint32_t pixel = source.At(i % half.width * 2 + corner % 2, i / half.width * 2 + corner / 2);
                alpha += pixel >> 24;
                // Weighs each colour by its alpha, so that the hidden colour of transparent pixels
                // does not bleed into edges. The sum is at most 4 * 255 * 255 and fits easily.
                for (int channel = 0; channel < 3; ++channel)
                    sums[channel] += (pixel >> 24) * (pixel >> 8 * channel & 0xFF);
            }
            // One opaque red corner among three transparent ones gives an alpha of 255 / 4 = 63
            // and a red of 255, fainter but not darker. Four transparent corners would divide by
            // zero and give 0 instead.
            half.argb.push_back(alpha ? alpha / 4 << 24 | sums[2] / alpha << 16 | sums[1] / alpha << 8 | sums[0] / alpha
                                      : 0);
        }
        return half;
    }

    Graphics graphics;
};

int HeightOf(const Section& section)
{
    std::size_t lines = 0;
    // The longest menu sets the height of the whole row. With three lines that is 34 + 112 + 72 +
    // 22 = 240 pixels, and without menus the lines count as none.
    for (const Item& item : section.items)
        lines = std::max(lines, section.showMenus ? item.menu.size() : 0);
    return kTitleHeight + kItemHeight + static_cast<int>(lines) * kLineHeight + kGap;
}

}  // namespace

void DrawPicture(const std::vector<Section>& sections, const std::wstring& path)
{
    constexpr CLSID kPngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

    const GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Require(GdiplusStartup(&token, &input, nullptr) == Ok, "start GDI+");
    // The deleter runs even though the pointer is null. Declared before the bitmap and the
    // painter, the guard is destroyed after them, as GDI+ objects must be gone before the
    // shutdown.
    const std::shared_ptr<void> gdiplus(nullptr, [token](void*) { GdiplusShutdown(token); });

    // Both margins plus 8 make room for the closing line: it is 18 pixels high and starts where
    // the last section ends, which leaves 14 below it.
    int height = 2 * kMargin + 8;
    for (const Section& section : sections)
        height += HeightOf(section);
    Bitmap image(kWidth, height, PixelFormat32bppARGB);
    Painter painter(image);
    int top = kMargin;
    for (const Section& section : sections) {
        painter.DrawSection(section, top);
        top += HeightOf(section);
    }
    painter.Text(L"Drawn by our own host under Wine from what the DLLs returned. Not a screenshot of Explorer.",
                 Rect(0, top, kWidth, 18), kFaint, StringAlignmentCenter);
    Require(image.Save(path.c_str(), &kPngEncoder, nullptr) == Ok, "write " + support::Utf8(path));
}

}  // namespace demo
