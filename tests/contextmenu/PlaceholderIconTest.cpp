/*
 * Checks the icons drawn for placeholders: the system's icon for the name without its suffix,
 * lightened, with a progress ring on top. A test writes a placeholder with a percentage, loads it
 * into an icon handler, extracts a large and a small icon and compares their pixels. REDIRECT_IN
 * replaces a system function as the extension sees it while the returned object lives, which lets
 * tests count calls, force failures or imitate another Windows. Bitmaps are shared between
 * extractions, so the lifetime of handlers affects what gets loaded again.
 */
#include <cmath>
#include <numbers>

#include "support/ExtensionTest.h"

#include <commctrl.h>
#include <commoncontrols.h>
#include <gdiplus.h>
#include <shellapi.h>

namespace {

using namespace support;
using Gdiplus::GdiplusShutdown;
using Gdiplus::GdiplusStartup;

class PlaceholderIconTest : public MenuDllTest {
protected:
    FileIcons IconsAt(int percent, const std::wstring& name = L"a.txt.qplh", StandsFor kind = StandsFor::File) const
    {
        return ExtractIcons(NewIconHandler().Get(), MakePlaceholder(folder / name, percent, kind));
    }

    // The large ring at 5, 15, ... 95 percent of the way round: '#' for the arc, 'o' for the circle, '.' for neither.
    static std::string RingOf(const FileIcons& icons)
    {
        const Pixels pixels = PixelsOf(icons.large);
        std::string ring;
        for (int percent = 5; percent < 100; percent += 10) {
            // The scale begins 2 degrees before twelve o'clock and runs clockwise, since y grows
            // downwards. At 25 percent the angle is -2 degrees, which gives the pixel (195, 122).
            // The radius of 71.5 runs through the middle of both strokes, so blended edge pixels
            // are not hit.
            const double angle = (percent * 3.6 - 92) * std::numbers::pi / 180;
            const std::uint32_t colour = pixels.At(static_cast<int>(124.5 + 71.5 * std::cos(angle)),
                                                   static_cast<int>(124.5 + 71.5 * std::sin(angle)));
            ring += colour == 0xFF00C3FF ? '#' : colour == 0xFFB3B3B3 ? 'o' : '.';
        }
        return ring;
    }

    static Pixels Lightened(HICON icon)
    {
        Pixels pixels = PixelsOf(Own(icon));
        for (std::uint32_t& pixel : pixels.argb) {
            // The first three bytes of a pixel are blue, green and red, so alpha stays as it is. A
            // channel moves three quarters of the way to white: 0 becomes 191 and 255 stays 255.
            auto* channel = reinterpret_cast<BYTE*>(&pixel);
            std::transform(channel, channel + 3, channel, [](BYTE value) { return (value + 3 * 255) / 4; });
        }
        return pixels;
    }

