# Debian packages GoogleTest for the build machine only. For a cross build it is compiled from the
# sources Debian installs, with the same toolchain, and exposes the usual GTest:: targets.
set(QUILLMARK_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for cross builds")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${QUILLMARK_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Listing a test program's cases means running it under the emulator. At build time that would
# start Wine once per program with no server kept alive; at test time the test script keeps one.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
