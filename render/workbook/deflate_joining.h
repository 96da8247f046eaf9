#pragma once
// Joining deflate pieces made separately, so that one part can be deflated in pieces, on
// two cores, and still be one stream in the package.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "render/workbook/deflated_part.h"

// One raw deflate stream (RFC 1951) put together from pieces deflated with a full flush,
// which end on a byte boundary with no block marked final, keeping the CRC-32 and size of
// what it inflates to. It ends with an empty final block, or with a whole stream.
class JoinedDeflateStream {
 public:
  // A piece ended by a full flush (PartDeflater::DeflatePiece), inflating to `contentSize`
  // bytes whose CRC-32 is `contentCrc`.
  void AppendFlushed(std::span<const std::uint8_t> piece, std::uint32_t contentCrc,
                     std::size_t contentSize);
  // Room for `count` bytes in all, made at once when the joined size is known ahead.
  void Reserve(std::size_t count);
  // The whole stream, ended by an empty final block; the object is then empty again.
  DeflatedPart Finish(std::string name);
  // The whole stream, ended by the whole stream `last` (PartDeflater::Deflate).
  DeflatedPart FinishWith(std::span<const std::uint8_t> last, std::uint32_t contentCrc,
                          std::size_t contentSize, std::string name);

 private:
  void AppendEmptyFinalBlock();
  void Append(std::span<const std::uint8_t> bytes, std::uint32_t contentCrc, std::size_t contentSize);
  DeflatedPart TakePart(std::string name);
  // Room for `count` more bytes after those in use.
  std::uint8_t* Grow(std::size_t count);

  std::unique_ptr<std::uint8_t[]> bytes_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::uint32_t crc_ = 0;
  std::size_t contentSize_ = 0;
};
