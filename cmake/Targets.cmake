# The two DLLs and nothing else.
add_custom_target(extensions)

# A static library NAME for the DLLs, and its twin NAME_checked for the tests.
function(wexo_add_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES;LINKS")
  foreach(suffix "" _checked)
    add_library(${name}${suffix} STATIC ${arg_SOURCES})
    target_include_directories(${name}${suffix} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    list(TRANSFORM arg_USES APPEND "${suffix}" OUTPUT_VARIABLE uses)
    target_link_libraries(${name}${suffix} PUBLIC wexo_flags ${uses} ${arg_LINKS})
  endforeach()
  target_link_libraries(${name}_checked PUBLIC wexo_checks)
endfunction()

# bin/NAME.dll. The resource script finds the files in EMBEDS in the current build folder.
function(wexo_add_extension name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "RESOURCES" "SOURCES;EMBEDS;LINKS")
  add_library(${name} MODULE ${arg_SOURCES} ${arg_RESOURCES} ${PROJECT_SOURCE_DIR}/src/core/Exports.def)
  list(TRANSFORM arg_EMBEDS PREPEND ${CMAKE_CURRENT_BINARY_DIR}/)
  set_source_files_properties(${arg_RESOURCES} PROPERTIES
    OBJECT_DEPENDS "${arg_EMBEDS}" INCLUDE_DIRECTORIES ${CMAKE_CURRENT_BINARY_DIR})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  target_link_libraries(${name} PRIVATE wexo_exports ${arg_LINKS})
  target_link_options(${name} PRIVATE -s -Wl,--enable-stdcall-fixup)
  add_dependencies(extensions ${name})
endfunction()

# An icon file from an SVG source; the layout and the sizes are those of tools/make-icon.sh.
function(wexo_add_icon icon layout source)
  set(script ${PROJECT_SOURCE_DIR}/tools/make-icon.sh)
  cmake_path(ABSOLUTE_PATH source)
  add_custom_command(OUTPUT ${icon} COMMAND ${script} ${layout} ${source} ${icon} ${ARGN}
    DEPENDS ${script} ${source} VERBATIM)
endfunction()
