// One-time initialisation. Function-local statics are no substitute: the runtime's guard for them allocates, and
// crashes when that fails.
#pragma once

#include "core/StdAfx.h"

namespace wexo {

class Once {
public:
    // Runs `body` unless that has been done. Other threads wait for it; after an exception the next call starts over.
    template <class Body>
    void Run(Body body)
    {
        BOOL pending = FALSE;
        InitOnceBeginInitialize(&state, 0, &pending, nullptr);
        if (!pending)
            return;
        try {
            body();
        } catch (...) {
            InitOnceComplete(&state, INIT_ONCE_INIT_FAILED, nullptr);
            throw;
        }
        InitOnceComplete(&state, 0, nullptr);
    }

private:
    INIT_ONCE state = INIT_ONCE_STATIC_INIT;
};

// A value that is made on first need.
template <class Value>
class Lazy {
public:
    template <class Make>
    [[nodiscard]] const Value& Get(Make make)
    {
        once.Run([&] { value = make(); });
        return value;
    }

private:
    Once once;
    Value value{};
};

}  // namespace wexo
