#include "support/Platform.h"

#include <malloc.h>

#include <stdexcept>
#include <thread>

namespace support {

void Require(bool holds, const std::string& what)
{
    if (!holds)
        throw std::runtime_error("failed to " + what + " (last error " + std::to_string(GetLastError()) + ")");
}

std::string Utf8(const std::wstring& text)
{
    std::string bytes(3 * text.size(), '\0');
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                                         static_cast<int>(bytes.size()), nullptr, nullptr);
    return bytes.substr(0, static_cast<std::size_t>(size));
}

std::wstring UserName()
{
    wchar_t name[256];
    DWORD size = std::size(name);
    Require(GetUserNameW(name, &size), "read the user's name");
    return name;
}

std::wstring ProgramFolder()
{
    wchar_t buffer[1024];
    const std::wstring path(buffer, GetModuleFileNameW(nullptr, buffer, std::size(buffer)));
    return path.substr(0, path.rfind(L'\\'));
}

Handle Own(HANDLE handle)
{
    return handle && handle != INVALID_HANDLE_VALUE ? Handle(handle, CloseHandle) : nullptr;
}

bool Eventually(const std::function<bool()>& condition)
{
    for (const DWORD start = GetTickCount(); GetTickCount() - start < 60'000; Sleep(1)) {
        if (condition())
            return true;
    }
    return false;
}

void Meet(std::atomic<int>& arrived, int count)
{
    for (++arrived; arrived < count;)
        std::this_thread::yield();
}

void RunOnSmallStack(const std::function<void()>& work)
{
    bool finished = false;
    std::thread([&] {
        MEMORY_BASIC_INFORMATION stack{};
        VirtualQuery(&stack, &stack, sizeof stack);
        const auto left = reinterpret_cast<char*>(&stack) - static_cast<char*>(stack.AllocationBase);
        volatile char* ballast = static_cast<char*>(_alloca(static_cast<std::size_t>(left - 256 * 1024)));
        *ballast = 0;
        work();
        finished = *ballast == 0;
    }).join();
    Require(finished, "stay within the stack");  // Wine ends only the thread that overflows
}

Program::Program(std::wstring commandLine)
{
    wchar_t folder[MAX_PATH];
    wchar_t path[MAX_PATH];
    Require(GetTempPathW(MAX_PATH, folder) && GetTempFileNameW(folder, L"out", 0, path), "name an output file");
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    output = Own(CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, &inherited, CREATE_ALWAYS,
                             FILE_FLAG_DELETE_ON_CLOSE, nullptr));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = output.get();
    PROCESS_INFORMATION started{};
    Require(
        CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started),
        "start " + Utf8(commandLine));
    CloseHandle(started.hThread);
    process = Own(started.hProcess);
}

DWORD Program::Wait()
{
    if (WaitForSingleObject(process.get(), 120'000) != WAIT_OBJECT_0) {
        TerminateProcess(process.get(), 1);
        throw std::runtime_error("a child process hangs");
    }
    DWORD code = 1;
    GetExitCodeProcess(process.get(), &code);
    return code;
}

std::string Program::Output() const
{
    std::string text(GetFileSize(output.get(), nullptr), '\0');
    OVERLAPPED start{};
    DWORD read = 0;
    ReadFile(output.get(), text.data(), static_cast<DWORD>(text.size()), &read, &start);
    return text;
}

}  // namespace support
