// The selected items, as the shell hands them over.
#pragma once

#include <string>
#include <vector>

#include "core/StdAfx.h"

#include <objidl.h>

namespace wexo {

// Owns the CF_HDROP data of a data object.
class DropList {
public:
    DropList() = default;
    ~DropList() { Clear(); }
    DropList(const DropList&) = delete;
    DropList& operator=(const DropList&) = delete;

    // Replaces the list. False, with the list empty and the reason logged, when the source is null or has none.
    [[nodiscard]] bool Fetch(IDataObject* source) noexcept;

    // Every path, whole. One pass, where DragQueryFileW would start over for each index.
    // Nothing outside the memory block is read, and a path that the block's end cuts off is left out.
    [[nodiscard]] std::vector<std::wstring> Paths() const;

private:
    void Clear() noexcept;

    STGMEDIUM medium{};
};

}  // namespace wexo
