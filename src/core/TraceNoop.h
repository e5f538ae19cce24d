// Trace points of the low-level code. They are discarded unformatted and have nothing to do with the diagnostic log.
#pragma once

namespace wexo {

enum class TraceCategory { FileInfo = 2, Zip = 2048 };

template <class... Arguments>
void TraceNoop(TraceCategory /*category*/, const wchar_t* /*format*/, const Arguments&... /*arguments*/) noexcept
{
}

}  // namespace wexo