    static void ExpectSystemIcons(const FileIcons& icons, const wchar_t* name, StandsFor kind)
    {
        SHFILEINFOW system{};
        // SHGFI_USEFILEATTRIBUTES makes the shell go by name and attributes, so the file need not
        // exist. The returned iIcon indexes the system image lists of every size, and is used
        // below to fetch the jumbo icon.
        SHGetFileInfoW(name, kind == StandsFor::Folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL, &system,
                       sizeof system, SHGFI_ICON | SHGFI_SMALLICON | SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES);
        EXPECT_EQ(PixelsOf(icons.small), Lightened(system.hIcon));

        ComPtr<IImageList> list;
        HICON large = nullptr;
        ASSERT_EQ(SHGetImageList(SHIL_JUMBO, kIid<IImageList>, Out(list)), S_OK);
        ASSERT_EQ(list->GetIcon(system.iIcon, ILD_NORMAL, &large), S_OK);
        EXPECT_EQ(PixelsOf(icons.large), Lightened(large));
    }
};

TEST_F(PlaceholderIconTest, TheRingShowsTheProgress)
{
    // A sample turns to '#' when it lies below the percentage: 43 covers those at 5, 15, 25 and
    // 35.
    const std::pair<int, const char*> cases[] = {
        {0, "oooooooooo"},   {43, "####oooooo"}, {80, "########oo"},
        {100, "##########"}, {-1, "oooooooooo"}, {-2, ".........."},
    };
    for (const auto& [percent, expected] : cases)
        EXPECT_EQ(RingOf(IconsAt(percent)), expected) << percent;

    // At -1 the empty ring disappears only while the folder is a share with default settings. With
    // mode 0, or with no share as in the cases above, it is drawn.
    MakeShare(folder.Path(), ShareSettings{.mode = 0}.Encode());
    EXPECT_EQ(RingOf(IconsAt(-1)), "oooooooooo");
    MakeShare(folder.Path());
    EXPECT_EQ(RingOf(IconsAt(-1)), "..........");
    EXPECT_EQ(RingOf(IconsAt(20)), "##oooooooo");
}

TEST_F(PlaceholderIconTest, TheRingHasItsMeasures)
{
    // On a transparent icon, a row through the centre crosses disc, circle, disc, arc and nothing else.
    const Icon blank = Own(CreateIcon(nullptr, 256, 256, 1, 32, std::vector<BYTE>(256 * 32, 0xFF).data(),
                                      std::vector<BYTE>(256 * 256 * 4).data()));
    // Whatever icon the extension asks about, it gets the bitmaps of the blank one, so the pixels
    // below come from the ring and its disc alone.
    const auto base = REDIRECT_IN(extension.Module(), GetIconInfo,
                                  [&](auto real, HICON, ICONINFO* parts) { return real(blank.get(), parts); });
    // At 50 percent the arc fills the right half and the circle remains on the left, so one row
    // meets both.
    const Pixels pixels = PixelsOf(IconsAt(50).large);
    for (const auto& [x, expected] : {std::pair(33, 0U),
                                      {37, 0x96FFFFFF},
                                      {43, 0x96FFFFFF},
                                      {47, 0xFFB3B3B3},
                                      {59, 0xFFB3B3B3},
                                      {63, 0x96FFFFFF},
                                      {182, 0x96FFFFFF},
                                      {186, 0xFF00C3FF},
                                      {206, 0xFF00C3FF},
                                      {211, 0x96FFFFFF},
                                      {216, 0}}) {
        const std::uint32_t pixel = pixels.At(x, 124);
        EXPECT_EQ(pixel >> 24 ? pixel : 0, expected) << x;
    }
}

TEST_F(PlaceholderIconTest, TheBaseIsTheSystemsIconLightened)
{
    // In a share, -1 draws no ring, which leaves the base bare for the comparison.
    MakeShare(folder.Path());
    for (const StandsFor kind : {StandsFor::File, StandsFor::Folder})
        ExpectSystemIcons(IconsAt(-1, L"a.txt.QPLH", kind), L"a.txt", kind);
}

TEST_F(PlaceholderIconTest, OneHandlerDrawsEachItemAsAFreshOneWould)
{
    MakeShare(folder.Path());
    // Going from 90 back to -1 would reveal a ring left over from the previous item, and the last
    // entry changes the kind under an unchanged name.
    const std::pair<int, StandsFor> items[] = {{-1, StandsFor::File},
                                               {10, StandsFor::File},
                                               {90, StandsFor::File},
                                               {-1, StandsFor::File},
                                               {-1, StandsFor::Folder}};
    std::vector<FileIcons> fresh;
    for (const auto& [percent, kind] : items)
        fresh.push_back(IconsAt(percent, L"a.txt.qplh", kind));

    const auto handler = NewIconHandler();
    for (std::size_t i = 0; const auto& [percent, kind] : items) {
        const FileIcons icons = ExtractIcons(handler.Get(), MakePlaceholder(folder / L"a.txt.qplh", percent, kind));
        EXPECT_TRUE(PixelsOf(icons.large) == PixelsOf(fresh[i].large)) << i;
        EXPECT_TRUE(PixelsOf(icons.small) == PixelsOf(fresh[i].small)) << i;
        ++i;
    }
}

TEST_F(PlaceholderIconTest, APlaceholderOfAPlaceholderDoesNotComeBackThroughTheShell)
{
    // Windows' shell, unlike Wine's, asks the icon handler of the name's type.
    int callBacks = 0;
    // Acts like a shell that turns to the icon handler for the name it is given. Had the extension
    // removed a single suffix from "a.txt.qplh.qplh", the handler would accept the remaining
    // "a.txt.qplh" and the count would rise.
    const auto shell =
        REDIRECT_IN(extension.Module(), SHGetFileInfoW, [&](auto real, const wchar_t* name, auto... rest) {
            wchar_t fullName[MAX_PATH];
            GetFullPathNameW(name, MAX_PATH, fullName, nullptr);
            callBacks += ExtractIcons(NewIconHandler().Get(), fullName).result != E_NOTIMPL;
            return real(name, rest...);
        });
    MakeShare(folder.Path());
    // In the last name, removing one suffix leaves "a.qplh. ", which Windows shortens to "a.qplh"
    // by dropping the trailing space and dot. That is a placeholder's name again, so it too has to
    // end up untyped.
    for (const wchar_t* name : {L"a.txt.qplh.qplh", L"a.txt.QPLH.qplh.Qplh.qplh", L"a.qplh. .qplh"})
        ExpectSystemIcons(IconsAt(-1, name), L"untyped", StandsFor::File);
    ExpectSystemIcons(IconsAt(-1, L"a.qplh.qplh", StandsFor::Folder), L"untyped", StandsFor::Folder);
    EXPECT_EQ(callBacks, 0);
}

TEST_F(PlaceholderIconTest, EqualSizesGiveTwoSmallIcons)
{
    const std::wstring path = MakePlaceholder(folder / L"a.txt.qplh", 50);
    const FileIcons different = ExtractIcons(NewIconHandler().Get(), path);
    const FileIcons equal = ExtractIcons(NewIconHandler().Get(), path, MAKELONG(48, 48));
    EXPECT_EQ(PixelsOf(different.large).width, 256);
    // The caller destroys both icons, so they must be separate handles even when they look alike.
    EXPECT_NE(equal.large, equal.small);
    EXPECT_EQ(PixelsOf(equal.large), PixelsOf(different.small));
    EXPECT_EQ(PixelsOf(equal.small), PixelsOf(different.small));
}

TEST_F(PlaceholderIconTest, WindowsSevenTakesALargeFolderFromTheStockIcon)
{
    // Windows 7 is version 6.1, so the answer is yes just for questions about a minor version of 1
    // or less.
    const auto windows7 =
        REDIRECT_IN(extension.Module(), VerifyVersionInfoW,
                    [](auto, OSVERSIONINFOEXW* atLeast, auto...) { return atLeast->dwMinorVersion <= 1; });
    const wchar_t* library = L"shell32.dll";
    const auto stock =
        REDIRECT_IN(extension.Module(), SHGetStockIconInfo, [&](auto, auto, auto, SHSTOCKICONINFO* info) {
            wcscpy(info->szPath, library);
            // A negative index names an icon by its resource identifier instead of its position.
            info->iIcon = -4;
            return S_OK;
        });
    EXPECT_EQ(RingOf(IconsAt(50, L"a.qplh", StandsFor::Folder)), "#####ooooo");
    // The lambda holds the variable by reference, so the redirection now reports a library that
    // cannot be loaded. The handler used before is gone, and its cached bitmaps with it. Files do
    // not depend on the stock icon and still succeed.
    library = L"missing.dll";
    EXPECT_EQ(IconsAt(50, L"a.qplh", StandsFor::Folder).result, E_FAIL);
    EXPECT_EQ(IconsAt(50).result, S_OK);
}

TEST_F(PlaceholderIconTest, BitmapsAreCachedUntilAnyHandlerGoes)
{
    SetSwitch(L"ShellExtLog", 1);
    int loads = 0;
    const auto watch = REDIRECT_IN(extension.Module(), SHGetFileInfoW, [&](auto real, auto... arguments) {
        ++loads;
        return real(arguments...);
    });
    const auto handler = NewIconHandler();
    const auto extract = [&](const wchar_t* name) { ExtractIcons(handler.Get(), MakePlaceholder(folder / name, 45)); };
    extract(L"a.txt.qplh");
    extract(L"b.txt.qplh");
    // One type costs two loads. The second .txt name adds none, and the log below shows that its
    // ring was not drawn again either: three extractions, two drawings.
    EXPECT_EQ(loads, 2);
    extract(L"c.doc.qplh");
    EXPECT_EQ(loads, 4);
    EXPECT_THAT(Logged(L"ShellExtCM.log"), testing::ElementsAre(L"=== start ===", L"Drawing circle with 45 status",
                                                                L"Drawing circle with 45 status"));

    // This temporary handler dies at once and takes the cache with it, although the first handler
    // is still alive.
    NewIconHandler();
    extract(L"a.txt.qplh");
    EXPECT_EQ(loads, 6);
}

TEST_F(PlaceholderIconTest, GivesEveryIconAskedForOrNone)
{
    const auto handler = NewIconHandler();
    // The shared system icon serves as a marker: a refused call must leave the output as it was.
    HICON icon = LoadIconW(nullptr, IDI_ERROR);
    EXPECT_EQ(handler->Extract(L"", 0, &icon, &icon, 0), E_NOTIMPL) << "nothing is loaded";
    EXPECT_EQ(icon, LoadIconW(nullptr, IDI_ERROR));
    EXPECT_EQ(ExtractIcons(handler.Get(), folder / L"photo.jpg").result, E_NOTIMPL);

    const std::wstring path = MakePlaceholder(folder / L"a.qplh", 5);
    {
        const auto noSmall = REDIRECT_IN(extension.Module(), SHGetFileInfoW, [](auto real, auto... arguments) {
            // Element 4 is the flags argument. Failing just the small icon shows that a large one
            // is not handed out by itself.
            return std::get<4>(std::tuple(arguments...)) & SHGFI_SMALLICON ? 0 : real(arguments...);
        });
        EXPECT_THAT(ExtractIcons(handler.Get(), path), testing::FieldsAre(E_FAIL, nullptr, nullptr));
    }
    EXPECT_EQ(handler->Extract(L"", 0, nullptr, nullptr, 0), E_POINTER);
    EXPECT_EQ(handler->Extract(L"", 0, nullptr, &icon, 0), S_OK);
    EXPECT_EQ(PixelsOf(Own(icon)).width, 16);
    EXPECT_EQ(handler->Extract(L"", 0, &icon, nullptr, MAKELONG(32, 16)), S_OK);
    EXPECT_EQ(PixelsOf(Own(icon)).width, 256);
    // 254 characters plus ".qplh" make 259, so the cut falls right behind the suffix and the name
    // still counts as a placeholder.
    EXPECT_EQ(ExtractIcons(handler.Get(), std::wstring(254, L'x') + L".qplh-and-more").result, S_OK) << "cut to 259";

    UINT flags = 0;
    EXPECT_EQ(handler->GetIconLocation(0, nullptr, 0, nullptr, &flags), S_OK);
    // These are GIL_NOTFILENAME and GIL_DONTCACHE: the shell has to call Extract and must not keep
    // the result.
    EXPECT_EQ(flags, 0x18U);
    EXPECT_EQ(handler->GetIconLocation(0, nullptr, 0, nullptr, nullptr), E_POINTER);
}

TEST_F(PlaceholderIconTest, GdiplusRunsFromTheFirstObjectToTheLast)
{
    std::string events;
    bool available = true;
    const auto start = REDIRECT_IN(extension.Module(), GdiplusStartup, [&](auto real, auto... arguments) {
        // Recorded before the outcome is known, so failed starts show up as well.
        events += '(';
        return available ? real(arguments...) : Gdiplus::GenericError;
    });
    const auto stop = REDIRECT_IN(extension.Module(), GdiplusShutdown, [&](auto real, ULONG_PTR token) {
        events += ')';
        real(token);
    });
    auto menu = NewMenu().handler;
    auto icons = NewIconHandler();
    menu.Reset();
    EXPECT_EQ(events, "(");
    icons.Reset();
    EXPECT_EQ(events, "()");

    available = false;
    EXPECT_EQ(IconsAt(50).result, E_FAIL);
    SetInstallLocation(HKEY_CURRENT_USER, folder.Path());
    {
        const ContextMenu plain = NewMenu();
        plain.Open({});
        EXPECT_EQ(plain.Items().at(0).picture, nullptr);
    }
    // Both later objects tried to start GDI+ anew, and neither shut it down, since a failed start
    // has nothing to end.
    EXPECT_EQ(events, "()((");
}

}  // namespace
