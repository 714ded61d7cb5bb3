# Fails when a file includes from a layer above its own: platform/ knows neither engine/ nor a front
# end, engine/ knows no front end, and nothing that ships includes the tests or the benchmarks.
#   cmake -DSOURCE_DIR=<source tree> -P check_layers.cmake

set(rules
  "platform=engine|ui|tests|bench"
  "engine=ui|tests|bench"
  "ui/model=ui/qt|ui/win32|tests|bench"
  "ui=tests|bench")

set(offences "")
foreach(rule IN LISTS rules)
  string(REPLACE "=" ";" parts "${rule}")
  list(GET parts 0 layer)
  list(GET parts 1 above)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.hpp"
                          "${SOURCE_DIR}/${layer}/*.cpp")
  foreach(file IN LISTS files)
    # A path that climbs first (../engine/x.h) counts as well.
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]([.][.]/)*(${above})/")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
      string(APPEND offences "\n  ${shown}: ${line}")
    endforeach()
  endforeach()
endforeach()

if(offences)
  message(FATAL_ERROR "includes that run up a layer:${offences}")
endif()
