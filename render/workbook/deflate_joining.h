#pragma once
// Joining deflate streams made separately, so that one part can be deflated in pieces on
// several cores. The compressor makes only whole streams, each ending in a final block and
// padded to a byte; joining needs where that final block starts and where the stream
// really ends, which only reading the stream's blocks and codes can tell.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <span>
#include <memory>
#include <vector>

#include "render/workbook/deflated_part.h"

// Bit positions in a complete raw deflate stream (RFC 1951), counted from bit 0 of its
// first byte, least significant bit first.
struct DeflateStreamEnd {
  std::size_t finalBlockBit = 0;  // the header of the block marked final
  std::size_t endBit = 0;         // just past that block's end-of-block code
};

// Reads `stream` block by block up to its final block. Nothing when it is not a complete,
// well-formed deflate stream (a block type that does not exist, codes that do not form a
// prefix code, a symbol outside its alphabet, or an end before the final block ends).
std::optional<DeflateStreamEnd> FindDeflateStreamEnd(std::span<const std::uint8_t> stream);

// One raw deflate stream put together from complete streams deflated apart and from bytes
// stored as they are, with the CRC-32 and size of what it inflates to. A stream's final
// block is marked as not final and the stream is cut at its real end, so the next piece
// starts at that bit; a stream that must start on a byte boundary gets an empty stored
// block before it.
class JoinedDeflateStream {
 public:
  // A complete stream whose end was found as `end`, inflating to `contentSize` bytes whose
  // CRC-32 is `contentCrc`.
  void AppendDeflated(std::span<const std::uint8_t> stream, const DeflateStreamEnd& end,
                      std::uint32_t contentCrc, std::size_t contentSize);
  // A piece ended by a full flush (FlushedDeflater): non-final blocks ending on a byte
  // boundary, inflating to `contentSize` bytes whose CRC-32 is `contentCrc`.
  void AppendFlushed(std::span<const std::uint8_t> piece, std::uint32_t contentCrc,
                     std::size_t contentSize);
  // `bytes` in stored blocks of at most 65,535 bytes; nothing for none.
  void AppendStored(std::string_view bytes);
  // Room for `count` bytes in all, made at once when the joined size is known ahead.
  void Reserve(std::size_t count);
  // The whole stream, ended by an empty final block; the object is then empty again.
  DeflatedPart Finish(std::string name);
  // The whole stream, ended by the complete stream `last` as it is.
  DeflatedPart FinishWith(std::span<const std::uint8_t> last, std::uint32_t contentCrc,
                          std::size_t contentSize, std::string name);

 private:
  void AlignToByte();
  DeflatedPart TakePart(std::string name);
  void AppendStoredBlock(std::string_view bytes, bool final);
  // Room for `count` more bytes after those in use.
  std::uint8_t* Grow(std::size_t count);

  std::unique_ptr<std::uint8_t[]> bytes_;  // bits past bitCount_ are zero
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::size_t bitCount_ = 0;
  std::uint32_t crc_ = 0;
  std::size_t contentSize_ = 0;
};
