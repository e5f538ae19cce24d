// Windows refuses a name of 260 characters or more without the long prefix, unless the host is long-path aware.
// Wine has no such limit, so it is imposed here.

#include "support/ExtensionTest.h"

#include <shellapi.h>
#include <shlwapi.h>

namespace {

using namespace support;

// The Win32 prefix that switches off path parsing and with it the 260-character limit.
const std::wstring kPrefix = LR"(\\?\)";
const std::wstring kNetworkShare = LR"(\\server\share)";

class PathLimitTest : public MenuDllTest {
protected:
    PathLimitTest()
    {
        SetSwitch(L"EnableOverlay", 1);
        // Wraps a file function so that a name of 260 characters or more without the prefix gets
        // its failure value and ERROR_PATH_NOT_FOUND. The name is measured as the DLL passed it,
        // before OnDisk rewrites it, so 259 passes and 300 is refused.
        const auto limited = [this](auto failure) {
            return [this, failure](auto real, const wchar_t* name, auto... rest) {
                if (wcslen(name) < MAX_PATH || std::wstring_view(name).starts_with(kPrefix))
                    return real(OnDisk(name).c_str(), rest...);
                SetLastError(ERROR_PATH_NOT_FOUND);
                return failure;
            };
        };
        for (const HMODULE module : {extension.Module(), overlayExtension.Module()}) {
            limits.push_back(REDIRECT_IN(module, CreateFileW, limited(INVALID_HANDLE_VALUE)));
            limits.push_back(REDIRECT_IN(module, GetFileAttributesW, limited(INVALID_FILE_ATTRIBUTES)));
        }

        // For the shell's functions the prefix makes no difference.
        const auto shortOnly = [](auto real, const wchar_t* name, auto... rest) {
            // A long name here fails the test but the call still goes through.
            EXPECT_LT(wcslen(name), std::size_t{MAX_PATH});
            return real(name, rest...);
        };
        limits.push_back(REDIRECT_IN(extension.Module(), SHGetFileInfoW, shortOnly));
        limits.push_back(REDIRECT_IN(extension.Module(), PathFindExtensionW, shortOnly));
    }

    // The temporary folder stands in for the network share.
    std::wstring OnDisk(const std::wstring& name) const
    {
        // Both spellings lead to the same folder: \\server\share\s and \\?\UNC\server\share\s
        // become \\?\, the temporary folder and \s. Dropping the first backslash with substr(1) is
        // what makes the second spelling right.
        for (const std::wstring& share : {kNetworkShare, kPrefix + L"UNC" + kNetworkShare.substr(1)}) {
            if (name.starts_with(share))
                return kPrefix + folder.Path() + name.substr(share.size());
        }
        return name;
    }

    static std::wstring PathOfLength(std::size_t length, const std::wstring& parent, const std::wstring& ending = L"")
    {
        // Windows allows at most 255 characters in one name, so the length is split between a
        // folder of 100 and a padded last name. The parent must be short enough for the padding,
        // or resize would cut into the folder.
        std::wstring path = parent + L'\\' + std::wstring(100, L'd') + L'\\';
        path.resize(length - ending.size(), L'n');
        return path + ending;
    }

    bool ShowsProgress(const std::wstring& placeholder) const
    {
        return PixelsOf(ExtractIcons(NewIconHandler().Get(), placeholder).large).At(196, 124) == 0xFF00C3FF;
    }

    const Extension overlayExtension{MakeCopy(BuiltDll(kOverlayDll), folder / L"bin\\" + kOverlayDll)};
    const Overlays overlays{overlayExtension};
    StandInApplication application;
    // Declared last and so destroyed first: the redirections end before either DLL is unloaded.
    std::vector<Redirection> limits;
};

TEST_F(PathLimitTest, LongItems)
{
    const std::wstring share = MakeShare(folder / L"s");
    // These four parents name one share on disk. The detour through x, a folder that is not
    // created, adds five characters that normalising the path removes again.
    for (const std::wstring& parent : {share, kPrefix + share, share + LR"(\x\..)", kNetworkShare + LR"(\s)"}) {
        // The stream suffix :com.plendor.Wexo has 17 characters, so a placeholder of 242 reaches
        // 259 with it and one of 243 reaches 260, just over the limit.
        for (const std::size_t length : {242U, 243U, 259U, 300U}) {
            SCOPED_TRACE(Utf8(parent) + ' ' + std::to_string(length));
            const std::wstring local = PathOfLength(length, parent, L".txt");
            MakeFile(OnDisk(local));
            EXPECT_EQ(MenuFor({local}), "1 4 5");
            EXPECT_EQ(overlays.Of(local), "done");

            const std::wstring placeholder = PathOfLength(length, parent, L".qplh");
            for (const StandsFor kind : {StandsFor::File, StandsFor::Folder}) {
                MakePlaceholder(OnDisk(placeholder), 45, kind);
                EXPECT_EQ(MenuFor({placeholder}), "1 3 (5)");
                EXPECT_TRUE(length >= MAX_PATH || ShowsProgress(placeholder));
            }
        }
    }
}

TEST_F(PathLimitTest, DeepShareRoots)
{
    wchar_t letter = L'a';
    for (const std::wstring& parent : {folder.Path(), kNetworkShare}) {
        for (const wchar_t* source : kPropertySources) {
            for (const std::size_t length : {242U, 243U, 259U, 300U}) {
                SCOPED_TRACE(Utf8(parent + L' ' + source) + ' ' + std::to_string(length));
                // A letter of its own for each root, 24 in all, keeps properties written for an
                // earlier case from answering for a later one.
                const std::wstring root = PathOfLength(length, parent, {letter++});
                MakeFile(MakeShare(OnDisk(root), ShareSettings().Encode(), source) + LR"(\a.txt)");
                EXPECT_EQ(MenuFor({root}), "1 2 4 5");
                EXPECT_EQ(overlays.Of(root), "read-write");
                EXPECT_EQ(overlays.Of(root + LR"(\a.txt)"), "done");
            }
        }
    }
}

}  // namespace
