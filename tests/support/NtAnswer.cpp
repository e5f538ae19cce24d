#include "support/NtAnswer.h"

#include <cstring>

#include "fs/util/NtQuery.h"
#include "support/Redirect.h"

namespace support {
namespace {

FILE_INFORMATION_CLASS answeredKind;
NtAnswer::Handler answer;

NTSTATUS NTAPI Query(HANDLE file, IO_STATUS_BLOCK* outcome, void* buffer, ULONG size, FILE_INFORMATION_CLASS kind)
{
    return answer && kind == answeredKind ? answer(buffer, size)
                                          : NtQueryInformationFile(file, outcome, buffer, size, kind);
}

// The function is looked up only once, so that has to happen here, before any test.
const bool installed = [] {
    const auto lookUp = REDIRECT(GetProcAddress, [](auto real, HMODULE module, const char* name) {
        return std::strcmp(name, "NtQueryInformationFile") == 0 ? std::bit_cast<FARPROC>(&Query) : real(module, name);
    });
    wexo::QueryFileInformation(nullptr, FileStandardInformation, nullptr, 0);
    return true;
}();

}  // namespace

NtAnswer::NtAnswer(FILE_INFORMATION_CLASS kind, Handler handler)
{
    answeredKind = kind;
    answer = std::move(handler);
}

NtAnswer::~NtAnswer()
{
    answer = nullptr;
}

NtAnswer::Handler NtAnswer::Status(ULONG status)
{
    return [status](void*, ULONG) { return static_cast<NTSTATUS>(status); };
}

NtAnswer::Handler NtAnswer::Streams(std::vector<std::pair<std::wstring, LONGLONG>> streams)
{
    std::string chain;
    for (const auto& stream : streams) {
        const auto& [name, size] = stream;
        constexpr std::size_t kHeader = offsetof(FILE_STREAM_INFO, StreamName);
        const auto nameSize = static_cast<DWORD>(2 * name.size());
        const DWORD recordSize = (DWORD{kHeader} + nameSize + 7) / 8 * 8;
        const FILE_STREAM_INFO header{
            &stream == &streams.back() ? 0 : recordSize, nameSize, {.QuadPart = size}, {}, {}};
        std::string record(reinterpret_cast<const char*>(&header), kHeader);
        record.append(reinterpret_cast<const char*>(name.data()), nameSize).resize(recordSize);
        chain += record;
    }
    return [chain](void* buffer, ULONG size) {
        std::memcpy(buffer, chain.data(), std::min<std::size_t>(size, chain.size()));
        return static_cast<NTSTATUS>(size < chain.size() ? 0x80000005 : 0);
    };
}

}  // namespace support
