#include "render/workbook/deflated_part.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#include <zlib.h>

#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "compat/standard_library.h"

// PartDeflater with ISA-L's igzip: natively its x86 code, in the web edition its portable C
// code (scripts/build-web), which deflates in WebAssembly in half of zlib's time.

namespace {

constexpr int kLevel = 1;
constexpr std::uint32_t kLevelBufferSize = ISAL_DEF_LVL1_DEFAULT;

enum class Ending { kFinal, kFullFlush };

// The content's CRC-32, for the zip container. Natively ISA-L's, which uses the processor's
// carry-less multiplication; in WebAssembly, where ISA-L has only its table-driven C code,
// zlib's, which is five times faster there.
std::uint32_t Crc32(std::string_view content) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(content.data());
#if defined(__EMSCRIPTEN__)
  return static_cast<std::uint32_t>(crc32_z(0, bytes, content.size()));
#else
  return crc32_gzip_refl(0, bytes, content.size());
#endif
}

// Memory deflated into; pages never written cost nothing.
struct Room {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t size = 0;
};

}  // namespace

struct PartDeflater::State {
  isal_zstream stream{};
  std::unique_ptr<std::uint8_t[]> levelBuffer = compat::MakeUniqueForOverwrite<std::uint8_t[]>(kLevelBufferSize);

  // Deflates `content` into `room`, growing it when needed; returns the size deflated.
  std::size_t DeflateInto(Room& room, std::string_view content, Ending ending);
  DeflatedPart Deflated(std::string name, std::string_view content, Ending ending);
};

PartDeflater::PartDeflater() : state_(std::make_unique<State>()) {}

PartDeflater::~PartDeflater() = default;

DeflatedPart PartDeflater::Deflate(std::string name, std::string_view content) {
  return state_->Deflated(std::move(name), content, Ending::kFinal);
}

DeflatedPart PartDeflater::DeflatePiece(std::string_view content) {
  return state_->Deflated({}, content, Ending::kFullFlush);
}

DeflatedPart PartDeflater::State::Deflated(std::string name, std::string_view content, Ending ending) {
  Room room;
  DeflatedPart part;
  part.name = std::move(name);
  part.size = DeflateInto(room, content, ending);
  part.data = std::move(room.bytes);
  part.originalSize = content.size();
  part.crc32 = Crc32(content);
  return part;
}

std::size_t PartDeflater::State::DeflateInto(Room& room, std::string_view content, Ending ending) {
  if (content.size() > std::numeric_limits<std::uint32_t>::max() / 2) throw std::bad_alloc();
  isal_deflate_init(&stream);
  stream.level = kLevel;
  stream.level_buf = levelBuffer.get();
  stream.level_buf_size = kLevelBufferSize;
  stream.flush = ending == Ending::kFullFlush ? FULL_FLUSH : NO_FLUSH;
  stream.end_of_stream = ending == Ending::kFinal ? 1 : 0;
  stream.next_in = reinterpret_cast<std::uint8_t*>(const_cast<char*>(content.data()));
  stream.avail_in = static_cast<std::uint32_t>(content.size());
  // Room for stored blocks at worst and the ending; grown if ever it is not enough.
  const std::size_t enough = content.size() + content.size() / 8 + 1024;
  if (room.size < enough) {
    room.bytes = compat::MakeUniqueForOverwrite<std::uint8_t[]>(enough);
    room.size = enough;
  }
  std::size_t used = 0;
  for (;;) {
    stream.next_out = room.bytes.get() + used;
    stream.avail_out = static_cast<std::uint32_t>(room.size - used);
    if (isal_deflate(&stream) != COMP_OK) throw std::bad_alloc();  // never with these settings
    used = room.size - stream.avail_out;
    // igzip stops when the input is deflated and ended, or when the room is full.
    const bool ended = ending == Ending::kFinal ? stream.internal_state.state == ZSTATE_END
                                                : stream.avail_in == 0 && stream.avail_out > 0;
    if (ended) return used;
    auto grown = compat::MakeUniqueForOverwrite<std::uint8_t[]>(2 * room.size);
    std::memcpy(grown.get(), room.bytes.get(), used);
    room.bytes = std::move(grown);
    room.size *= 2;
  }
}
