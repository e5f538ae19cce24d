// Answers for NtQueryInformationFile, which Wine gives neither for streams nor for pending deletions.
#pragma once

#include "support/Platform.h"

#include <winternl.h>

namespace support {

// While it lives, the code that is linked into the test program gets its answers from here.
class NtAnswer {
public:
    using Handler = std::function<NTSTATUS(void* buffer, ULONG size)>;

    NtAnswer(FILE_INFORMATION_CLASS kind, Handler handler);
    ~NtAnswer();

    static Handler Status(ULONG status);
    // Decorated names with their sizes, laid out as NTFS does it.
    static Handler Streams(std::vector<std::pair<std::wstring, LONGLONG>> streams);
};

}  // namespace support
