# OpenDocument spreadsheets: the writer's packages read back by odfpy and gnumeric.
tessarin_add_test(ods_writer_test SOURCES ods_writer_test.cpp
                  LIBS tessarin_workbook tessarin_workbook_reader ZLIB::ZLIB)
# The reader: spreadsheets written by odfpy (made at test time by
# tests/data/make_ods_fixtures.py) and by Tessarin, and packages recognised by what they hold.
tessarin_add_test(ods_reading_test SOURCES ods_reading_test.cpp
                  LIBS tessarin_reader tessarin_workbook tessarin_program_run PNG::PNG ZLIB::ZLIB)
# As LibreOffice Calc reads and draws them, and spreadsheets as Calc writes them, drawn back;
# skipped without LibreOffice. It runs tessarin-convert and scripts/render-workbook as a user
# would.
tessarin_add_test(libreoffice_ods_test SOURCES libreoffice_ods_test.cpp
                  LIBS tessarin_pictures tessarin_workbook_reader Qt6::Gui PNG::PNG SYSTEM)
add_dependencies(libreoffice_ods_test tessarin-convert)
