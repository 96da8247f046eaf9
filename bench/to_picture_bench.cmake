# The way back: tessarin-convert --to-picture on our 800 x 600 workbook of a photograph,
# side by side with openpyxl reading it cell by cell. `cmake --build build --target
# to_picture_bench` (or bench/to_picture.sh) prints the times and peak memory of each.
add_custom_target(to_picture_bench
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/to_picture.sh $<TARGET_FILE:tessarin-convert> $<TARGET_FILE:bench_picture>
  DEPENDS tessarin-convert bench_picture
  USES_TERMINAL VERBATIM)

# The reader's peak memory on a filled column style over 10,000 to 1,048,575 rows of cells
# without a fill, and the read calls spent on a zip directory of 100,000 entries
# (bench/to_picture_memory.sh).
add_custom_target(to_picture_memory_bench
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/to_picture_memory.sh $<TARGET_FILE:tessarin-convert>
  DEPENDS tessarin-convert
  USES_TERMINAL VERBATIM)
