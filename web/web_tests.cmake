# The unit tests of the layers the web edition builds, compiled by Emscripten and run by Node
# (CMake's emulator for this toolchain). Each test binary is one ctest entry, so that Node
# starts once a binary. Debian's GoogleTest sources are built alongside, without threads.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
enable_testing()
