#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct libdeflate_compressor;
struct isal_zstream;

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

 private:
  libdeflate_compressor* compressor_;
};

// Deflates the pieces of a part (ISA-L's igzip at its fastest level, which deflates the
// sheet's rows in two thirds of libdeflate's time and the styles in half, to the same size),
// each ended by a full flush: a piece is a run of blocks, none of them final, that ends on a
// byte boundary and refers to nothing before it. Pieces deflated apart, on any thread, are
// joined by putting them one after another. Each deflater touches no shared state.
class FlushedDeflater {
 public:
  FlushedDeflater();  // std::bad_alloc when no memory
  ~FlushedDeflater();
  FlushedDeflater(const FlushedDeflater&) = delete;
  FlushedDeflater& operator=(const FlushedDeflater&) = delete;

  struct Piece {
    std::span<const std::uint8_t> data;  // valid until the next call
    std::uint32_t crc32;                 // of the content
  };
  Piece Deflate(std::string_view content);

 private:
  std::unique_ptr<isal_zstream> stream_;
  std::unique_ptr<std::uint8_t[]> levelBuffer_;
  std::vector<std::uint8_t> room_;
};

// Deflates one part with a compressor of its own.
DeflatedPart DeflatePart(std::string name, std::string_view content, int level);
