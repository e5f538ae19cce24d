// What a host may expect of both DLLs: no crash, no hang and no leak, whatever it or the disk does.

#include <span>

#include "support/ExtensionTest.h"

namespace {

using namespace support;

// Brings up both DLLs, an application that takes their commands, and a share with one plain file
// and one placeholder for them to judge. UseEverything is the common workload: it checks the
// answers as well as causing the work, and the leak and thread tests repeat it.
class GoodGuestTest : public MenuDllTest {
protected:
    GoodGuestTest() { SetSwitch(L"EnableOverlay", 1); }

    // Creates, uses and releases every class once.
    void UseEverything() const
    {
        EXPECT_EQ(MenuFor({local, placeholder}), "1 3 4 (5)");
        const FileIcons icons = ExtractIcons(NewIconHandler().Get(), placeholder);
        ASSERT_EQ(icons.result, S_OK);
        EXPECT_EQ(PixelsOf(icons.large).At(196, 124), 0xFF00C3FF);
        const Overlays overlays(overlayExtension);
        EXPECT_EQ(overlays.Of(share), "read-write");
        EXPECT_EQ(overlays.Of(local), "done");
    }

    // The redirection below works on this module, so it is declared after it and is undone before
    // the module goes.
    Extension overlayExtension{MakeCopy(BuiltDll(kOverlayDll), folder / L"bin\\" + kOverlayDll)};
    Redirection overlayData = RedirectApplicationData(overlayExtension.Module(), folder.Path());
    StandInApplication application;
    const std::wstring share = MakeShare(folder / L"share");
    const std::wstring local = MakeFile(share + LR"(\local.txt)");
    const std::wstring placeholder = MakePlaceholder(share + LR"(\a.txt.qplh)", 50);
};

// ---- Leaks ----

struct Usage {
    // All three count what the whole process holds, not one DLL, so they mean something only as a
    // difference between two measurements.
    int handles = 0;
    int gdiObjects = 0;
    std::int64_t heapBytes = 0;
};

// By probing, since Wine's counters stay at 0.
Usage MeasureUsage()
{
    Usage usage;
    for (std::uintptr_t value = 1; value < 0x10000; ++value) {
        DWORD flags = 0;
        usage.handles += value % 4 == 0 && GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags);
        usage.gdiObjects += GetObjectType(reinterpret_cast<HGDIOBJ>(value)) != 0;
    }
    HANDLE heaps[64];
    for (const HANDLE heap : std::span(heaps, GetProcessHeaps(std::size(heaps), heaps))) {
        HeapLock(heap);
        // HeapWalk starts from a zeroed entry and moves it on with each call. Only busy blocks
        // count, since freed ones may stay in the heap. The lock keeps other threads from changing
        // the heap meanwhile.
        for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(heap, &entry);)
            usage.heapBytes += entry.wFlags & PROCESS_HEAP_ENTRY_BUSY ? entry.cbData : 0;
        HeapUnlock(heap);
    }
    return usage;
}

