# For everything that is compiled here, dependencies included.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-fstack-protector-strong;-ffunction-sections>")
add_link_options(-static -fstack-protector-strong -Wl,--gc-sections,--dynamicbase,--nxcompat,--no-insert-timestamp)

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  # SSE2 rounds as the 64-bit build does. It wants a stack alignment that 32-bit callers do not promise.
  add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-msse2;-mfpmath=sse;-mstackrealign>")
  # GCC can split an empty cold part off a function. Its unwind record then hides that of the code behind it, and an
  # exception that passes through there aborts the process.
  add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-fno-reorder-blocks-and-partition>")
else()
  add_link_options(-Wl,--high-entropy-va)
endif()

# For our own code.
add_library(wexo_flags INTERFACE)
target_compile_definitions(wexo_flags INTERFACE UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0600)
target_compile_options(wexo_flags INTERFACE
  "$<$<COMPILE_LANGUAGE:CXX>:-Wall;-Wextra;-Wconversion;-Wsign-conversion;-Wconditionally-supported;-Werror>")

# For the code that tests link directly: a slip that a release build would get away with stops the test.
add_library(wexo_checks INTERFACE)
target_compile_definitions(wexo_checks INTERFACE _GLIBCXX_ASSERTIONS)
target_compile_options(wexo_checks INTERFACE
  "$<$<COMPILE_LANGUAGE:CXX>:-fsanitize=undefined,float-cast-overflow;-fno-sanitize=vptr;-fsanitize-undefined-trap-on-error>")
