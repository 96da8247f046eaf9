#include "render/workbook/deflated_part.h"

#include <libdeflate.h>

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

PartDeflater::InRoom PartDeflater::DeflateInRoom(std::string_view content) {
  const std::size_t bound = libdeflate_deflate_compress_bound(compressor_, content.size());
  if (roomSize_ < bound) {
    room_ = std::make_unique_for_overwrite<std::uint8_t[]>(bound);
    roomSize_ = bound;
  }
  const std::size_t size = libdeflate_deflate_compress(compressor_, content.data(), content.size(), room_.get(), bound);
  return {{room_.get(), size}, libdeflate_crc32(0, content.data(), content.size())};
}

DeflatedPart DeflatePart(std::string name, std::string_view content, int level) {
  return PartDeflater(level).Deflate(std::move(name), content);
}
