# The conversion run and tessarin-convert.

# The run against a scripted window and a recording server; workbooks read by openpyxl.
tessarin_add_test(conversion_run_test SOURCES conversion_run_test.cpp
  LIBS tessarin_handlers tessarin_canvas tessarin_recording_server tessarin_workbook_reader)

# tessarin-convert run as a program.
tessarin_add_test(tessarin_convert_test SOURCES tessarin_convert_test.cpp
  LIBS tessarin_pictures tessarin_workbook tessarin_workbook_reader tessarin_program_run)
add_dependencies(tessarin_convert_test tessarin-convert)

# The conversion through the real window (offscreen), and against tessarin-convert.
tessarin_add_test(conversion_window_test WIDGETS SOURCES conversion_window_test.cpp
  LIBS tessarin_app tessarin_test_support tessarin_recording_server tessarin_workbook_reader
       tessarin_program_run)
add_dependencies(conversion_window_test tessarin-convert)

# tessarin-convert's options: fitting, colours, square cells, batches.
tessarin_add_test(converter_options_test SOURCES converter_options_test.cpp
  LIBS tessarin_pictures tessarin_workbook_reader tessarin_program_run JPEG::JPEG ZLIB::ZLIB)
add_dependencies(converter_options_test tessarin-convert)
if(TESSARIN_SANITIZE)
  target_compile_definitions(converter_options_test PRIVATE TESSARIN_SANITIZED)
endif()
# tessarin-convert's command line, read without running the program.
tessarin_add_test(command_line_test SOURCES command_line_test.cpp LIBS tessarin_command_line)
