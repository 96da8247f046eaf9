# The command-line converter's picture algorithms: fitting, colour choice, square cells.
foreach(name colour_spaces picture_fitting palette_search colour_choice square_cells)
  tessarin_add_test(${name}_test SOURCES ${name}_test.cpp LIBS tessarin_converter)
endforeach()
# Its use-cases: preparing a picture file, the names of a batch, a batch on two threads.
tessarin_add_test(converter_runs_test SOURCES converter_runs_test.cpp THREADS
  LIBS tessarin_converter tessarin_engine tessarin_workbook_reader JPEG::JPEG ZLIB::ZLIB)
# A picture file converted in steps, cancelled, dropped.
tessarin_add_test(stepped_conversion_test SOURCES stepped_conversion_test.cpp
  LIBS tessarin_converter tessarin_engine PkgConfig::MINIZIP)
