#pragma once

#include <cstddef>
#include <string_view>

#include "util/string/HeapBlock.h"

namespace wexo {

// A growable heap buffer, counted in elements. One buffer is always used with one element size.
// When it cannot grow it throws std::bad_alloc and stays as it was.
class OutputBuffer {
public:
    OutputBuffer() = default;
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    // Makes room for `count` more elements.
    void Reserve(std::size_t count, std::size_t elementSize);

    void Append(const void* source, std::size_t count, std::size_t elementSize);
    void Append(std::string_view bytes) { Append(bytes.data(), bytes.size(), 1); }

    // Adds `count` elements for the caller to write, and answers where they start.
    [[nodiscard]] void* Extend(std::size_t count, std::size_t elementSize);

    // Hand over the content, terminated with a NUL, and leave the buffer empty.
    [[nodiscard]] HeapBlock<char> DetachA();
    [[nodiscard]] HeapBlock<wchar_t> DetachW();

    [[nodiscard]] const void* Data() const noexcept { return data.get(); }
    [[nodiscard]] std::size_t Size() const noexcept { return size; }
    [[nodiscard]] std::size_t Capacity() const noexcept { return capacity; }

private:
    template <class Char>
    HeapBlock<Char> Detach();

    HeapBlock<std::byte> data;
    std::size_t capacity = 0;
    std::size_t size = 0;
};

}  // namespace wexo
