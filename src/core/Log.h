// The diagnostic log. It is off unless the registry says otherwise, and its failures never reach the caller.
#pragma once

#include "core/ScopedLock.h"

namespace wexo {

// Defined by each extension: its log's file name, with a backslash in front.
extern const wchar_t LogFileName[];

// Guards all of the log. It is the innermost lock: code that holds any other may log.
inline CriticalSection LoggerLock;

// Writes one line; the format is that of util/string/strfmt.h. Formats nothing while the log is off.
void LogMessage(const wchar_t* format, ...) noexcept;

// Reads the switch, opens or closes the log to match, and answers whether it is on.
bool RefreshLogSwitch() noexcept;

// The two functions above do nothing before the first of these and after the second.
void CreateLogger();
void DestroyLogger() noexcept;

}  // namespace wexo
