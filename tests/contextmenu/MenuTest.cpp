/*
 * Checks which items the context menu offers for a selection, how they look and what gets logged.
 * A test makes shares, files and placeholders on disk, hands their paths over in a data object,
 * queries the menu and compares a summary of item numbers, some of them in brackets. The numbers
 * stand for share (1), download (2), cancel downloading (3), remove from this (4) and remove from
 * all (5). The selection has to be handed over before the query, which decides by it.
 */
#include "support/ExtensionTest.h"

namespace {

using namespace support;
using namespace std::literals;
using testing::ElementsAre;

class MenuTest : public MenuDllTest {
protected:
    StandInApplication application;
    // Members are initialised in the order of their declaration, so the share has to stand before
    // the items made inside it.
    const std::wstring share = MakeShare(folder / L"share");
    const std::wstring local = MakeFile(share + LR"(\local.txt)");
    const std::wstring subfolder = MakeFolder(share + LR"(\sub)");
    const std::wstring idle = MakePlaceholder(share + LR"(\idle.txt.qplh)", -1);
    const std::wstring busy = MakePlaceholder(share + LR"(\busy.txt.QPLH)", 0);
    const std::wstring outside = MakeFile(folder / L"outside.txt");
};

TEST_F(MenuTest, TheSelectionDecides)
{
    const std::wstring missing = share + LR"(\missing)";
    const std::wstring nested = MakeShare(share + LR"(\nested)", ShareSettings{.type = 1}.Encode());
    // The first path decides whether more than item 1 is offered: the outside file before idle
    // gives "1", but at the end of a longer list it takes nothing away. Percentages of -1 and -2
    // give item 2, while 0 and 100 give item 3.
    const std::pair<Paths, const char*> cases[] = {
        {{}, "1"},
        {{outside, idle}, "1"},
        {{share + LR"(\.wexo\ID)"}, "1"},
        {{missing, idle}, "1"},
        {{local}, "1 4 5"},
        {{subfolder}, "1 2 4 5"},
        {{idle, missing}, "1 2 5"},
        {{MakePlaceholder(share + LR"(\negative.qplh)", -2)}, "1 2 5"},
        {{busy}, "1 3 (5)"},
        {{MakePlaceholder(share + LR"(\complete.qplh)", 100)}, "1 3 (5)"},
        {{idle, missing, busy, outside}, "1 2 3 4 (5)"},
        {{nested}, "1 2 4 (5)"},
        {{MakeFile(nested + LR"(\inner.txt)")}, "1 4 5"},
    };
    for (const auto& [paths, expected] : cases)
        EXPECT_EQ(MenuFor(paths), expected) << testing::PrintToString(paths);
}

TEST_F(MenuTest, TheSharesPropertiesDecide)
{
    // Flipping bit 0x20 changes the case of an ASCII letter, so such a name differs from the
    // user's in case alone.
    std::wstring otherCase = UserName();
    otherCase[0] ^= 0x20;
    // An empty owner passes for the user, a different spelling does not. In the bencoded entry, 31
    // is the length of the key that takes item 5 away. An entry that cannot be parsed leaves just
    // item 1.
    const std::pair<ShareSettings, const char*> cases[] = {
        {{.type = 1}, "1 4 (5)"},
        {{.mode = 0}, "1"},
        {{.owner = otherCase}, "1"},
        {{.owner = L""}, "1 4 5"},
        {{.moreEntries = "31:disable_remove_from_all_devicesi1e"}, "1 4"},
        {{.moreEntries = "malformed"}, "1"},
    };
    for (const auto& [settings, expected] : cases) {
        MakeShare(share, settings.Encode());
        EXPECT_EQ(MenuFor({local}), expected) << settings.Encode();
    }
}

TEST_F(MenuTest, OnlyADwordZeroSwitchesSharingOff)
{
    // The type counts as well as the value: four zero bytes stored as REG_BINARY leave item 1 in
    // place.
    for (const auto& [type, data, expected] : {std::tuple(REG_DWORD, "\0\0\0\0"s, "4 5"),
                                               {REG_DWORD, "\2\0\0\0"s, "1 4 5"},
                                               {REG_BINARY, "\0\0\0\0"s, "1 4 5"}}) {
        SetValue(HKEY_CURRENT_USER, kSettingsKey, L"ShellMenuFileSharingEnable", static_cast<DWORD>(type), data);
        EXPECT_EQ(MenuFor({local}), expected);
    }
}

TEST_F(MenuTest, ALongPathIsNotTakenForTheItemThatItsStartNames)
{
    const std::wstring start = LR"(\\?\)" + share + L'\\';
    // The folder's path has 259 characters and the file's 263. Cut to 259, the file's path would
    // name the folder, and item 2 would appear as it does for a subfolder.
    const std::wstring cut = MakeFolder(start + std::wstring(259 - start.size(), L'n'));
    EXPECT_EQ(MenuFor({MakeFile(cut + L".txt")}), "1 4 5");
}

TEST_F(MenuTest, KeepsToItsIdentifiersAndPosition)
{
    constexpr UINT kFirst = ContextMenu::kFirstId;
    // Item n has the identifier kFirst + n, so offset 0 belongs to no item. The result is the
    // highest usable offset plus one, up to 6: a limit of kFirst + 4 gives 5 and leaves item 5
    // out.
    const std::tuple<UINT, HRESULT, const char*> cases[] = {
        {UINT_MAX, 6, "90 1 2 3 4 (5) 91"}, {kFirst + 5, 6, "90 1 2 3 4 (5) 91"},
        {kFirst + 4, 5, "90 1 2 3 4 91"},   {kFirst, 1, "90 91"},
        {kFirst - 1, 0, "90 91"},
    };
    for (const auto& [lastId, result, expected] : cases) {
        const ContextMenu menu = NewMenu();
        AppendMenuW(menu.menu.get(), MF_STRING, kFirst + 90, L"before");
        AppendMenuW(menu.menu.get(), MF_STRING, kFirst + 91, L"after");
        menu.Select(MakeDataObject(DropBlock({subfolder, busy})).Get());
        // Position 1 places the new items between the two that the test has added.
        EXPECT_EQ(menu.Query(lastId, CMF_NORMAL, 1), result);
        EXPECT_EQ(menu.Summary(), expected);
        for (const ShownItem& item : menu.Items())
            EXPECT_EQ(item.picture != nullptr, item.command < 90) << item.text;
    }
    EXPECT_EQ(NewMenu().Open({outside}), 6) << "however few items there are";
}

TEST_F(MenuTest, AFailedQueryLeavesNoSelectionBehind)
{
    for (const ComPtr<IDataObject>& unusable : {MakeDataObject(std::nullopt), ComPtr<IDataObject>()}) {
        const ContextMenu menu = NewMenu();
        menu.Open({local});
        menu.Select(unusable.Get());
        EXPECT_EQ(menu.Query(), E_NOTIMPL);
        menu.Invoke(Share);
        // The bencoded command carries an empty file list, so the local file selected earlier has
        // been forgotten.
        EXPECT_THAT(application.NextCommand(), ElementsAre("d6:actioni7e5:filesle4:lasti1ee"));
    }
}

TEST_F(MenuTest, ItemsCarryPicturesThatFilesCanReplace)
{
    const int size = GetSystemMetrics(SM_CXMENUCHECK);
    const auto expectColours = [&](const std::vector<std::uint32_t>& colours) {
        const ContextMenu menu = NewMenu();
        menu.Open({subfolder, busy});
        for (const ShownItem& item : menu.Items()) {
            const Pixels pixels = PixelsOf(item.picture);
            EXPECT_EQ(pixels.width, size);
            EXPECT_GT(pixels.Count(colours.at(item.command - 1)), 2) << item.text;
        }
        EXPECT_LT(PixelsOf(menu.Items().at(4).picture).At(0, size - 1) >> 24, 16U) << "a transparent corner";

        MENUINFO style{sizeof style, MIM_STYLE, 0, 0, nullptr, 0, 0};
        GetMenuInfo(menu.menu.get(), &style);
        EXPECT_EQ(style.dwStyle, DWORD{MNS_CHECKORBMP});
    };
    expectColours({0x1668DC, 0x1668DC, 0x1668DC, 0xE07B00, 0xD1242F});
    MakeFile(folder / LR"(bin\menu_remove.ico)", SolidIconFile(0xFF00FF00));
    // A file that holds no icon leaves the built-in picture, so item 5 keeps its colour while item
    // 4 turns green.
    MakeFile(folder / LR"(bin\menu_destroy.ico)", "not an icon");
    expectColours({0x1668DC, 0x1668DC, 0x1668DC, 0x00FF00, 0xD1242F});
}

TEST_F(MenuTest, HelpTextsAreTheOnlyCommandStrings)
{
    const ComPtr<IContextMenu> handler = NewMenu().handler;
    wchar_t text[] = L"##########";
    auto* buffer = reinterpret_cast<char*>(text);
    // The limit counts characters including the terminator: 8 leaves room for "Sync to" and a
    // null, and the two # behind them must survive.
    EXPECT_EQ(handler->GetCommandString(Download, GCS_HELPTEXTW, nullptr, buffer, 8), S_OK);
    EXPECT_EQ(std::wstring(text, 10), L"Sync to\0##"s);
    std::string narrow(32, '#');
    EXPECT_EQ(handler->GetCommandString(Download, GCS_HELPTEXTA, nullptr, narrow.data(), 8), S_OK);
    EXPECT_EQ(narrow, "Sync to\0"s + std::string(24, '#'));
    EXPECT_EQ(handler->GetCommandString(Download, GCS_HELPTEXTW, nullptr, nullptr, 8), E_POINTER);
    EXPECT_EQ(handler->GetCommandString(Download, GCS_VERBW, nullptr, buffer, 8), E_INVALIDARG);
    EXPECT_EQ(handler->GetCommandString(Download, GCS_VALIDATEW, nullptr, nullptr, 0), E_INVALIDARG);
    EXPECT_EQ(handler->GetCommandString(6, GCS_HELPTEXTW, nullptr, buffer, 8), E_INVALIDARG);
}

TEST_F(MenuTest, HasOneIdentityAndLetsGoOfTheDataObject)
{
    const ComPtr<IDataObject> selection = MakeDataObject(DropBlock({local}));
    {
        const ContextMenu menu = NewMenu();
        menu.Select(selection.Get());
        // Selecting twice also shows whether the reference from the first call is given back.
        menu.Select(selection.Get());
        ComPtr<IUnknown> identity;
        ComPtr<IShellExtInit> init;
        menu.handler->QueryInterface(IID_IUnknown, Out(identity));
        identity->QueryInterface(IID_IShellExtInit, Out(init));
        EXPECT_EQ(identity.Get(), init.Get());
    }
    // Release returns the remaining count, so this pair reads it without changing it. The 1 is the
    // test's own reference.
    selection->AddRef();
    EXPECT_EQ(selection->Release(), 1U);
}

TEST_F(MenuTest, LogsItsReasons)
{
    SetSwitch(L"ShellExtLog", 1);
    const ContextMenu menu = NewMenu();
    menu.Select(MakeDataObject(std::nullopt).Get());
    // The flag ends the query before the data object is read, which is why no GetData line follows
    // this call in the log.
    EXPECT_EQ(menu.Query(0x7FFF, ContextMenu::kUsualFlags | CMF_VERBSONLY), E_NOTIMPL);
    menu.Query();
    menu.Open({subfolder, busy});
    SetSwitch(L"ShellMenuFileSharingEnable", 0);
    menu.Open({MakeShare(share, ShareSettings{.owner = L"somebody"}.Encode())});

    const wchar_t* const called = L"Called context menu";
    // The "called" line appears once for each of the four queries, followed by the reasons for
    // that query's outcome.
    EXPECT_THAT(
        Logged(L"ShellExtCM.log"),
        ElementsAre(L"=== start ===", called, L"Skip shortcut target", called,
                    L"Context menu: GetData failed (80040064); mh : 0", called, L"Added menu item - share with wexo",
                    L"Added menu item - download", L"Added menu item - cancel downloading",
                    L"Added menu item - remove from this", L"Added menu item - remove from all", L"End of menu handler",
                    called, L"File sharing is disabled",
                    L"Selective Wexo: inWexoFolder(1) isSelectiveFolder(1) isOwner(0)", L"End of menu handler"));
}

}  // namespace