TEST(LeakProbe, SeesWhatIsHeld)
{
    const auto hold = [] {
        return std::tuple(Own(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
                          Own(CopyIcon(LoadIconW(nullptr, IDI_ERROR))), std::string(20'000, 'x'));
    };
    // The result is thrown away at once. What is set up only on first use is thereby already part
    // of the first measurement.
    hold();
    const Usage before = MeasureUsage();
    const auto held = hold();
    const Usage after = MeasureUsage();
    EXPECT_GT(after.handles, before.handles);
    EXPECT_GT(after.gdiObjects, before.gdiObjects);
    EXPECT_GE(after.heapBytes, before.heapBytes + 20'000);
}

TEST_F(GoodGuestTest, LeaksNothing)
{
    const Redirection workers = AwaitWorkers(extension);
    const auto usageAfter = [&](int cycles) {
        for (; cycles > 0 && !HasFailure(); --cycles) {
            UseEverything();
            const ContextMenu menu = NewMenu();
            // The second Open has to let go of what the first one held, or the cycles would add it
            // up.
            menu.Open({local});
            menu.Open({local, placeholder});
            menu.Invoke(RemoveFromThisDevice);
            EXPECT_EQ(application.NextCommand().size(), 2U);
        }
        return MeasureUsage();
    };
    // Ten cycles let one-time allocations settle. After 300 more, handles and GDI objects must
    // match exactly, while the heap may grow by 16,384 bytes, about 54 a cycle, so a steady leak
    // of 55 bytes a cycle is caught.
    const Usage before = usageAfter(10);
    const Usage after = usageAfter(300);
    EXPECT_EQ(after.handles, before.handles);
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    EXPECT_LE(after.heapBytes, before.heapBytes + 16 * 1024);
}

// ---- Hostile shares ----

TEST_F(GoodGuestTest, AnswersHostileMetadataAtOnceOnASmallStack)
{
    const std::wstring properties = share + LR"(\.wexo\FolderType)";
    const std::wstring status = placeholder + L":com.plendor.Wexo";
    const auto expectNoShare = [&] {
        RunOnSmallStack([&] {
            const Apartment thread;
            const DWORD start = GetTickCount();
            EXPECT_EQ(MenuFor({placeholder}), "1");
            EXPECT_EQ(Overlays(overlayExtension).Of(local), "none");
            EXPECT_EQ(ExtractIcons(NewIconHandler().Get(), placeholder, 0).result, S_OK);
            EXPECT_LT(GetTickCount() - start, 60'000U) << "not a hang, even under an emulator";
        });
    };
    // Both texts have 8,192 characters. A reader that called itself once for each "l" would go
    // thousands of calls deep, which the small stack is there to expose.
    for (const std::string& nesting : {std::string(8192, 'l'), std::string(4096, 'l') + std::string(4096, 'e')}) {
        MakeFile(properties, nesting);
        MakeFile(status, nesting);
        expectNoShare();
    }

    MakeShare(share);
    // 3 GiB is 3,221,225,472 bytes, more than a signed 32-bit size can hold. The size alone has to
    // be enough to turn the files down, without a single read.
    ResizeFile(properties, 3LL << 30);
    ResizeFile(status, 3LL << 30);
    std::atomic<int> reads = 0;
    // The counter is at least 1 after the increment, so a read is counted and then fails.
    const auto menuReads = REDIRECT_IN(extension.Module(), ReadFile, [&](auto...) { return ++reads == 0; });
    const auto overlayReads = REDIRECT_IN(overlayExtension.Module(), ReadFile, [&](auto...) { return ++reads == 0; });
    expectNoShare();
    EXPECT_EQ(reads, 0);
}

// ---- Threads and processes ----

TEST_F(GoodGuestTest, EightThreadsGetRightAnswersWhileTheLogComesAndGoes)
{
    std::atomic<int> arrived = 0;
    std::vector<std::jthread> threads;
    for (DWORD number = 0; number < 8; ++number) {
        threads.emplace_back([&, number] {
            const Apartment thread;
            Meet(arrived, 8);
            // Half of the threads enter through the overlay first, the other half through the
            // menu, so the first use of both DLLs is contested.
            if (number % 2 == 0) {
                EXPECT_EQ(Overlays(overlayExtension).Of(local), "done");
            }
            const ContextMenu first = NewMenu();
            first.Open({local});
            EXPECT_EQ(first.Items().at(0).text, L"Share with Plendor Wexo");
            for (DWORD round = 0; round < 15; ++round) {
                // Neighbouring threads set opposite values and each flips its own in the next
                // round, so logging is switched while others are in the middle of their work.
                SetSwitch(L"ShellExtLog", (number + round) % 2);
                UseEverything();
            }
        });
    }
    // Clearing joins the threads, so the logs are read only after the last of them has finished.
    threads.clear();
    for (const wchar_t* log : {L"ShellExtCM.log", L"ShellExtIO.log"})
        EXPECT_THAT(Logged(log), testing::Contains(L"==== end ===="));
}

TEST(GoodGuest, TwoProcessesThatLogTogetherLoseNoLine)
{
    const TempFolder folder;
    MakeFolder(folder / L"ready");
    Program first(CommandLine({HostProgram(), L"log", BuiltDll(kOverlayDll), folder.Path(), L"a"}));
    Program second(CommandLine({HostProgram(), L"log", BuiltDll(kOverlayDll), folder.Path(), L"second"}));
    EXPECT_EQ(first.Wait(), 0U);
    EXPECT_EQ(second.Wait(), 0U);

    const auto messages = LogMessages(folder / LR"(Plendor Wexo\ShellExtIO.log)");
    // Each process writes 300 lines of its own and three that both have in common: 606 lines in
    // all, 603 of them different. A lost line lowers the first number.
    EXPECT_EQ(messages.size(), 2U * (300 + 3));
    EXPECT_EQ(std::set(messages.begin(), messages.end()).size(), 2U * 300 + 3);
}

TEST(GoodGuest, AHostMayLeaveAtAnyMoment)
{
    for (const wchar_t* manner : {L"exit", L"release-late", L"unload"}) {
        const TempFolder folder;
        Program host(CommandLine({HostProgram(), manner, BuiltDll(kMenuDll), folder.Path()}));
        EXPECT_EQ(host.Wait(), 42U) << manner;
    }
}

TEST(GoodGuest, ACommandArrivesAfterTheHostHasStoppedCom)
{
    const Registration registration(BuiltDll(kMenuDll), L"S");
    StandInApplication application;
    // Another client keeps the application busy, so Invoke answers before the command can be
    // delivered. It must still arrive once the apartment is gone and that client lets go.
    Handle otherClient = application.Occupy();
    {
        const Apartment apartment;
        const ContextMenu menu(CoCreate<IContextMenu>(MachineMenu));
        menu.Open({L"a"});
        EXPECT_EQ(menu.Invoke(Share), S_OK);
    }
    otherClient.reset();
    EXPECT_EQ(application.NextCommand().size(), 1U);
}

// ---- Memory ----

// Makes one allocation of a module fail.
class AllocationFailure {
public:
    AllocationFailure(const Extension& extension, int successesBefore) : remaining(successesBefore)
    {
        const auto allocate = [this](auto real, auto... arguments) {
            // The counter falls with each malloc or realloc, and the call that finds 0 gets null.
            // With 2 successes before, the third call fails and leaves -1, and later ones work
            // again. Being atomic, it fails just one call even with several threads.
            return remaining-- == 0 ? nullptr : real(arguments...);
        };
        redirections = {REDIRECT_IN(extension.Module(), malloc, allocate),
                        REDIRECT_IN(extension.Module(), realloc, allocate)};
    }

    [[nodiscard]] bool Happened() const { return remaining < 0; }

private:
    std::atomic<int> remaining;
    // Declared last so that the redirections end before the counter they use is gone.
    std::vector<Redirection> redirections;
};

// Runs `attempt` on a fresh module with its first allocation failing, then its second, and so on, and after each once
// more without any failure. Answers the results that came up.
std::set<HRESULT> ResultsWithoutMemory(const wchar_t* dll, const std::wstring& folder,
                                       const std::function<HRESULT(const Extension&)>& attempt)
{
    const std::wstring path = MakeCopy(BuiltDll(dll), folder + LR"(\fresh\)" + dll);
    std::set<HRESULT> results;
    for (int successes = 0;; ++successes) {
        Extension extension(path);
        const auto applicationData = RedirectApplicationData(extension.Module(), folder);
        const AllocationFailure failure(extension, successes);
        results.insert(attempt(extension));
        // No failure means that the attempt needs no more allocations than were let through. With
        // five allocations, rounds 0 to 4 fail one each and round 5 ends the search.
        if (!failure.Happened())
            return results;
        EXPECT_EQ(attempt(extension), S_OK) << "after allocation " << successes << " failed";
    }
}

TEST_F(GoodGuestTest, AFailedAllocationInTheMenuIsAnErrorCode)
{
    SetSwitch(L"ShellExtLog", 1);
    const auto results = ResultsWithoutMemory(kMenuDll, folder.Path(), [&](const Extension& fresh) {
        const Redirection workers = AwaitWorkers(fresh);
        ComPtr<IContextMenu> handler;
        HRESULT result = fresh.TryCreate(UserMenu, IID_IContextMenu, Out(handler));
        if (FAILED(result))
            return result;
        const ContextMenu menu(handler);
        result = menu.Open({local, placeholder});
        // A failed Open must leave no half-built menu behind, so the summary is then empty.
        EXPECT_EQ(menu.Summary(), SUCCEEDED(result) ? "1 3 4 (5)" : "");
        return FAILED(result) ? result : menu.Invoke(Download);
    });
    EXPECT_THAT(results, testing::UnorderedElementsAre(S_OK, E_OUTOFMEMORY));
}

TEST_F(GoodGuestTest, AFailedAllocationInTheIconOrAnInstallIsAnErrorCode)
{
    const auto results = ResultsWithoutMemory(kMenuDll, folder.Path(), [&](const Extension& fresh) {
        ComPtr<IExtractIconW> handler;
        HRESULT result = fresh.TryCreate(UserIcon, IID_IExtractIconW, Out(handler));
        if (SUCCEEDED(result))
            result = ExtractIcons(handler.Get(), placeholder, 0).result;
        return FAILED(result) ? result : fresh.Install(nullptr);
    });
    EXPECT_THAT(results, testing::UnorderedElementsAre(S_OK, E_OUTOFMEMORY));
}

TEST_F(GoodGuestTest, ExceptionsWorkBesideTheCompilersSharedRuntime)
{
    // Any module will do: the start-up code goes by the name.
    ASSERT_TRUE(LoadLibraryW(MakeCopy(BuiltDll(kOverlayDll), folder / L"libgcc_s_dw2-1.dll").c_str()));
    const Extension fresh(MakeCopy(BuiltDll(kOverlayDll), folder / kOverlayDll));
    // The very first allocation fails, and the module must turn that into an error code although a
    // library of that name was loaded before it.
    const AllocationFailure failure(fresh, 0);
    EXPECT_EQ(fresh.Install(nullptr), E_OUTOFMEMORY);
}

TEST_F(GoodGuestTest, AFailedAllocationInAnOverlayIsAnErrorCodeOrANo)
{
    const auto results = ResultsWithoutMemory(kOverlayDll, folder.Path(), [&](const Extension& fresh) {
        Overlays::Identifier overlay;
        HRESULT result = fresh.TryCreate(DoneOverlay, IID_IShellIconOverlayIdentifier, Out(overlay));
        wchar_t path[MAX_PATH];
        int index = 0;
        DWORD flags = 0;
        if (SUCCEEDED(result))
            result = overlay->GetOverlayInfo(path, MAX_PATH, &index, &flags);
        if (SUCCEEDED(result)) {
            // IsMemberOf may answer S_FALSE when memory runs out, but no failure code. The repeat
            // in ResultsWithoutMemory then expects S_OK, so such a no must not be remembered.
            result = overlay->IsMemberOf(local.c_str(), 0);
            EXPECT_TRUE(SUCCEEDED(result));
        }
        return result;
    });
    EXPECT_THAT(results, testing::UnorderedElementsAre(S_OK, S_FALSE, E_OUTOFMEMORY));
}

}  // namespace
