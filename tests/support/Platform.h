// The support code knows nothing of the product's sources or of GoogleTest: it is a second opinion on every name and
// format, and the demonstration and the benchmark use it too. What goes wrong in it is thrown.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace support {

void Require(bool holds, const std::string& what);

std::string Utf8(const std::wstring& text);
std::wstring UserName();
std::wstring ProgramFolder();

// Closes a kernel handle; null for both kinds of invalid handle.
using Handle = std::shared_ptr<void>;
Handle Own(HANDLE handle);

// Polls for up to a minute.
[[nodiscard]] bool Eventually(const std::function<bool()>& condition);

// Returns once `count` threads have called it on one counter. MinGW's std::barrier now and then loses a wake-up.
void Meet(std::atomic<int>& arrived, int count);

// Runs `work` with 256 KiB of stack, whatever the system rounds a thread's stack up to.
void RunOnSmallStack(const std::function<void()>& work);

// A child process whose output is collected.
class Program {
public:
    explicit Program(std::wstring commandLine);

    // The exit code. Throws, after ending the process, when it takes more than two minutes.
    DWORD Wait();
    // After Wait.
    [[nodiscard]] std::string Output() const;

private:
    Handle process;
    Handle output;
};

}  // namespace support
