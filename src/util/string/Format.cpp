#include "util/string/Format.h"

#include <algorithm>
#include <climits>
#include <type_traits>

#include "util/string/OutputBuffer.h"
#include "util/string/strfmt.h"

namespace wexo {
namespace {

// An engine whose output consists of `Char`. Text of the other width is widened or cut unit by unit, not converted.
template <class Char>
class Sink : public FormatEngine {
protected:
    using FormatEngine::FormatEngine;

private:
    // Where the next `count` characters go.
    virtual Char* Claim(std::size_t count) = 0;

    void Deliver(std::string_view text) final { Store(text); }
    void Deliver(std::wstring_view text) final { Store(text); }

    template <class Source>
    void Store(std::basic_string_view<Source> text)
    {
        std::ranges::transform(text, Claim(text.size()), [](Source unit) {
            return static_cast<Char>(static_cast<std::make_unsigned_t<Source>>(unit));
        });
    }
};

template <class Char>
class BufferSink final : public Sink<Char> {
public:
    BufferSink(Char* buffer, std::size_t size) : Sink<Char>(std::min<std::size_t>(size - 1, INT_MAX)), cursor(buffer) {}

    int Terminate()
    {
        *cursor = 0;
        return static_cast<int>(this->Written());
    }

private:
    Char* Claim(std::size_t count) override
    {
        cursor += count;
        return cursor - count;
    }

    Char* cursor;
};

template <class Char>
class HeapSink final : public Sink<Char> {
public:
    HeapSink() : Sink<Char>(0x100000) {}

    OutputBuffer buffer;

private:
    Char* Claim(std::size_t count) override { return static_cast<Char*>(buffer.Extend(count, sizeof(Char))); }
};

using BufferSinkA = BufferSink<char>;
using BufferSinkW = BufferSink<wchar_t>;
using HeapSinkA = HeapSink<char>;
using HeapSinkW = HeapSink<wchar_t>;

}  // namespace

int FormatToBufferA(char* buffer, std::size_t size, const char* format, ...)
{
    if (size == 0)
        return 0;
    BufferSinkA sink(buffer, size);
    va_list arguments;
    va_start(arguments, format);
    sink.RunA(format, arguments);
    va_end(arguments);
    return sink.Terminate();
}

int FormatToBufferW(wchar_t* buffer, std::size_t size, const wchar_t* format, ...)
{
    if (size == 0)
        return 0;
    BufferSinkW sink(buffer, size);
    va_list arguments;
    va_start(arguments, format);
    sink.RunW(format, arguments);
    va_end(arguments);
    return sink.Terminate();
}

HeapBlock<char> FormatToHeapA(const char* format, va_list arguments)
{
    HeapSinkA sink;
    sink.RunA(format, arguments);
    return sink.buffer.DetachA();
}

std::string FormatA(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const HeapBlock<char> text = FormatToHeapA(format, arguments);
    va_end(arguments);
    return text.get();
}

std::wstring FormatW(const wchar_t* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::wstring text = FormatListW(format, arguments);
    va_end(arguments);
    return text;
}

std::wstring FormatListW(const wchar_t* format, va_list arguments)
{
    HeapSinkW sink;
    sink.RunW(format, arguments);
    return sink.buffer.DetachW().get();
}

}  // namespace wexo
