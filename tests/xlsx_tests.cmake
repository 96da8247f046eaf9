# The workbook writer: read back by openpyxl, compared with libxlsxwriter, atomic saves,
# and the colour reduction that keeps a sheet within Excel's cell-format limit.

tessarin_add_test(xlsx_writer_test SOURCES xlsx_writer_test.cpp THREADS
                  LIBS tessarin_workbook tessarin_workbook_reader)
tessarin_add_test(xlsx_reference_test SOURCES xlsx_reference_test.cpp
                  LIBS tessarin_workbook tessarin_workbook_reader PkgConfig::XLSXWRITER)
tessarin_add_test(colour_reduction_test SOURCES colour_reduction_test.cpp LIBS tessarin_workbook)
# Texts deflated whole and in pieces, joined, inflated by zlib.
tessarin_add_test(deflate_joining_test SOURCES deflate_joining_test.cpp
                  LIBS tessarin_workbook ZLIB::ZLIB)
# Every allocation of a save failed in turn, on either of its threads.
tessarin_add_test(save_under_failing_allocations_test THREADS
                  SOURCES save_under_failing_allocations_test.cpp support/counted_allocations.cpp
                  LIBS tessarin_engine PkgConfig::MINIZIP)
