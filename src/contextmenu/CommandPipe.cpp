#include "contextmenu/CommandPipe.h"

#include <memory>
#include <tuple>

#include "core/ComBoundary.h"
#include "core/Module.h"
#include "core/Product.h"
#include "core/RefCountedObject.h"
#include "fs/util/FileSystem.h"
#include "fs/util/PathVector.h"
#include "util/BencWriter.h"

namespace wexo {
namespace {

struct Channel {
    Scope scope;
    const wchar_t* mutex;  // exists while the pipe is served
    const wchar_t* pipe;
};

constexpr Channel kChannels[] = {
    {Scope::PerUser, LR"(Local\pipewexocmd_wexo)", LR"(\\.\pipe\wexocmd_wexo)"},
    {Scope::MachineWide, LR"(Global\pipewexocmd_wexo)", LR"(\\.\pipe\wexosvccmd_wexo)"},
};

constexpr wchar_t kApplicationFile[] = WEXO_PRODUCT_NAME L".exe";
constexpr DWORD kProbeIntervalMs = 100;

// 30 seconds from its making, on a clock that cannot be set back.
class Deadline {
public:
    [[nodiscard]] bool HasPassed() const noexcept { return GetTickCount64() >= end; }

private:
    const ULONGLONG end = GetTickCount64() + 30'000;
};

bool StartApplication()
{
    // Anything else would run whatever has that name on the host's current drive or in its current folder.
    const std::wstring folder = GetInstallLocation(HKEY_CURRENT_USER);
    const std::wstring program = JoinPath(folder, kApplicationFile);
    if (!IsAbsolutePath(folder) || !IsExistingFile(program.c_str()))
        return false;

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return false;
    const UniqueHandle process(started.hProcess);
    const UniqueHandle thread(started.hThread);
    return true;
}

// Empty when the application does not announce its pipe in time.
std::wstring AwaitUserPipe()
{
    const Deadline deadline;
    std::wstring pipe;
    do {
        Sleep(kProbeIntervalMs);
        pipe = SelectCommandPipe(Scope::PerUser);
    } while (pipe.empty() && !deadline.HasPassed());
    return pipe;
}

UniqueFile TryOpenPipe(const std::wstring& name)
{
    // The server may learn who we are, but not act as the user.
    return UniqueFile(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
}

UniqueFile OpenPipe(const std::wstring& name)
{
    UniqueFile pipe = TryOpenPipe(name);
    if (pipe || GetLastError() != ERROR_PIPE_BUSY)
        return pipe;

    // A server that is done with one client may close its pipe before it makes the next, so now "not found" is a
    // reason to go on waiting, too.
    const Deadline deadline;
    while (!deadline.HasPassed()) {
        if (!WaitNamedPipeW(name.c_str(), kProbeIntervalMs) && GetLastError() != ERROR_SEM_TIMEOUT)
            Sleep(kProbeIntervalMs);
        pipe = TryOpenPipe(name);
        if (pipe || (GetLastError() != ERROR_PIPE_BUSY && GetLastError() != ERROR_FILE_NOT_FOUND))
            break;
    }
    return pipe;
}

// One write, and so one pipe message. A failure does not hold back the messages that follow.
void Send(HANDLE pipe, const BencValue& message)
{
    constexpr std::size_t kUsualSize = 4096;

    OutputBuffer bytes;
    bytes.Reserve(kUsualSize, 1);
    BencWrite(bytes, message);
    DWORD written = 0;
    if (bytes.Size() != 0)
        WriteFile(pipe, bytes.Data(), static_cast<DWORD>(bytes.Size()), &written, nullptr);
}

struct Delivery {
    std::wstring pipe;
    CommandMessages messages;
    UniqueModule module;
};

// Frees everything but the reference to the module, and answers that.
HMODULE Deliver(std::unique_ptr<Delivery> delivery) noexcept
{
    std::ignore = ComBoundary([&] {
        CommandWorker(std::move(delivery->pipe), delivery->messages);
        return S_OK;
    });
    return delivery->module.Release();
}

DWORD WINAPI WorkerThread(void* delivery) noexcept
{
    const HMODULE module = Deliver(std::unique_ptr<Delivery>(static_cast<Delivery*>(delivery)));

    // The host may have let go of us long ago. Then this unloads the code that is running, and must not return to it.
    FreeLibraryAndExitThread(module, 0);
}

}  // namespace

std::wstring SelectCommandPipe(Scope scope)
{
    for (const Channel& channel : kChannels) {
        const bool applies = scope == channel.scope || scope == Scope::NotDetermined;
        if (applies && UniqueHandle(OpenMutexW(SYNCHRONIZE, FALSE, channel.mutex)))
            return channel.pipe;
    }
    return {};
}

HRESULT StartCommandWorker(std::wstring pipe, CommandMessages messages)
{
    auto delivery = std::make_unique<Delivery>(Delivery{std::move(pipe), std::move(messages), PinOwnModule()});
    if (!delivery->module || !UniqueHandle(CreateThread(nullptr, 0, WorkerThread, delivery.get(), 0, nullptr)))
        return E_FAIL;
    std::ignore = delivery.release();  // the thread's from here on
    return S_OK;
}

void CommandWorker(std::wstring pipe, const CommandMessages& messages)
{
    const RefCountedObject live;
    if (pipe.empty() && StartApplication())
        pipe = AwaitUserPipe();
    if (pipe.empty())
        return;

    const UniqueFile connection = OpenPipe(pipe);
    DWORD mode = PIPE_READMODE_MESSAGE;
    if (!connection || !SetNamedPipeHandleState(connection.Get(), &mode, nullptr, nullptr))
        return;
    for (const BencValue& message : messages)
        Send(connection.Get(), message);
}

}  // namespace wexo
