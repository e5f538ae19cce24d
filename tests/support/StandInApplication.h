#pragma once

#include <atomic>
#include <mutex>
#include <thread>

#include "support/Platform.h"

namespace support {

using Messages = std::vector<std::string>;

struct Endpoint {
    const wchar_t* mutex;
    const wchar_t* pipe;
};

inline constexpr Endpoint kUserEndpoint{LR"(Local\pipewexocmd_wexo)", LR"(\\.\pipe\wexocmd_wexo)"};
inline constexpr Endpoint kServiceEndpoint{LR"(Global\pipewexocmd_wexo)", LR"(\\.\pipe\wexosvccmd_wexo)"};

// Plays the application: holds its mutex, serves its pipe to one client at a time, and records the messages.
class StandInApplication {
public:
    explicit StandInApplication(Endpoint endpoint = kUserEndpoint);
    ~StandInApplication();

    // The messages of the next client that sent any, once it has hung up. Throws when none comes.
    Messages NextCommand();

    // Whether no message is waiting, after serving every client that has connected so far.
    bool IsIdle();

    // Connects, and so keeps the pipe busy.
    [[nodiscard]] Handle Occupy() const;

private:
    void Serve();

    Endpoint endpoint;
    Handle pipe;
    Handle mutex;
    std::atomic<bool> stopping = false;
    std::mutex lock;
    std::vector<Messages> commands;
    std::thread server;
};

// The stand-in as a program, "Plendor Wexo.exe", serves one command and leaves it in this file beside itself.
inline constexpr wchar_t kReceivedFile[] = L"received.txt";
std::wstring StandInProgram();

}  // namespace support
