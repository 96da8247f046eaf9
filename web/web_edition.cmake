# The web edition, built by Emscripten (scripts/build-web): the layers that need no Qt, the
# web API bound to JavaScript as a WebAssembly module, and the unit tests of those layers,
# run by Node. The libraries come from Debian's sources, compiled into TESSARIN_WEB_DEPS.
# Single-threaded: the code takes its sequential paths (compat::kThreads).
set(TESSARIN_WEB_DEPS "" CACHE PATH "the libraries scripts/build-web compiled with Emscripten")
list(APPEND CMAKE_FIND_ROOT_PATH ${TESSARIN_WEB_DEPS})
list(APPEND CMAKE_PREFIX_PATH ${TESSARIN_WEB_DEPS})
set(ENV{PKG_CONFIG_LIBDIR} ${TESSARIN_WEB_DEPS}/lib/pkgconfig)

# Emscripten's linker runs Node scripts that need acorn, which Debian's node-acorn puts in
# /usr/share/nodejs; a Node that is not Debian's own does not look there by itself.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "env NODE_PATH=/usr/share/nodejs")

# C++ exceptions are caught (a failed allocation becomes an outcome, as natively).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(ISAL REQUIRED IMPORTED_TARGET libisal)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
# minizip's headers include zlib's, which natively lie where the compiler looks anyway.
target_link_libraries(PkgConfig::MINIZIP INTERFACE ZLIB::ZLIB)

include(cmake/layers.cmake)
add_subdirectory(compat)
add_subdirectory(canvas/pictures)
add_subdirectory(render)
add_subdirectory(app/command_line)
add_subdirectory(app/convert)
add_subdirectory(web)

if(TESSARIN_TESTS)
  include(web/web_tests.cmake)
endif()
