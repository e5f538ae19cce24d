#include "support/StandInApplication.h"

#include <utility>

namespace support {

StandInApplication::StandInApplication(Endpoint endpoint)
    : endpoint(endpoint),
      pipe(Own(CreateNamedPipeW(endpoint.pipe, PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE, 1, 4096,
                                4096, 0, nullptr))),
      mutex(Own(CreateMutexW(nullptr, FALSE, endpoint.mutex)))
{
    Require(pipe && mutex, "serve " + Utf8(endpoint.pipe));
    server = std::thread(&StandInApplication::Serve, this);
}

StandInApplication::~StandInApplication()
{
    Handle last = Occupy();
    stopping = true;
    last.reset();
    server.join();
}

Messages StandInApplication::NextCommand()
{
    Messages command;
    const bool arrived = Eventually([&] {
        const std::lock_guard guard(lock);
        if (commands.empty())
            return false;
        command = std::move(commands.front());
        commands.erase(commands.begin());
        return true;
    });
    Require(arrived, "receive a command");
    return command;
}

bool StandInApplication::IsIdle()
{
    const Handle turn = Occupy();
    const std::lock_guard guard(lock);
    return commands.empty();
}

Handle StandInApplication::Occupy() const
{
    Handle client;
    const bool connected = Eventually([&] {
        client = Own(CreateFileW(endpoint.pipe, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        return client != nullptr;
    });
    Require(connected, "connect to the stand-in");
    return client;
}

void StandInApplication::Serve()
{
    do {
        ConnectNamedPipe(pipe.get(), nullptr);
        Messages command;
        for (std::string message;;) {
            char piece[4096];
            DWORD read = 0;
            const bool complete = ReadFile(pipe.get(), piece, sizeof piece, &read, nullptr);
            if (!complete && GetLastError() != ERROR_MORE_DATA)
                break;
            message.append(piece, read);
            if (complete)
                command.push_back(std::exchange(message, {}));
        }
        if (const std::lock_guard guard(lock); !command.empty())
            commands.push_back(std::move(command));
        DisconnectNamedPipe(pipe.get());
    } while (!stopping);
}

std::wstring StandInProgram()
{
    return ProgramFolder() + LR"(\..\tests\Plendor Wexo.exe)";
}

}  // namespace support
