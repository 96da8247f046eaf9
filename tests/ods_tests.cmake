# OpenDocument spreadsheets: the writer's packages read back by odfpy and gnumeric.
tessarin_add_test(ods_writer_test SOURCES ods_writer_test.cpp
                  LIBS tessarin_workbook tessarin_workbook_reader ZLIB::ZLIB)
