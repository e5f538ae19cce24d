# All three come from Debian's packages; ./dev installs them.
set(WEXO_MINIZIP_DIR ${PROJECT_SOURCE_DIR}/build/deps/minizip CACHE PATH "The sources of minizip 1.1")
set(WEXO_GOOGLETEST_DIR /usr/src/googletest CACHE PATH "The sources of GoogleTest")

find_library(WEXO_ZLIB libz.a REQUIRED)

add_library(minizip STATIC ${WEXO_MINIZIP_DIR}/unzip.c ${WEXO_MINIZIP_DIR}/ioapi.c)
target_compile_definitions(minizip PRIVATE NOUNCRYPT)
target_include_directories(minizip SYSTEM PUBLIC ${WEXO_MINIZIP_DIR})
target_link_libraries(minizip PUBLIC ${WEXO_ZLIB})

set(INSTALL_GTEST OFF)
add_subdirectory(${WEXO_GOOGLETEST_DIR} googletest EXCLUDE_FROM_ALL SYSTEM)
