# Saving a sheet as an OpenDocument spreadsheet and as an .xlsx workbook, side by side.
add_executable(ods_bench ods_bench.cpp)
target_include_directories(ods_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(ods_bench PRIVATE tessarin_workbook)
