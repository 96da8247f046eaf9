# Reading workbooks back into pictures: the reader library on workbooks made in memory, on
# workbooks written by Tessarin, LibreOffice, XlsxWriter and openpyxl, and on hostile ones;
# tessarin-convert --to-picture as a person runs it.

tessarin_add_test(workbook_reader_test
  SOURCES
    cell_colours_test.cpp
    cell_geometry_test.cpp
    worksheet_reading_test.cpp
    zip_package_test.cpp
  LIBS tessarin_reader ZLIB::ZLIB)

# Workbooks written by XlsxWriter and openpyxl, made at test time by
# tests/data/make_workbook_fixtures.py.
tessarin_add_test(workbook_fixtures_test SOURCES workbook_fixtures_test.cpp
  LIBS tessarin_reader tessarin_program_run PNG::PNG)

# There and back with tessarin-convert, run as a process of its own.
tessarin_add_test(workbook_round_trip_test SOURCES workbook_round_trip_test.cpp
  LIBS tessarin_pictures tessarin_program_run PNG::PNG)
add_dependencies(workbook_round_trip_test tessarin-convert)

# A workbook of ours saved again by LibreOffice Calc headless, drawn back; skipped without
# LibreOffice.
tessarin_add_test(libreoffice_workbook_test SOURCES libreoffice_workbook_test.cpp
  LIBS tessarin_program_run PNG::PNG SYSTEM)
add_dependencies(libreoffice_workbook_test tessarin-convert)

# Workbooks that applications read in ways a reader can miss (made at test time by
# tests/data/make_reading_cases.py), drawn and compared with LibreOffice Calc's own reading
# of them; skipped without LibreOffice.
tessarin_add_test(libreoffice_reading_test SOURCES libreoffice_reading_test.cpp
  LIBS tessarin_program_run PNG::PNG SYSTEM)
add_dependencies(libreoffice_reading_test tessarin-convert)

# Crafted workbooks (tests/data/hostile-workbooks/, by tests/data/make_hostile_workbooks.py,
# and larger ones the test makes) and OpenDocument spreadsheets (tests/data/hostile-ods/, by
# make_hostile_ods.py) through tessarin-convert --to-picture and through the use-case.
tessarin_add_test(hostile_workbook_test SOURCES hostile_workbook_test.cpp
  LIBS tessarin_reader tessarin_program_run PNG::PNG ZLIB::ZLIB)
add_dependencies(hostile_workbook_test tessarin-convert)
if(TESSARIN_SANITIZE)
  target_compile_definitions(hostile_workbook_test PRIVATE TESSARIN_SANITIZED)
endif()

# tessarin-convert --to-picture as a person runs it.
tessarin_add_test(to_picture_command_test SOURCES to_picture_command_test.cpp
  LIBS tessarin_program_run PNG::PNG ZLIB::ZLIB)
add_dependencies(to_picture_command_test tessarin-convert)
