#include "core/Log.h"

#include <array>
#include <cstdarg>

#include "core/Clock.h"
#include "core/ModuleFile.h"
#include "core/Product.h"
#include "core/Registry.h"
#include "fs/util/Handle.h"
#include "fs/util/PathVector.h"
#include "util/string/Format.h"

#include <shlobj.h>

namespace wexo {
namespace {

constexpr std::uint64_t kRotateAbove = 100ULL << 20;
constexpr std::uint64_t kAtEndOfFile = ~0ULL;

// Sets a flag for as long as it lives.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) noexcept : flag(flag) { flag = true; }
    ~ScopedFlag() { flag = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& flag;
};

// Every process appends to the same file, and not every file system finds the end and writes there in one step.
// The writers take turns through a lock on a byte that no log reaches, so readers are not affected.
class TurnToAppend {
public:
    explicit TurnToAppend(HANDLE file) noexcept : file(file)
    {
        // A process that is suspended in its turn must not freeze the others.
        constexpr ULONGLONG kLongestWaitMs = 1000;

        const ULONGLONG deadline = GetTickCount64() + kLongestWaitMs;
        for (;; Sleep(1)) {
            OVERLAPPED position{};
            position.OffsetHigh = kOffsetHigh;
            held = LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &position);
            if (held || GetLastError() != ERROR_LOCK_VIOLATION || GetTickCount64() >= deadline)
                break;
        }
    }

    ~TurnToAppend()
    {
        if (held)
            UnlockFile(file, 0, kOffsetHigh, 1, 0);
    }

    TurnToAppend(const TurnToAppend&) = delete;
    TurnToAppend& operator=(const TurnToAppend&) = delete;

private:
    static constexpr DWORD kOffsetHigh = 0x4000'0000;
    HANDLE file;
    bool held = false;
};

bool IsLogSwitchOn()
{
    const auto setting = ReadSetting(RegistryRoot, L"ShellExtLog", RegistryView::Bits64);
    return setting && setting->type == REG_DWORD && setting->number != 0;
}

std::string CurrentTimestamp()
{
    const FILETIME now = UnixSecondsToFileTime(NowUnixSeconds());
    SYSTEMTIME time{};
    FileTimeToSystemTime(&now, &time);
    return LocalTimestamp(time);
}

// Used only under LoggerLock. Enabled without a file means suspended: the file was deleted, or a rotation could not
// reopen it, and nothing is written until the switch has been seen off and on again.
class Logger {
public:
    Logger();

    [[nodiscard]] bool IsEnabled() const noexcept { return enabled; }
    void Switch(bool on) noexcept;
    void Log(const std::wstring& message);

private:
    bool OpenLog();
    void CloseLog() noexcept;
    void WriteLogLine(const std::wstring& line);
    void RotateLogIfLarge();

    std::wstring logFolder;
    std::wstring logFilePath;
    std::wstring processTag;
    bool enabled = false;
    bool rotating = false;
    bool closing = false;
    std::shared_ptr<WexoHandle> file;
};

// A plain pointer, since a static destructor must not touch a Logger that DllMain had to abandon.
Logger* TheLogger = nullptr;

Logger::Logger() : processTag(FormatW(L"%s:%d", FileNamePart(HostProgramPath().c_str()), GetCurrentProcessId()))
{
    std::array<wchar_t, MAX_PATH> applicationData{};
    if (SHGetSpecialFolderPathW(nullptr, applicationData.data(), CSIDL_APPDATA, FALSE)) {
        logFolder = JoinPath(applicationData.data(), kProductName);
        logFilePath = logFolder + LogFileName;
    }
}

void Logger::Switch(bool on) noexcept
{
    if (on == enabled)
        return;
    if (!on) {
        CloseLog();
        enabled = false;
        return;
    }
    try {
        enabled = true;  // lets the start marker through
        enabled = OpenLog();
    } catch (...) {
        enabled = false;  // the next refresh tries again
    }
}

void Logger::Log(const std::wstring& message)
{
    WriteLogLine(FormatW(L"%S (%s) %s", CurrentTimestamp().c_str(), processTag.c_str(), message.c_str()));
}

bool Logger::OpenLog()
{
    if (file)
        return true;
    if (!IsCloudPath(logFolder) && !IsExistingFolder(logFolder.c_str()))
        CreateDirectoryW(logFolder.c_str(), nullptr);

    std::shared_ptr<WexoHandle> opened = CreateHandle(logFilePath, HandleType::File);
    if (!opened->Open(OpenMode::Append))
        return false;
    file = std::move(opened);
    LogMessage(L"=== start ===");
    return true;
}

void Logger::CloseLog() noexcept
{
    if (!file || closing)
        return;
    const ScopedFlag busy(closing);
    LogMessage(L"==== end ====");
    file.reset();
}

void Logger::WriteLogLine(const std::wstring& line)
{
    if (!enabled || !file)
        return;
    if (file->IsDeletePending()) {
        CloseLog();
        return;
    }

    const std::wstring text = line + L"\r\n";
    {
        const TurnToAppend turn(file->OsHandle());
        file->WriteAt(text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), kAtEndOfFile);
    }
    file->Flush();
    RotateLogIfLarge();
}

void Logger::RotateLogIfLarge()
{
    if (!file || rotating)
        return;
    const ScopedFlag busy(rotating);
    if (file->GetSize() <= kRotateAbove)
        return;

    // The first full log is the one that is kept: an existing ".old" is never replaced.
    const std::wstring oldPath = logFilePath + L".old";
    CloseLog();
    if (!MoveFileExW(logFilePath.c_str(), oldPath.c_str(), MOVEFILE_WRITE_THROUGH))
        DeleteFileW(logFilePath.c_str());
    OpenLog();
}

}  // namespace

void LogMessage(const wchar_t* format, ...) noexcept
{
    const ScopedLock guard(LoggerLock);
    if (!TheLogger || !TheLogger->IsEnabled())
        return;

    va_list arguments;
    va_start(arguments, format);
    try {
        TheLogger->Log(FormatListW(format, arguments));
    } catch (...) {
        // Out of memory. A lost line is better than an answer that depends on the log.
    }
    va_end(arguments);
}

bool RefreshLogSwitch() noexcept
{
    const ScopedLock guard(LoggerLock);
    if (!TheLogger)
        return false;
    TheLogger->Switch(IsLogSwitchOn());
    return TheLogger->IsEnabled();
}

void CreateLogger()
{
    const ScopedLock guard(LoggerLock);
    if (TheLogger)
        return;
    TheLogger = new Logger;
    RefreshLogSwitch();
}

void DestroyLogger() noexcept
{
    const ScopedLock guard(LoggerLock);
    if (TheLogger)
        TheLogger->Switch(false);
    delete std::exchange(TheLogger, nullptr);
}

}  // namespace wexo
