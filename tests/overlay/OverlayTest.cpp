/*
 * Checks which overlay the overlay DLL gives to a share, its files and other paths, and how the
 * overlay objects answer calls, count references and write the log. The fixture turns overlays on
 * and makes a share with one file, then the tests change the properties on disk or the switch in
 * the registry and ask the same objects again. An answer remembered from an earlier question would
 * therefore fail the loops.
 */
#include "support/ExtensionTest.h"

namespace {

using namespace support;
using namespace std::literals;
using testing::ElementsAre;

// The members build on each other in the order declared: the file goes into the share, and both
// lie in the base fixture's temporary folder.
class OverlayTest : public ExtensionTest {
protected:
    OverlayTest() : ExtensionTest(kOverlayDll) { SetSwitch(L"EnableOverlay", 1); }

    const Overlays overlays{extension};
    const std::wstring share = MakeShare(folder / L"share.d");
    const std::wstring file = MakeFile(share + LR"(\sub\report.txt)");
};

TEST_F(OverlayTest, TheSharesPropertiesDecide)
{
    std::wstring otherCase = UserName();
    // Turns 'a' (0x61) into 'A' (0x41) or back, so that only the case differs from the real owner.
    // This needs a name that starts with an ASCII letter.
    otherCase[0] ^= 0x20;
    // Fields left out keep the defaults of ShareSettings, type 2, mode 1 and the current user, so
    // the owner cases differ from the first in the owner alone.
    const struct {
        ShareSettings settings;
        const char *ofRoot, *ofFile;
    } cases[] = {
        {{.type = 2, .mode = 1}, "read-write", "done"},
        {{.type = 1, .mode = 0}, "read-only", "none"},
        {{.type = 0, .mode = 2}, "none", "done"},
        {{.owner = L"somebody"}, "none", "none"},
        {{.owner = otherCase}, "none", "none"},
        {{.owner = L""}, "none", "none"},
        {{.moreEntries = "8:brandingi1e"}, "none", "none"},
    };
    for (const auto& [settings, ofRoot, ofFile] : cases) {
        SCOPED_TRACE(settings.Encode());
        // On the existing share this rewrites the property file and leaves the ID and the report
        // alone.
        EXPECT_EQ(overlays.Of(MakeShare(share, settings.Encode())), ofRoot);
        EXPECT_EQ(overlays.Of(file), ofFile);
    }
}

TEST_F(OverlayTest, OnlyOrdinaryFilesOfAShareAreDone)
{
    // Near misses of the placeholder ending: upper case, no dot, an empty extension, and the
    // ending on a folder instead of the file.
    for (const wchar_t* name : {L"a.QPLH", L"qplh", L"a.", LR"(x.qplh\a)"})
        EXPECT_EQ(overlays.Of(MakeFile(share + L'\\' + name)), "done") << name;
    for (const std::wstring& path :
         {MakeFile(share + LR"(\b.txt.qplh)"), MakeFile(share + LR"(\.qplh)"), share + LR"(\sub)",
          share + LR"(\missing)", share + LR"(\.wexo\ID)", MakeFile(folder / L"outside")})
        EXPECT_EQ(overlays.Of(path), "none") << path;
}

TEST_F(OverlayTest, ThePathsThatNeedNoLookAtTheDisk)
{
    // Declared before the redirection that fills it, so it outlives that.
    std::vector<std::wstring> asked;
    const auto watch = REDIRECT_IN(extension.Module(), GetFileAttributesW, [&](auto real, const wchar_t* path) {
        asked.push_back(path);
        return real(path);
    });
    EXPECT_EQ(overlays.Of(nullptr), "none");
    EXPECT_EQ(overlays.Of(L""), "none");
    EXPECT_EQ(overlays.done->IsMemberOf(LR"(C:\a)", 0), S_FALSE);
    EXPECT_THAT(asked, testing::IsEmpty());
}

TEST_F(OverlayTest, TheSwitchIsReadEveryTimeAndMayHaveAnyType)
{
    // The s suffix keeps the zero bytes, where a plain literal would end at the first. Type and
    // size matter as well as the value: a QWORD of 1 leaves overlays off, while a single binary
    // byte of 1 turns them on.
    const struct {
        DWORD type;
        std::string data;
        bool on;
    } cases[] = {{REG_DWORD, "\0\0\0\0"s, false},
                 {REG_SZ, "0\0\0\0"s, true},
                 {REG_QWORD, "\1\0\0\0\0\0\0\0"s, false},
                 {REG_BINARY, "\1", true}};
    for (const auto& [type, data, on] : cases) {
        SetValue(HKEY_CURRENT_USER, kSettingsKey, L"EnableOverlay", type, data);
        EXPECT_EQ(overlays.Of(share) + ' ' + overlays.Of(file), on ? "read-write done" : "none none") << type;
    }
    // With the key gone there is no value to read, which counts as off.
    RegDeleteKeyW(HKEY_CURRENT_USER, kSettingsKey);
    EXPECT_EQ(overlays.Of(share) + ' ' + overlays.Of(file), "none none");
}

TEST_F(OverlayTest, EachIndexNamesItsOwnPicture)
{
    constexpr std::uint32_t kBlue = 0x1668DC;
    constexpr std::uint32_t kRed = 0xE01B24;
    constexpr std::uint32_t kGreen = 0x1D9E4B;
    for (const int size : {16, 32, 48, 256}) {
        // Tells the pictures apart by which of the three exact colours occur at all. Read-only has
        // both blue and red, so blue alone would not identify read-write.
        const auto coloursOf = [size](const Overlays::Identifier& overlay) {
            const Pixels pixels = PixelsOf(OverlayIconOf(overlay.Get(), size));
            return std::array{pixels.Count(kBlue) > 0, pixels.Count(kRed) > 0, pixels.Count(kGreen) > 0};
        };
        EXPECT_THAT(coloursOf(overlays.readWrite), ElementsAre(true, false, false)) << size;
        EXPECT_THAT(coloursOf(overlays.readOnly), ElementsAre(true, true, false)) << size;
        EXPECT_THAT(coloursOf(overlays.done), ElementsAre(false, false, true)) << size;
    }
}

TEST_F(OverlayTest, AnIconFileBesideTheModuleComesFirst)
{
    for (const auto& [overlay, name, embedded] : {std::tuple(overlays.done, L"done.ico", 0),
                                                  {overlays.readOnly, L"ro.ico", 2},
                                                  {overlays.readWrite, L"rw.ico", 3}}) {
        const auto location = [&] {
            wchar_t path[MAX_PATH];
            // A marker that shows whether the index was written. With an icon file it stays -7 and
            // the flags are 1 (ISIOI_ICONFILE); with the module they are 3, as ISIOI_ICONINDEX is
            // added.
            int index = -7;
            DWORD flags = 0;
            EXPECT_EQ(overlay->GetOverlayInfo(path, MAX_PATH, &index, &flags), S_OK);
            return std::tuple(std::wstring(path), index, flags);
        };
        EXPECT_THAT(location(), testing::FieldsAre(extension.Path(), embedded, 3));
        const std::wstring replacement = MakeFile(folder / L"bin\\" + name);
        EXPECT_THAT(location(), testing::FieldsAre(replacement, -7, 1));
    }
}

TEST_F(OverlayTest, BadArguments)
{
    const auto length = static_cast<int>(extension.Path().size());
    // The filler shows what the failing calls write: nothing but a terminator in the first place.
    std::wstring path(MAX_PATH, L'#');
    int number = 9;
    DWORD flags = 0;
    EXPECT_EQ(overlays.done->GetOverlayInfo(path.data(), 0, &number, &flags), E_INVALIDARG);
    // Two arguments are bad here, and the null pointer is reported ahead of the size.
    EXPECT_EQ(overlays.done->GetOverlayInfo(path.data(), 0, &number, nullptr), E_POINTER);
    // The length leaves out the terminator, so this buffer is one character short and length + 1
    // is just enough.
    EXPECT_EQ(overlays.done->GetOverlayInfo(path.data(), length, &number, &flags),
              HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(path, L'\0' + std::wstring(MAX_PATH - 1, L'#'));
    EXPECT_EQ(overlays.done->GetOverlayInfo(path.data(), length + 1, &number, &flags), S_OK);

    number = 9;
    EXPECT_EQ(overlays.done->GetPriority(nullptr), E_POINTER);
    EXPECT_EQ(overlays.done->GetPriority(&number), S_OK);
    EXPECT_EQ(number, 0);
}

TEST_F(OverlayTest, ReferenceCountsSurviveThreads)
{
    {
        // Leaving the block joins the threads, so the count below is read after the last AddRef.
        std::vector<std::jthread> threads;
        while (threads.size() < 8) {
            threads.emplace_back([&] {
                for (int i = 0; i < 1'000'000; ++i)
                    overlays.done->AddRef();
            });
        }
    }
    // Eight threads add a million each, the fixture holds one and this call adds another. A lost
    // update would give less.
    EXPECT_EQ(overlays.done->AddRef(), 8'000'002U);
    // Stops at the one reference that the fixture still has to release.
    while (overlays.done->Release() > 1) {
    }
}

TEST_F(OverlayTest, LogsItsQuestionsAndAnswers)
{
    SetSwitch(L"ShellExtLog", 1);
    // Created only for the QueryInterface line it leaves in the log.
    extension.Create<IUnknown>(DoneOverlay);
    EXPECT_EQ(overlays.Of(share), "read-write");
    EXPECT_THAT(Logged(L"ShellExtIO.log"),
                ElementsAre(L"=== start ===", L"IconOverlayBase::QueryInterface", L"ShellFolderOverlayIcon " + share,
                            L"OK", L"ShellFolderOverlayIcon " + share, L"FALSE", L"ShellDoneOverlayIcon " + share));
}

}  // namespace
