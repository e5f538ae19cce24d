// A re-entrant lock and its guard.
#pragma once

#include <mutex>
#include <utility>

#include "core/StdAfx.h"

namespace wexo {

class CriticalSection {
public:
    CriticalSection() noexcept { InitializeCriticalSection(&section); }
    ~CriticalSection() { DeleteCriticalSection(&section); }
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

private:
    friend class ScopedLock;
    CRITICAL_SECTION section{};
};

class [[nodiscard]] ScopedLock {
public:
    explicit ScopedLock(CriticalSection& lock) noexcept : ScopedLock(&lock) {}

    // Guards nothing when `lock` is null.
    explicit ScopedLock(CriticalSection* lock) noexcept : lock(lock), held(lock != nullptr)
    {
        if (held)
            EnterCriticalSection(&lock->section);
    }

    // Does not wait; IsHeld tells whether the lock was free.
    ScopedLock(CriticalSection& lock, std::try_to_lock_t /*tag*/) noexcept
        : lock(&lock), held(TryEnterCriticalSection(&lock.section) != FALSE)
    {
    }

    ~ScopedLock() { Unlock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

    [[nodiscard]] bool IsHeld() const noexcept { return held; }

    void Unlock() noexcept
    {
        if (std::exchange(held, false))
            LeaveCriticalSection(&lock->section);
    }

private:
    CriticalSection* lock;
    bool held;
};

}  // namespace wexo
