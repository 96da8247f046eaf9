#include "render/workbook/deflated_part.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#include <libdeflate.h>

#include <algorithm>
#include <new>
#include <utility>

PartDeflater::PartDeflater(int level) : compressor_(libdeflate_alloc_compressor(level)) {
  if (compressor_ == nullptr) throw std::bad_alloc();
}

PartDeflater::~PartDeflater() { libdeflate_free_compressor(compressor_); }

DeflatedPart PartDeflater::Deflate(std::string name, std::string_view content) {
  DeflatedPart part;
  part.name = std::move(name);
  part.originalSize = content.size();
  part.crc32 = libdeflate_crc32(0, content.data(), content.size());
  const std::size_t bound = libdeflate_deflate_compress_bound(compressor_, content.size());
  part.data = std::make_unique_for_overwrite<std::uint8_t[]>(bound);
  // The bound always suffices, so compression cannot run out of room.
  part.size = libdeflate_deflate_compress(compressor_, content.data(), content.size(),
                                          part.data.get(), bound);
  return part;
}

// igzip's fastest level that still finds repeats (level 0 leaves the rows a third larger).
constexpr int kFlushedLevel = 1;

FlushedDeflater::FlushedDeflater()
    : stream_(std::make_unique<isal_zstream>()),
      levelBuffer_(std::make_unique_for_overwrite<std::uint8_t[]>(ISAL_DEF_LVL1_DEFAULT)) {}

FlushedDeflater::~FlushedDeflater() = default;

FlushedDeflater::Piece FlushedDeflater::Deflate(std::string_view content) {
  isal_zstream& stream = *stream_;
  isal_deflate_init(&stream);
  stream.level = kFlushedLevel;
  stream.level_buf = levelBuffer_.get();
  stream.level_buf_size = ISAL_DEF_LVL1_DEFAULT;
  stream.flush = FULL_FLUSH;
  stream.end_of_stream = 0;
  stream.next_in = reinterpret_cast<std::uint8_t*>(const_cast<char*>(content.data()));
  stream.avail_in = static_cast<std::uint32_t>(content.size());
  // Room for stored blocks at worst, and the flush's; grown if ever it is not enough.
  room_.resize(std::max(room_.size(), content.size() + content.size() / 8 + 1024));
  std::size_t used = 0;
  for (;;) {
    stream.next_out = room_.data() + used;
    stream.avail_out = static_cast<std::uint32_t>(room_.size() - used);
    if (isal_deflate(&stream) != COMP_OK) throw std::bad_alloc();  // never with these settings
    used = room_.size() - stream.avail_out;
    // igzip stops only when the input is deflated and flushed, or when the room is full.
    if (stream.avail_in == 0 && stream.avail_out > 0) break;
    room_.resize(room_.size() * 2);
  }
  return {{room_.data(), used}, crc32_gzip_refl(0, reinterpret_cast<const unsigned char*>(content.data()), content.size())};
}

DeflatedPart DeflatePart(std::string name, std::string_view content, int level) {
  return PartDeflater(level).Deflate(std::move(name), content);
}
