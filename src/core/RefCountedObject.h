// The bookkeeping of live objects.
#pragma once

#include <atomic>

#include "core/Log.h"

namespace wexo {

// The live COM objects, class factories and command workers.
inline std::atomic<std::int32_t> LiveObjectCount = 0;

// Set when the module is told that the process ends. Its locks and statics go next, but modules that were loaded
// earlier still run after that, and may release our objects.
inline bool ProcessEnds = false;

// Counts its owner as live. Its coming and going is also when the log switch is read.
class RefCountedObject {
public:
    RefCountedObject() noexcept
    {
        ++LiveObjectCount;
        RefreshLogSwitch();
    }

    ~RefCountedObject()
    {
        --LiveObjectCount;
        RefreshLogSwitch();
    }

    RefCountedObject(const RefCountedObject&) = delete;
    RefCountedObject& operator=(const RefCountedObject&) = delete;
};

// A live object with a COM reference count. The count is atomic: the shell shares overlay objects among its threads.
class RefCounter : RefCountedObject {
protected:
    std::atomic<ULONG> refCount = 0;
};

}  // namespace wexo
