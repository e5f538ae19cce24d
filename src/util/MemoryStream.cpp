/*
 * Gives minizip a set of file callbacks that work on bytes in memory. OpenZipInMemory passes the
 * MemoryStream as the file name, the open callback returns it as the handle, and the others then
 * read or move its position.
 */
#include "util/MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace wexo {
namespace {

MemoryStream& StreamOf(voidpf stream)
{
    return *static_cast<MemoryStream*>(stream);
}

// The "file name" is the stream.
voidpf ZCALLBACK MemoryStreamOpen(voidpf /*opaque*/, const void* fileName, int /*mode*/)
{
    return const_cast<void*>(fileName);
}

uLong ZCALLBACK MemoryStreamRead(voidpf /*opaque*/, voidpf stream, void* buffer, uLong count)
{
    auto& [base, size, position] = StreamOf(stream);
    // Comes before the subtraction, which is unsigned and would wrap. With 100 bytes and the
    // position at 90, a request for 16 gives 10, and the next one gives 0.
    if (position >= size || count == 0)
        return 0;
    count = static_cast<uLong>(std::min<std::uint64_t>(count, size - position));
    std::memcpy(buffer, base + position, count);
    position += count;
    return count;
}

uLong ZCALLBACK MemoryStreamWrite(voidpf /*opaque*/, voidpf /*stream*/, const void* /*buffer*/, uLong /*count*/)
{
    return 0;
}

ZPOS64_T ZCALLBACK MemoryStreamTell(voidpf /*opaque*/, voidpf stream)
{
    return StreamOf(stream).position;
}

long ZCALLBACK MemoryStreamSeek(voidpf /*opaque*/, voidpf stream, ZPOS64_T offset, int origin)
{
    MemoryStream& memory = StreamOf(stream);
    // The offset is unsigned, so a step back relies on wraparound. No range is checked here; a
    // position past the end shows up as an empty read.
    if (origin == ZLIB_FILEFUNC_SEEK_SET)
        memory.position = offset;
    else if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        memory.position += offset;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        memory.position = memory.size + offset;
    return 0;
}

int ZCALLBACK MemoryStreamClose(voidpf /*opaque*/, voidpf /*stream*/)
{
    return 0;
}

int ZCALLBACK MemoryStreamError(voidpf /*opaque*/, voidpf /*stream*/)
{
    return 0;
}

}  // namespace

UniqueArchive OpenZipInMemory(MemoryStream& stream) noexcept
{
    // The table can be a local because minizip copies it while opening.
    zlib_filefunc64_def functions{MemoryStreamOpen, MemoryStreamRead,  MemoryStreamWrite, MemoryStreamTell,
                                  MemoryStreamSeek, MemoryStreamClose, MemoryStreamError, nullptr};
    return UniqueArchive(unzOpen2_64(&stream, &functions));
}

}  // namespace wexo
