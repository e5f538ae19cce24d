// Sets the built DLLs beside the bare Windows calls that the same answers need when nothing is cached.

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "support/Files.h"
#include "support/ScratchRegistry.h"
#include "support/ShellHost.h"
#include "support/StandInApplication.h"

using namespace support;

namespace {

// One run; it answers the milliseconds that count.
using Trial = std::function<double()>;

template <class Work>
double Milliseconds(const Work& work)
{
    // steady_clock never runs backwards, so a correction of the system time during a run can't
    // falsify the result.
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

template <class Work>
Trial Repeated(int times, Work work)
{
    // The trial outlives this call, so it holds times and work by value. The lambda isn't mutable,
    // so the copied work is const and needs a const call operator, as BareOverlayCalls has.
    return [=] {
        // The clock is read once around the whole batch and the total is divided by times, so the
        // trial answers the mean of one call and the clock's own cost is spread over the batch.
        return Milliseconds([&] {
                   for (int i = 0; i < times; ++i)
                       work();
               }) /
               times;
    };
}

// The trials take turns, so that a change in the machine's speed hits them alike. The first round only warms up.
std::vector<double> Medians(const std::vector<Trial>& trials)
{
    constexpr std::size_t kRounds = 21;

    std::vector<std::vector<double>> samples(trials.size());
    // Counting from 0 up to and including kRounds gives 22 samples per trial: the warm-up at index
    // 0 and 21 that count.
    for (std::size_t round = 0; round <= kRounds; ++round) {
        for (std::size_t i = 0; i < trials.size(); ++i)
            samples[i].push_back(trials[i]());
    }
    std::vector<double> medians;
    for (std::vector<double>& times : samples) {
        // Sorting from the second element keeps the warm-up out of the order. The 21 others then
        // fill indexes 1 to 21, and 1 + 21 / 2 = 11 is the middle one, with ten on either side. An
        // even kRounds would have no such middle.
        std::sort(times.begin() + 1, times.end());
        medians.push_back(times[1 + kRounds / 2]);
    }
    return medians;
}

void Compare(const char* work, const Trial& ours, const Trial& baseline, double bound)
{
    const std::vector<double> times = Medians({ours, baseline});
    // A ratio above the bound only adds a word to the printed line. It throws nothing, so the
    // program still ends with 0.
    const double ratio = times[0] / times[1];
    std::printf("%-52s %9.3f %9.3f %6.2f %6.2f%s\n", work, times[0], times[1], ratio, bound,
                ratio > bound ? "  MISSED" : "");
}

void Report(const char* work, const Trial& trial)
{
    std::printf("%-52s %9.3f\n", work, Medians({trial})[0]);
}

// The bare calls behind the three IsMemberOf for one file, with every path made beforehand.
class BareOverlayCalls {
public:
    BareOverlayCalls(const std::wstring& file, const std::wstring& share)
        : file(file), ownMarker(file + kMarker), properties(share.empty() ? L"" : share + LR"(\.wexo\FolderType)")
    {
        // The added backslash makes the loop take the last component too. For a share C:\t\share
        // the prefixes are C:, C:\t and C:\t\share, and each gets the marker's path appended.
        // Without a share, the file's own path is walked the same way.
        const std::wstring searched = (share.empty() ? file : share) + L'\\';
        for (std::size_t end = searched.find(L'\\'); end != searched.npos; end = searched.find(L'\\', end + 1))
            markers.push_back(searched.substr(0, end) + kMarker);
    }

    void operator()() const
    {
        // The answers are dropped here and below, because only the time the calls take matters.
        GetFileAttributesW(ownMarker.c_str());
        GetFileAttributesW(ownMarker.c_str());
        GetFileAttributesW(file.c_str());

        HKEY key = nullptr;
        BYTE data[256];
        // size goes in as the room offered to the registry query and comes back changed. ReadFile
        // later uses it for the number of bytes read, so it has to be set afresh before it serves
        // as a capacity again.
        DWORD size = sizeof(DWORD);
        RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key);
        RegQueryValueExW(key, L"EnableOverlay", nullptr, nullptr, data, &size);
        RegCloseKey(key);

        for (const std::wstring& marker : markers)
            GetFileAttributesW(marker.c_str());
        // Outside any share the baseline ends here, without the cost of reading a file or asking
        // for the user's name.
        if (properties.empty())
            return;

        const HANDLE source =
            CreateFileW(properties.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ReadFile(source, data, sizeof data, &size, nullptr);
        CloseHandle(source);
        wchar_t user[256];
        // GetUserNameW counts in characters, not bytes: std::size gives 256, where sizeof would
        // promise twice the room there is.
        size = std::size(user);
        GetUserNameW(user, &size);
    }

private:
    // It starts with a backslash, so it fits behind a path that doesn't end in one.
    static constexpr wchar_t kMarker[] = LR"(\.wexo\ID)";
    std::wstring file;
    std::wstring ownMarker;
    std::wstring properties;
    std::vector<std::wstring> markers;
};

void Run()
{
    // Locals are destroyed in reverse order, so overlays goes before the overlayDll it was made
    // from, and the apartment goes last. Keep that in mind when moving a declaration.
    const Apartment apartment;
    const TempFolder folder;
    const ScratchRegistry registry;
    SetSwitch(L"EnableOverlay", 1);
    StandInApplication application;
    const Extension menuDll(BuiltDll(kMenuDll));
    const Extension overlayDll(BuiltDll(kOverlayDll));
    const Overlays overlays(overlayDll);

    const std::wstring share = MakeShare(folder / L"share");
    const std::wstring inside = MakeFile(share + LR"(\docs\a.txt)");
    const std::wstring outside = MakeFile(folder / LR"(plain\docs\a.txt)");
    const std::wstring placeholder = MakePlaceholder(share + LR"(\docs\b.txt.qplh)", 50);
    // Of the documents that are still read, this one allocates the most per byte. A share's root has it read twice.
    const std::wstring hostile = MakeShare(folder / L"worst", std::string(8 * 1024, 'l'));
    Paths many;
    // Counting from 10,000 gives the names 10000.txt to 19999.txt, so all the paths have the same
    // length.
    while (many.size() < 10'000)
        many.push_back(MakeFile(share + LR"(\many\)" + std::to_wstring(10'000 + many.size()) + L".txt", ""));

    // The answer is checked once, while the trial is made, so a wrong one ends the program before
    // anything is timed and the check adds nothing to the figures. The trial keeps its own copy of
    // path but refers to overlays.
    const auto ask = [&](const std::wstring& path, const std::string& expected) {
        Require(overlays.Of(path) == expected, "get the right overlay");
        return Repeated(100, [&overlays, path] { std::ignore = overlays.Of(path); });
    };
    const auto newMenu = [&] { return ContextMenu(menuDll.Create<IContextMenu>(UserMenu)); };
    const Trial query = [&] {
        const ContextMenu menu = newMenu();
        menu.Select(MakeDataObject(DropBlock(many)).Get());
        // Only this call is timed. Creating the menu, building the data object for 10,000 files
        // and checking the summary stay outside the clock, which is why this trial doesn't use
        // Repeated.
        const double time = Milliseconds([&] { menu.Query(); });
        Require(menu.Summary() == "1 4 5", "get the right menu");
        return time;
    };
    // The yardstick for the query is one attribute lookup per selected file, 10,000 in all.
    const Trial attributes = Repeated(1, [&] {
        for (const std::wstring& path : many)
            GetFileAttributesW(path.c_str());
    });
    const auto invoke = [&](int count) -> Trial {
        // The first count paths are copied when the trial is made, so count itself isn't needed
        // later. What the trial still refers to are locals of Run, which outlive it.
        return [&, paths = Paths(many.begin(), many.begin() + count)] {
            const ContextMenu menu = newMenu();
            menu.Open(paths);
            const double time = Milliseconds([&] { menu.Invoke(RemoveFromThisDevice); });
            // The messages are collected after the clock has stopped and before the next run
            // starts. There must be as many as there are paths.
            Require(application.NextCommand().size() == paths.size(), "deliver every message");
            return time;
        };
    };

    std::printf("%-52s %9s %9s %6s %6s\n", "median milliseconds", "DLL", "baseline", "ratio", "bound");
    Compare("3 x IsMemberOf, file outside any share", ask(outside, "none"),
            Repeated(100, BareOverlayCalls(outside, L"")), 1.25);
    Compare("3 x IsMemberOf, file in an owned selective share", ask(inside, "done"),
            Repeated(100, BareOverlayCalls(inside, share)), 1.5);
    // In this row and the next, the baseline column holds the DLL's own time for an ordinary share
    // instead of bare calls, so the ratio shows what the worst metadata costs.
    Compare("3 x IsMemberOf, file, worst metadata : ordinary", ask(MakeFile(hostile + LR"(\docs\a.txt)"), "none"),
            ask(inside, "done"), 15);
    Compare("3 x IsMemberOf, root, worst metadata : ordinary", ask(hostile, "none"), ask(share, "read-write"), 15);
    Compare("QueryContextMenu, 10,000 files", query, attributes, 1.5);
    // Ten times the files should take about ten times as long, which stays under 12. Work that
    // grew with the square of the count would come near 100.
    Compare("InvokeCommand, 10,000 files against 1,000", invoke(10'000), invoke(1'000), 12);
    // The temporary menu lives until the end of the statement, so its release falls within the
    // measured time.
    Report("a right-click: create, query, release", Repeated(10, [&] { newMenu().Open({inside}); }));
    Report("a placeholder icon: create, large and small, release", Repeated(5, [&] {
               Require(ExtractIcons(menuDll.Create<IExtractIconW>(UserIcon).Get(), placeholder).result == S_OK, "draw");
           }));
}

}  // namespace

int wmain()
try {
    Run();
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "bench: %s\n", error.what());
    return 1;
}
