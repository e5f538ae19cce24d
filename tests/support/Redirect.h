// Supplies from the test side what the system cannot be made to do: a failure, or a behaviour that Wine lacks.
#pragma once

#include <bit>

#include "support/Platform.h"

// Until the result goes away, the module's calls of the imported function reach handler(realFunction, arguments...).
#define REDIRECT_IN(module, function, ...) \
    support::Redirect(module, #function, static_cast<decltype(&function)>(nullptr), __VA_ARGS__)

// The same for code that is linked into the test program.
#define REDIRECT(function, ...) REDIRECT_IN(GetModuleHandleW(nullptr), function, __VA_ARGS__)

namespace support {

// A handler that fails as a Win32 function does.
template <class Result = BOOL>
auto FailWith(DWORD error, Result result = FALSE)
{
    return [=](auto...) {
        SetLastError(error);
        return result;
    };
}

using Redirection = std::shared_ptr<void>;

// Changes the import table, and changes it back when the result goes away. Throws when there is no such import.
Redirection PatchImport(HMODULE module, const char* name, FARPROC replacement, FARPROC& original);

template <class Function, class Handler, class Result, class... Arguments>
struct Thunk {
    static inline Handler* handler;
    static inline FARPROC real;

    static Result Cdecl(Arguments... arguments) { return (*handler)(std::bit_cast<Function>(real), arguments...); }
    static Result WINAPI Stdcall(Arguments... arguments) { return Cdecl(arguments...); }

    static Redirection Install(HMODULE module, const char* name, Function entry, Handler given)
    {
        const auto state = std::make_shared<std::pair<Handler, Redirection>>(std::move(given), nullptr);
        handler = &state->first;
        state->second = PatchImport(module, name, std::bit_cast<FARPROC>(entry), real);
        return state;
    }
};

template <class Handler, class Result, class... Arguments>
[[nodiscard]] Redirection Redirect(HMODULE module, const char* name, Result(WINAPI* type)(Arguments...),
                                   Handler handler)
{
    using Entry = Thunk<decltype(type), Handler, Result, Arguments...>;
    return Entry::Install(module, name, Entry::Stdcall, std::move(handler));
}

#ifndef _WIN64  // where the C runtime has a calling convention of its own
template <class Handler, class Result, class... Arguments>
[[nodiscard]] Redirection Redirect(HMODULE module, const char* name, Result (*type)(Arguments...), Handler handler)
{
    using Entry = Thunk<decltype(type), Handler, Result, Arguments...>;
    return Entry::Install(module, name, Entry::Cdecl, std::move(handler));
}
#endif

// A module's headers as they lie in memory.
class Image {
public:
    explicit Image(HMODULE module) : base(reinterpret_cast<BYTE*>(module)) {}

    template <class Type>
    Type* At(std::uintptr_t offset) const
    {
        return reinterpret_cast<Type*>(base + offset);
    }

    const IMAGE_NT_HEADERS& Headers() const
    {
        return *At<IMAGE_NT_HEADERS>(static_cast<DWORD>(At<IMAGE_DOS_HEADER>(0)->e_lfanew));
    }

    template <class Type>
    Type* Directory(int index) const
    {
        return At<Type>(Headers().OptionalHeader.DataDirectory[index].VirtualAddress);
    }

private:
    BYTE* base;
};

}  // namespace support
