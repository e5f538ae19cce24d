#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ScopedLock.h"
#include "fs/util/ByteVector.h"
#include "util/MemoryStream.h"
#include "util/ResourceData.h"

namespace wexo {

// The numbers 1 to 3 mean one thing after Open, where they are the container's DataStatus, and another after ReadEntry.
enum class ZipStatus : std::int32_t {
    Ok = 0,

    ResourceNotLoaded = 1,
    ResourceNotFound = 2,
    ResourceEmpty = 3,
    NotAnArchive = 4,

    EntryNotFound = 1,
    EntryDamaged = 2,
    EntryNotOpened = 3,
};

// Reads a zip archive that lies in memory. ReadEntry may be called from several threads.
class ZipResourceReader {
public:
    // Called once, before anything else. The outcome is in Status and EntryNames.
    void Open(std::shared_ptr<DataContainer> container);

    // Reads one entry whole. ASCII letter case and one leading '/' do not count in the name.
    // A damaged entry leaves `out` empty; after any other failure it is unchanged.
    [[nodiscard]] bool ReadEntry(const std::wstring& name, ByteVector& out);

    [[nodiscard]] ZipStatus Status() const noexcept { return status; }
    // In archive order.
    [[nodiscard]] const std::vector<std::wstring>& EntryNames() const noexcept { return entryNames; }

private:
    void ListEntries();
    ZipStatus Extract(const wchar_t* name, ByteVector& out);

    std::shared_ptr<DataContainer> resource;
    MemoryStream stream;
    UniqueArchive archive;
    ZipStatus status = ZipStatus::Ok;
    std::vector<std::wstring> entryNames;
    CriticalSection lock;
};

}  // namespace wexo
