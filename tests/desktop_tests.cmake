# The window as a desktop program: the toolkit's words in the user's language, what a
# screen reader learns of it, where the keyboard focus goes, how its group boxes look.
tessarin_add_test(desktop_test WIDGETS
  SOURCES
    accessibility_test.cpp
    focus_after_run_test.cpp
    group_box_test.cpp
    toolkit_translation_test.cpp
  LIBS tessarin_app tessarin_test_support)

# The real program under a Chinese and an English locale, on Xvfb.
add_test(NAME language_under_xvfb
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/xvfb/language_test $<TARGET_FILE:tessarin>)
set_tests_properties(language_under_xvfb PROPERTIES TIMEOUT 90 SKIP_RETURN_CODE 77 LABELS system
  ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/xvfb/leak_suppressions.txt")

# The desktop entry the package installs.
add_test(NAME desktop_entry
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/desktop_entry_test ${PROJECT_SOURCE_DIR}/packaging/tessarin.desktop)
set_tests_properties(desktop_entry PROPERTIES LABELS unit)

# The window on a screen of two device pixels to the logical pixel: the test's own main
# sets QT_SCALE_FACTOR=2 before the application starts.
add_executable(high_dpi_test high_dpi_test.cpp)
target_compile_definitions(high_dpi_test PRIVATE TESSARIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_include_directories(high_dpi_test PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(high_dpi_test PRIVATE
  tessarin_app tessarin_test_support tessarin_workbook_reader Qt6::Test GTest::gmock)
gtest_discover_tests(high_dpi_test
  DISCOVERY_MODE PRE_TEST
  DISCOVERY_TIMEOUT 60
  PROPERTIES TIMEOUT 120 LABELS unit ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# Setting up a new machine: scripts/setup waits while another apt or dpkg holds the
# package locks (here lock files of the test's own), says so, and gives up after its limit.
add_test(NAME setup_waits_for_the_package_lock
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/setup_lock_test ${PROJECT_SOURCE_DIR}/scripts/setup)
set_tests_properties(setup_waits_for_the_package_lock PROPERTIES LABELS unit TIMEOUT 60)
