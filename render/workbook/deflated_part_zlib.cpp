#include "render/workbook/deflated_part.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "compat/standard_library.h"

// PartDeflater with zlib at its level 1, for builds where igzip's x86 code cannot go (the
// web edition). A full flush ends each piece as igzip's does: on a byte boundary, with no
// final block and nothing referred to before it.

namespace {

constexpr int kLevel = 1;
constexpr int kRawWindowBits = -15;  // a raw stream: the zip container keeps its own CRC
constexpr int kMemoryLevel = 8;

// zlib counts in uInt: longer texts go in slices.
constexpr std::size_t kSlice = std::numeric_limits<uInt>::max() / 2;

}  // namespace

struct PartDeflater::State {
  z_stream stream{};

  State() {
    if (deflateInit2(&stream, kLevel, Z_DEFLATED, kRawWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
      throw std::bad_alloc();
    }
  }
  ~State() { deflateEnd(&stream); }
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  DeflatedPart Deflated(std::string name, std::string_view content, int ending);
};

PartDeflater::PartDeflater() : state_(std::make_unique<State>()) {}

PartDeflater::~PartDeflater() = default;

DeflatedPart PartDeflater::Deflate(std::string name, std::string_view content) {
  return state_->Deflated(std::move(name), content, Z_FINISH);
}

DeflatedPart PartDeflater::DeflatePiece(std::string_view content) {
  return state_->Deflated({}, content, Z_FULL_FLUSH);
}

DeflatedPart PartDeflater::State::Deflated(std::string name, std::string_view content, int ending) {
  if (deflateReset(&stream) != Z_OK) throw std::bad_alloc();
  // deflateBound covers a whole stream; a full flush's empty stored block needs 5 bytes more.
  std::size_t room = deflateBound(&stream, static_cast<uLong>(content.size())) + 16;
  auto bytes = compat::MakeUniqueForOverwrite<std::uint8_t[]>(room);
  std::size_t used = 0;
  std::size_t at = 0;
  for (;;) {
    const std::size_t slice = std::min(content.size() - at, kSlice);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data() + at));
    stream.avail_in = static_cast<uInt>(slice);
    const bool last = at + slice == content.size();
    const int flush = last ? ending : Z_NO_FLUSH;
    int status = Z_OK;
    do {
      if (room - used < 64) {  // never expected within deflateBound; grown all the same
        auto grown = compat::MakeUniqueForOverwrite<std::uint8_t[]>(2 * room);
        std::memcpy(grown.get(), bytes.get(), used);
        bytes = std::move(grown);
        room *= 2;
      }
      stream.next_out = bytes.get() + used;
      stream.avail_out = static_cast<uInt>(std::min(room - used, kSlice));
      status = deflate(&stream, flush);
      used = static_cast<std::size_t>(stream.next_out - bytes.get());
      if (status == Z_STREAM_ERROR) throw std::bad_alloc();  // never with these settings
    } while (stream.avail_in > 0 || (last && (ending == Z_FINISH ? status != Z_STREAM_END : stream.avail_out == 0)));
    at += slice;
    if (last) break;
  }

  DeflatedPart part;
  part.name = std::move(name);
  part.data = std::move(bytes);
  part.size = used;
  part.originalSize = content.size();
  part.crc32 = static_cast<std::uint32_t>(
      crc32_z(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<z_size_t>(content.size())));
  return part;
}
