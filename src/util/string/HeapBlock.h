// Ownership of a block from the C runtime's heap.
#pragma once

#include <cstdlib>
#include <memory>

namespace wexo {

struct FreeHeapBlock {
    void operator()(void* block) const noexcept { std::free(block); }
};

template <class Element>
using HeapBlock = std::unique_ptr<Element[], FreeHeapBlock>;

// Uninitialised elements, or null when there is no room for them.
template <class Element>
[[nodiscard]] HeapBlock<Element> TryAllocateBlock(std::size_t count) noexcept
{
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(count, sizeof(Element), &bytes))
        return nullptr;
    return HeapBlock<Element>(static_cast<Element*>(std::malloc(bytes)));
}

// Uninitialised elements; throws std::bad_alloc when there is no room for them.
template <class Element>
[[nodiscard]] HeapBlock<Element> AllocateBlock(std::size_t count)
{
    HeapBlock<Element> block = TryAllocateBlock<Element>(count);
    if (!block)
        throw std::bad_alloc();
    return block;
}

}  // namespace wexo
