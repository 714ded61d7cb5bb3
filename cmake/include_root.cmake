# Every library sees only the folders it links: a target gets an include root in the build tree
# that holds one symbolic link, named after its source folder (include/engine/engine -> engine/),
# instead of the whole source tree. "engine/x.h" then resolves only where the engine is linked, so
# an include that runs up a layer fails to build.
#
#   quillmark_include_root(<target> <INTERFACE|PUBLIC|PRIVATE> <folder>)
#
# <folder> is relative to the source tree and may be nested (tests/fake). The links are made while
# configuring, on the machine that builds, so a cross-build from Linux uses them as they are.
function(quillmark_include_root target scope folder)
  string(REPLACE "/" "_" root_name "${folder}")
  set(root "${CMAKE_BINARY_DIR}/include/${root_name}")
  set(link "${root}/${folder}")
  get_filename_component(link_parent "${link}" DIRECTORY)
  file(MAKE_DIRECTORY "${link_parent}")
  # Made afresh each time, so a moved source tree never leaves a link to the old place.
  file(REMOVE "${link}")
  file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${link}" SYMBOLIC)
  target_include_directories(${target} ${scope} "${root}")
endfunction()
