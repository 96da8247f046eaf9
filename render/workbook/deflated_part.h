#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct libdeflate_compressor;

// The level a workbook's parts are deflated at: libdeflate's fastest. The sheet's markup
// repeats so much that higher levels save little space for much more time.
inline constexpr int kWorkbookDeflateLevel = 1;

// One part of a package, deflated whole and ready to be stored in a zip container.
struct DeflatedPart {
  std::string name;  // inside the container, e.g. "xl/styles.xml"
  std::unique_ptr<std::uint8_t[]> data;
  std::size_t size = 0;          // of the deflated data
  std::size_t originalSize = 0;  // of the content
  std::uint32_t crc32 = 0;       // of the content
};

// Deflates parts one after another with one compressor (libdeflate; `level` 1 fastest to
// 12 smallest), made once for all of them. Each deflater touches no shared state, so
// several threads may each deflate parts with their own.
class PartDeflater {
 public:
  explicit PartDeflater(int level);  // std::bad_alloc when no compressor can be made
  ~PartDeflater();
  PartDeflater(const PartDeflater&) = delete;
  PartDeflater& operator=(const PartDeflater&) = delete;

  // Deflates `content` in one call.
  DeflatedPart Deflate(std::string name, std::string_view content);
  // The same, in room the deflater keeps, then copied to a block of just its size: for many
  // small pieces kept for a while, each of which would otherwise hold room for the worst
  // case.
  DeflatedPart DeflateToFit(std::string name, std::string_view content);

 private:
  libdeflate_compressor* compressor_;
  std::unique_ptr<std::uint8_t[]> room_;
  std::size_t roomSize_ = 0;
};

// Deflates one part with a compressor of its own.
DeflatedPart DeflatePart(std::string name, std::string_view content, int level);
