#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// One part of a package, deflated and ready to be stored in a zip container.
struct DeflatedPart {
  std::string name;  // inside the container, e.g. "xl/styles.xml"
  std::unique_ptr<std::uint8_t[]> data;
  std::size_t size = 0;          // of the deflated data
  std::size_t originalSize = 0;  // of the content
  std::uint32_t crc32 = 0;       // of the content
  // The data is the content itself, to be stored uncompressed: an OpenDocument package's
  // "mimetype", which readers recognise at a fixed place at the start of the file
  // (StoredPart, zip_container.h).
  bool stored = false;
};

// Deflates texts at a fast level that still finds repeats: the sheet's markup repeats so
// much that slower levels save little. Natively this is ISA-L's igzip at its level 1, which
// deflates the sheet in two thirds of libdeflate's time and the styles in half, to the same
// size; in the web edition igzip's portable C code, at half of zlib's level 1 time there
// (deflated_part.cpp; the library's state stays out of this header).
//
// A text is deflated either whole, as a complete stream, or as a piece ended by a full
// flush: blocks none of which is final, ending on a byte boundary and referring to nothing
// before them. Pieces deflated apart, on any thread, join by being put one after another
// (JoinedDeflateStream). Each deflater touches no shared state.
class PartDeflater {
 public:
  PartDeflater();  // std::bad_alloc when there is no memory
  ~PartDeflater();
  PartDeflater(const PartDeflater&) = delete;
  PartDeflater& operator=(const PartDeflater&) = delete;

  // `content` deflated whole.
  DeflatedPart Deflate(std::string name, std::string_view content);
  // `content` deflated as a piece ended by a full flush.
  DeflatedPart DeflatePiece(std::string_view content);

 private:
  struct State;  // the deflate library's
  std::unique_ptr<State> state_;
};
