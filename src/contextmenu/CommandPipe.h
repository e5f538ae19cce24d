// Delivering commands to the application. Nothing is read back, and nobody learns of a failed delivery.
#pragma once

#include <string>

#include "contextmenu/CommandMessages.h"
#include "contextmenu/InstallScope.h"

namespace wexo {

// The pipe that a running application of this scope announces; empty when none does. Never blocks.
[[nodiscard]] std::wstring SelectCommandPipe(Scope scope);

// Runs CommandWorker on a thread of its own, which keeps this module loaded until it ends.
[[nodiscard]] HRESULT StartCommandWorker(std::wstring pipe, CommandMessages messages);

// Writes the messages to the pipe. Without one, it first starts the user's own installation of the application.
// Blocks: up to 30 seconds for that start, as long again for a busy pipe, and for the writes.
void CommandWorker(std::wstring pipe, const CommandMessages& messages);

}  // namespace wexo
