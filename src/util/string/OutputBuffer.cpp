#include "util/string/OutputBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <tuple>

namespace wexo {

void OutputBuffer::Reserve(std::size_t count, std::size_t elementSize)
{
    constexpr std::size_t kSmallestCapacity = 16;

    if (count <= capacity - size)
        return;
    const std::size_t largestCapacity = PTRDIFF_MAX / elementSize;
    if (count > largestCapacity - size)
        throw std::bad_alloc();

    const std::size_t grown = std::min(std::max({size + count, 2 * capacity, kSmallestCapacity}), largestCapacity);
    void* block = std::realloc(data.get(), grown * elementSize);
    if (!block)
        throw std::bad_alloc();
    std::ignore = data.release();  // realloc has taken it
    data.reset(static_cast<std::byte*>(block));
    capacity = grown;
}

void OutputBuffer::Append(const void* source, std::size_t count, std::size_t elementSize)
{
    if (count != 0)
        std::memcpy(Extend(count, elementSize), source, count * elementSize);
}

void* OutputBuffer::Extend(std::size_t count, std::size_t elementSize)
{
    Reserve(count, elementSize);
    std::byte* added = data.get() + size * elementSize;
    size += count;
    return added;
}

template <class Char>
HeapBlock<Char> OutputBuffer::Detach()
{
    const Char terminator = 0;
    Append(&terminator, 1, sizeof terminator);
    capacity = size = 0;
    return HeapBlock<Char>(reinterpret_cast<Char*>(data.release()));
}

HeapBlock<char> OutputBuffer::DetachA()
{
    return Detach<char>();
}

HeapBlock<wchar_t> OutputBuffer::DetachW()
{
    return Detach<wchar_t>();
}

}  // namespace wexo
