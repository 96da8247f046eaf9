#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz/drawn_workbook.h"
#include "render/reader/ods_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!DrawsSoundly(std::span(data, size), ReadOpenDocumentSheet)) std::abort();
  return 0;
}
