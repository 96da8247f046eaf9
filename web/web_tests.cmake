# The unit tests of the layers the web edition builds, compiled by Emscripten and run by Node,
# with Debian's GoogleTest sources built alongside (without threads). The test binaries run
# only in Node and reach the machine's files directly (NODERAWFS), as the tests' fixtures
# and scratch folders expect. Each binary is one ctest entry, so that Node starts once a
# binary; their objects are optimised as the module's are, their linking is not, to keep
# the build short. They compile the module at once (Emscripten 3.1.6's loader would fetch()
# the .wasm by its path, which Node's fetch refuses).
#
# Left out: tests that start programs or read workbooks with openpyxl (a process of its
# own), tests of the window, tests that act as another user (setfsuid), and the threaded
# tests; a test built here that needs threads skips itself (compat::kThreads).
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
enable_testing()

set(tests ${PROJECT_SOURCE_DIR}/tests)

# Test support built once for the binaries that need it.
add_library(tessarin_web_recording_server STATIC ${tests}/support/recording_server.cpp)
target_include_directories(tessarin_web_recording_server PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tessarin_web_recording_server PUBLIC tessarin_engine)

# tessarin_add_web_test(NAME SOURCES files... LIBS libs...): files named from tests/.
function(tessarin_add_web_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  list(TRANSFORM ARG_SOURCES PREPEND ${tests}/)
  add_executable(web_${name} ${ARG_SOURCES})
  target_include_directories(web_${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(web_${name} PRIVATE
    TESSARIN_TEST_DATA="${tests}/data"
    TESSARIN_BINARY_DIR="${PROJECT_BINARY_DIR}"
    TESSARIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_link_libraries(web_${name} PRIVATE ${ARG_LIBS} gmock gmock_main)
  target_link_options(web_${name} PRIVATE -O0 -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=4GB
                      -sEXIT_RUNTIME=1 -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0)
  add_test(NAME web.${name} COMMAND node $<TARGET_FILE:web_${name}>)
  set_tests_properties(web.${name} PROPERTIES LABELS web TIMEOUT 300)
endfunction()

tessarin_add_web_test(standard_library_test SOURCES standard_library_test.cpp LIBS tessarin_compat)

# Pictures.
foreach(name picture_decoder exif_orientation bitmap_loader)
  tessarin_add_web_test(${name}_test SOURCES ${name}_test.cpp LIBS tessarin_pictures ZLIB::ZLIB)
endforeach()
tessarin_add_web_test(jpeg_decoder_test SOURCES jpeg_decoder_test.cpp LIBS tessarin_pictures JPEG::JPEG)
tessarin_add_web_test(picture_file_test SOURCES picture_file_test.cpp LIBS tessarin_pictures JPEG::JPEG PNG::PNG)
tessarin_add_web_test(picture_limits_test SOURCES picture_limits_test.cpp
  LIBS tessarin_pictures JPEG::JPEG PNG::PNG ZLIB::ZLIB)
tessarin_add_web_test(bad_input_test SOURCES bad_input_test.cpp LIBS tessarin_pictures tessarin_reader)

# Workbook writing.
tessarin_add_web_test(column_name_test SOURCES column_name_test.cpp LIBS tessarin_workbook)
tessarin_add_web_test(colour_reduction_test SOURCES colour_reduction_test.cpp LIBS tessarin_workbook)
tessarin_add_web_test(deflate_joining_test SOURCES deflate_joining_test.cpp LIBS tessarin_workbook ZLIB::ZLIB)
tessarin_add_web_test(save_under_failing_allocations_test
  SOURCES save_under_failing_allocations_test.cpp support/counted_allocations.cpp
  LIBS tessarin_engine PkgConfig::MINIZIP)

# The automation layer and the engine.
foreach(name variant object_ref type_info automation_registry)
  tessarin_add_web_test(${name}_test SOURCES ${name}_test.cpp LIBS tessarin_automation)
endforeach()
tessarin_add_web_test(cell_rect_test SOURCES cell_rect_test.cpp LIBS tessarin_engine)
tessarin_add_web_test(cell_grid_test SOURCES cell_grid_test.cpp support/counted_allocations.cpp
  LIBS tessarin_engine)
tessarin_add_web_test(recycled_blocks_test SOURCES recycled_blocks_test.cpp LIBS tessarin_engine)
tessarin_add_web_test(spreadsheet_link_test SOURCES spreadsheet_link_test.cpp
  LIBS tessarin_render tessarin_engine tessarin_web_recording_server)

# The converter.
foreach(name colour_spaces picture_fitting palette_search colour_choice square_cells)
  tessarin_add_web_test(${name}_test SOURCES ${name}_test.cpp LIBS tessarin_converter)
endforeach()
tessarin_add_web_test(stepped_conversion_test SOURCES stepped_conversion_test.cpp
  LIBS tessarin_converter tessarin_engine PkgConfig::MINIZIP)

# The reader.
tessarin_add_web_test(workbook_reader_test
  SOURCES cell_colours_test.cpp cell_geometry_test.cpp worksheet_reading_test.cpp
  LIBS tessarin_reader ZLIB::ZLIB)

# The command line and the web edition's API.
tessarin_add_web_test(command_line_test SOURCES command_line_test.cpp LIBS tessarin_command_line)
tessarin_add_web_test(web_api_test SOURCES web_api_test.cpp
  LIBS tessarin_web tessarin_engine PkgConfig::MINIZIP PNG::PNG)
