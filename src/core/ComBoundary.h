#pragma once

#include <new>

#include "core/StdAfx.h"

namespace wexo {

// Runs the body of an export or COM method, and keeps its exceptions from the host.
// Every such function is noexcept, and goes through here unless nothing in it can throw.
template <class Body>
[[nodiscard]] HRESULT ComBoundary(Body body) noexcept
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

}  // namespace wexo
