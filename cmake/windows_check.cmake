# Checks that sources keep compiling for Windows, with mingw-w64 and the same warnings, on a build
# that is not a Windows one: each source is compiled for its syntax only, as part of the build
# target <name>. A stamp per source and the headers mingw reports for it let Ninja skip every
# source whose text and headers have not changed since it last passed. scripts/build-windows
# builds the whole Windows program; this catches the common breakage in the everyday build.
#
#   quillmark_windows_check(<name> TARGETS <targets whose include roots the sources see>
#                           SOURCES <absolute paths>)
find_program(MINGW_CXX NAMES x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++)

function(quillmark_windows_check name)
  cmake_parse_arguments(CHECK "" "" "TARGETS;SOURCES" ${ARGN})
  if(NOT MINGW_CXX OR WIN32)
    return()
  endif()
  set(include_roots)
  foreach(target IN LISTS CHECK_TARGETS)
    list(APPEND include_roots $<TARGET_PROPERTY:${target},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  set(stamps)
  foreach(source IN LISTS CHECK_SOURCES)
    if(NOT source MATCHES "[.]cpp$")
      continue()
    endif()
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}/${relative}.ok)
    add_custom_command(
      OUTPUT ${stamp}
      COMMAND ${MINGW_CXX} -std=c++20 -Wall -Wextra -Wpedantic -Werror -fsyntax-only
              "-I$<JOIN:$<REMOVE_DUPLICATES:${include_roots}>,;-I>" -MD -MF ${stamp}.d -MT ${stamp} ${source}
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${source}
      DEPFILE ${stamp}.d
      COMMENT "Checking ${relative} for Windows"
      COMMAND_EXPAND_LISTS)
    list(APPEND stamps ${stamp})
  endforeach()
  add_custom_target(${name} ALL DEPENDS ${stamps})
endfunction()

# The .cpp sources of `target` with their full paths, into <variable>.
function(quillmark_target_sources variable target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  list(FILTER sources INCLUDE REGEX "[.]cpp$")
  list(TRANSFORM sources PREPEND ${folder}/)
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()
