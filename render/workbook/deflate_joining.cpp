#include "render/workbook/deflate_joining.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "compat/standard_library.h"

std::uint8_t* JoinedDeflateStream::Grow(std::size_t count) {
  if (capacity_ - size_ < count) {
    const std::size_t capacity = std::max(size_ + count, 2 * capacity_ + 4096);
    auto grown = compat::MakeUniqueForOverwrite<std::uint8_t[]>(capacity);
    if (size_ != 0) std::memcpy(grown.get(), bytes_.get(), size_);
    bytes_ = std::move(grown);
    capacity_ = capacity;
  }
  std::uint8_t* out = bytes_.get() + size_;
  size_ += count;
  return out;
}

void JoinedDeflateStream::Reserve(std::size_t count) {
  if (count > capacity_) {
    const std::size_t used = size_;
    Grow(count - used);
    size_ = used;
  }
}

// Every piece ends on a byte boundary, so a stored block's three header bits (final,
// stored) take a byte of their own, followed by its length (0) and the length's complement.
void JoinedDeflateStream::AppendEmptyFinalBlock() {
  const std::uint8_t block[] = {1, 0, 0, 0xFF, 0xFF};
  std::memcpy(Grow(sizeof block), block, sizeof block);
}

void JoinedDeflateStream::Append(std::span<const std::uint8_t> bytes, std::uint32_t contentCrc,
                                 std::size_t contentSize) {
  if (!bytes.empty()) std::memcpy(Grow(bytes.size()), bytes.data(), bytes.size());
  crc_ = static_cast<std::uint32_t>(crc32_combine(crc_, contentCrc, static_cast<z_off_t>(contentSize)));
  contentSize_ += contentSize;
}

void JoinedDeflateStream::AppendFlushed(std::span<const std::uint8_t> piece, std::uint32_t contentCrc,
                                        std::size_t contentSize) {
  Append(piece, contentCrc, contentSize);
}

DeflatedPart JoinedDeflateStream::Finish(std::string name) {
  AppendEmptyFinalBlock();
  return TakePart(std::move(name));
}

DeflatedPart JoinedDeflateStream::FinishWith(std::span<const std::uint8_t> last, std::uint32_t contentCrc,
                                             std::size_t contentSize, std::string name) {
  Append(last, contentCrc, contentSize);
  return TakePart(std::move(name));
}

DeflatedPart JoinedDeflateStream::TakePart(std::string name) {
  DeflatedPart part;
  part.name = std::move(name);
  part.size = size_;
  part.data = std::move(bytes_);
  part.originalSize = contentSize_;
  part.crc32 = crc_;
  *this = {};
  return part;
}
