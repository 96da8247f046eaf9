#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

struct isal_zstream;

// One part of a package, deflated and ready to be stored in a zip container.
struct DeflatedPart {
  std::string name;  // inside the container, e.g. "xl/styles.xml"
  std::unique_ptr<std::uint8_t[]> data;
  std::size_t size = 0;          // of the deflated data
  std::size_t originalSize = 0;  // of the content
  std::uint32_t crc32 = 0;       // of the content
};

// Deflates texts with ISA-L's igzip at its fastest level that still finds repeats (its
// level 1): the sheet's markup repeats so much that slower levels save little, and igzip
// deflates it in two thirds of libdeflate's time, the styles in half, to the same size.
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

  // The same piece in room the deflater keeps, valid until its next call: for pieces that
  // are copied on at once.
  struct InRoom {
    std::span<const std::uint8_t> data;
    std::uint32_t crc32;  // of the content
  };
  InRoom DeflatePieceInRoom(std::string_view content);

 private:
  enum class Ending { kFinal, kFullFlush };
  // Memory deflated into; pages never written cost nothing.
  struct Room {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
  };
  // Deflates `content` into `room`, growing it when needed; returns the size deflated.
  std::size_t DeflateInto(Room& room, std::string_view content, Ending ending);
  DeflatedPart Deflated(std::string name, std::string_view content, Ending ending);

  std::unique_ptr<isal_zstream> stream_;
  std::unique_ptr<std::uint8_t[]> levelBuffer_;
  Room room_;  // for pieces deflated in room
};
