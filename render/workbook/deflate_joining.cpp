#include "render/workbook/deflate_joining.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <zlib.h>

namespace {

constexpr int kMaxCodeBits = 15;
constexpr int kLiteralLengthSymbols = 288;
constexpr int kDistanceSymbols = 32;
constexpr int kEndOfBlock = 256;

// Bits of the stream, least significant first, as deflate packs them.
class BitReader {
 public:
  explicit BitReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // The next 32 bits (zeros past the end) without taking them.
  std::uint32_t Peek() const {
    const std::size_t byte = position_ >> 3;
    std::uint64_t word = 0;
    if (byte + sizeof word <= bytes_.size()) {
      std::memcpy(&word, bytes_.data() + byte, sizeof word);
    } else if (byte < bytes_.size()) {
      std::memcpy(&word, bytes_.data() + byte, bytes_.size() - byte);
    }
    return static_cast<std::uint32_t>(word >> (position_ & 7));
  }
  std::uint32_t Take(int count) {
    const std::uint32_t bits = count == 0 ? 0 : Peek() & ((1u << count) - 1);
    position_ += static_cast<std::size_t>(count);
    return bits;
  }
  void Skip(std::size_t count) { position_ += count; }
  void AlignToByte() { position_ = (position_ + 7) & ~std::size_t{7}; }

  std::size_t Position() const { return position_; }
  // Whether everything taken so far lay inside the stream.
  bool Inside() const { return position_ <= bytes_.size() * 8; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

// A canonical prefix code, decoded through a table of the next kTableBits bits; the rare
// longer codes are decoded bit by bit from the counts of codes of each length.
class PrefixCode {
 public:
  static constexpr int kTableBits = 10;

  // False when the lengths over-subscribe the code. An incomplete or empty code is allowed
  // (deflate allows a single distance code, or none in a block of literals only); bits
  // that are no code fail when they are decoded.
  bool Build(const std::uint8_t* lengths, int symbols) {
    counts_.fill(0);
    for (int s = 0; s < symbols; ++s) ++counts_[lengths[s]];
    counts_[0] = 0;
    int left = 1;
    for (int length = 1; length <= kMaxCodeBits; ++length) {
      left = 2 * left - counts_[length];
      if (left < 0) return false;
    }
    std::array<int, kMaxCodeBits + 2> offsets{};
    for (int length = 1; length <= kMaxCodeBits; ++length) {
      offsets[length + 1] = offsets[length] + counts_[length];
    }
    for (int s = 0; s < symbols; ++s) {
      if (lengths[s] != 0) sorted_[offsets[lengths[s]]++] = static_cast<std::uint16_t>(s);
    }
    table_.fill(0);
    unsigned code = 0;
    int index = 0;
    for (int length = 1; length <= kTableBits; ++length) {
      for (int i = 0; i < counts_[length]; ++i, ++code, ++index) {
        const unsigned reversed = Reverse(code, length);
        const std::uint16_t entry = static_cast<std::uint16_t>(sorted_[index] << 4 | length);
        for (unsigned fill = reversed; fill < (1u << kTableBits); fill += 1u << length) {
          table_[fill] = entry;
        }
      }
      code <<= 1;
    }
    return true;
  }

  // The next symbol, or -1 for bits that are no code.
  int Decode(BitReader& bits) const {
    const std::uint32_t next = bits.Peek();
    const std::uint16_t entry = table_[next & ((1u << kTableBits) - 1)];
    if (entry != 0) {
      bits.Skip(entry & 0xF);
      return entry >> 4;
    }
    // Longer than the table: walk the code one bit at a time (the first kTableBits again).
    int code = 0, first = 0, index = 0;
    for (int length = 1; length <= kMaxCodeBits; ++length) {
      code |= static_cast<int>(next >> (length - 1) & 1);
      const int count = counts_[length];
      if (code - first < count) {
        bits.Skip(static_cast<std::size_t>(length));
        return sorted_[index + code - first];
      }
      index += count;
      first = (first + count) << 1;
      code <<= 1;
    }
    return -1;
  }

 private:
  static unsigned Reverse(unsigned code, int length) {
    unsigned reversed = 0;
    for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1) << (length - 1 - i);
    return reversed;
  }

  std::array<int, kMaxCodeBits + 1> counts_{};
  std::array<std::uint16_t, kLiteralLengthSymbols> sorted_{};
  std::array<std::uint16_t, 1 << kTableBits> table_{};  // symbol << 4 | length; 0: none
};

// How many extra bits follow length symbol 257 + i, and distance symbol i.
constexpr std::array<std::uint8_t, 29> kLengthExtraBits = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1,
                                                          1, 1, 2, 2, 2, 2, 3, 3, 3, 3,
                                                          4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint8_t, 30> kDistanceExtraBits = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                            4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                            9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Reads the symbols of one compressed block up to its end-of-block code.
bool SkipCompressedData(BitReader& bits, const PrefixCode& literals, const PrefixCode& distances) {
  for (;;) {
    const int symbol = literals.Decode(bits);
    if (symbol < 0 || !bits.Inside()) return false;
    if (symbol < kEndOfBlock) continue;
    if (symbol == kEndOfBlock) return true;
    const int lengthIndex = symbol - kEndOfBlock - 1;
    if (lengthIndex >= static_cast<int>(kLengthExtraBits.size())) return false;
    bits.Skip(kLengthExtraBits[static_cast<std::size_t>(lengthIndex)]);
    const int distance = distances.Decode(bits);
    if (distance < 0 || distance >= static_cast<int>(kDistanceExtraBits.size())) return false;
    bits.Skip(kDistanceExtraBits[static_cast<std::size_t>(distance)]);
  }
}

bool ReadFixedCodes(PrefixCode& literals, PrefixCode& distances) {
  std::array<std::uint8_t, kLiteralLengthSymbols> lengths{};
  for (int s = 0; s < kLiteralLengthSymbols; ++s) {
    lengths[static_cast<std::size_t>(s)] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
  }
  std::array<std::uint8_t, kDistanceSymbols> distanceLengths;
  distanceLengths.fill(5);
  return literals.Build(lengths.data(), kLiteralLengthSymbols) &&
         distances.Build(distanceLengths.data(), kDistanceSymbols);
}

// The code lengths of a dynamic block's header, then its two codes.
bool ReadDynamicCodes(BitReader& bits, PrefixCode& literals, PrefixCode& distances) {
  static constexpr std::array<std::uint8_t, 19> kOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                          11, 4,  12, 3, 13, 2, 14, 1, 15};
  const int literalCount = static_cast<int>(bits.Take(5)) + 257;
  const int distanceCount = static_cast<int>(bits.Take(5)) + 1;
  const int lengthCodeCount = static_cast<int>(bits.Take(4)) + 4;
  if (literalCount > 286 || distanceCount > 30) return false;
  std::array<std::uint8_t, 19> lengthCodeLengths{};
  for (int i = 0; i < lengthCodeCount; ++i) {
    lengthCodeLengths[kOrder[static_cast<std::size_t>(i)]] = static_cast<std::uint8_t>(bits.Take(3));
  }
  PrefixCode lengthCode;
  if (!lengthCode.Build(lengthCodeLengths.data(), 19)) return false;

  std::array<std::uint8_t, 286 + 30> lengths{};
  const int total = literalCount + distanceCount;
  for (int at = 0; at < total;) {
    const int symbol = lengthCode.Decode(bits);
    if (symbol < 0 || !bits.Inside()) return false;
    if (symbol < 16) {
      lengths[static_cast<std::size_t>(at++)] = static_cast<std::uint8_t>(symbol);
      continue;
    }
    std::uint8_t repeated = 0;
    int times = 0;
    if (symbol == 16) {
      if (at == 0) return false;
      repeated = lengths[static_cast<std::size_t>(at - 1)];
      times = 3 + static_cast<int>(bits.Take(2));
    } else if (symbol == 17) {
      times = 3 + static_cast<int>(bits.Take(3));
    } else {
      times = 11 + static_cast<int>(bits.Take(7));
    }
    if (at + times > total) return false;
    while (times-- > 0) lengths[static_cast<std::size_t>(at++)] = repeated;
  }
  if (lengths[kEndOfBlock] == 0) return false;  // a block that could never end
  return literals.Build(lengths.data(), literalCount) &&
         distances.Build(lengths.data() + literalCount, distanceCount);
}

}  // namespace

std::optional<DeflateStreamEnd> FindDeflateStreamEnd(std::span<const std::uint8_t> stream) {
  BitReader bits(stream);
  PrefixCode literals, distances;
  for (;;) {
    const std::size_t header = bits.Position();
    const bool final = bits.Take(1) == 1;
    const std::uint32_t type = bits.Take(2);
    if (type == 0) {  // stored: a byte boundary, the length and its complement, the bytes
      bits.AlignToByte();
      const std::uint32_t length = bits.Take(16);
      const std::uint32_t complement = bits.Take(16);
      if ((length ^ 0xFFFF) != complement) return std::nullopt;
      bits.Skip(std::size_t{length} * 8);
    } else if (type == 1 || type == 2) {
      const bool codes = type == 1 ? ReadFixedCodes(literals, distances)
                                   : ReadDynamicCodes(bits, literals, distances);
      if (!codes || !SkipCompressedData(bits, literals, distances)) return std::nullopt;
    } else {
      return std::nullopt;
    }
    if (!bits.Inside()) return std::nullopt;
    if (final) return DeflateStreamEnd{header, bits.Position()};
  }
}

namespace {

constexpr std::size_t kLongestStoredBlock = 0xFFFF;

}  // namespace

std::uint8_t* JoinedDeflateStream::Grow(std::size_t count) {
  if (capacity_ - size_ < count) {
    const std::size_t capacity = std::max(size_ + count, 2 * capacity_ + 4096);
    auto grown = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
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

// A stored block: three header bits, zeros up to the byte boundary, the length and its
// complement, then the bytes.
void JoinedDeflateStream::AppendStoredBlock(std::string_view bytes, bool final) {
  // The header's bits may spill into a byte of their own; the length starts after them.
  const std::size_t headerBytes = (bitCount_ + 3 + 7) / 8;
  if (headerBytes > size_) std::memset(Grow(headerBytes - size_), 0, headerBytes - size_);
  if (final) bytes_[bitCount_ / 8] |= static_cast<std::uint8_t>(1u << (bitCount_ % 8));
  const auto length = static_cast<std::uint16_t>(bytes.size());
  const std::uint8_t lengths[] = {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
                                  static_cast<std::uint8_t>(~length), static_cast<std::uint8_t>(~length >> 8)};
  std::uint8_t* out = Grow(sizeof lengths + bytes.size());
  std::memcpy(out, lengths, sizeof lengths);
  if (!bytes.empty()) std::memcpy(out + sizeof lengths, bytes.data(), bytes.size());
  bitCount_ = size_ * 8;
}

// A stream starts on a byte boundary; an empty stored block brings the end of the last
// piece to one.
void JoinedDeflateStream::AlignToByte() {
  if (bitCount_ % 8 != 0) AppendStoredBlock({}, false);
}

void JoinedDeflateStream::AppendStored(std::string_view bytes) {
  crc_ = static_cast<std::uint32_t>(
      crc32(crc_, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
  contentSize_ += bytes.size();
  while (!bytes.empty()) {
    const std::string_view block = bytes.substr(0, kLongestStoredBlock);
    AppendStoredBlock(block, false);
    bytes.remove_prefix(block.size());
  }
}

void JoinedDeflateStream::AppendDeflated(std::span<const std::uint8_t> stream,
                                         const DeflateStreamEnd& end, std::uint32_t contentCrc,
                                         std::size_t contentSize) {
  AlignToByte();
  const std::size_t start = size_;
  const std::size_t kept = std::min(stream.size(), (end.endBit + 7) / 8);
  std::uint8_t* out = Grow(kept);
  std::memcpy(out, stream.data(), kept);
  out[end.finalBlockBit / 8] &= static_cast<std::uint8_t>(~(1u << (end.finalBlockBit % 8)));
  if (end.endBit % 8 != 0) out[end.endBit / 8] &= static_cast<std::uint8_t>((1u << (end.endBit % 8)) - 1);
  bitCount_ = start * 8 + end.endBit;
  crc_ = static_cast<std::uint32_t>(crc32_combine(crc_, contentCrc, static_cast<z_off_t>(contentSize)));
  contentSize_ += contentSize;
}

void JoinedDeflateStream::AppendFlushed(std::span<const std::uint8_t> piece, std::uint32_t contentCrc,
                                        std::size_t contentSize) {
  AlignToByte();
  if (!piece.empty()) std::memcpy(Grow(piece.size()), piece.data(), piece.size());
  bitCount_ = size_ * 8;
  crc_ = static_cast<std::uint32_t>(crc32_combine(crc_, contentCrc, static_cast<z_off_t>(contentSize)));
  contentSize_ += contentSize;
}

DeflatedPart JoinedDeflateStream::Finish(std::string name) {
  AppendStoredBlock({}, true);
  return TakePart(std::move(name));
}

DeflatedPart JoinedDeflateStream::FinishWith(std::span<const std::uint8_t> last,
                                             std::uint32_t contentCrc, std::size_t contentSize,
                                             std::string name) {
  AlignToByte();
  if (!last.empty()) std::memcpy(Grow(last.size()), last.data(), last.size());
  crc_ = static_cast<std::uint32_t>(crc32_combine(crc_, contentCrc, static_cast<z_off_t>(contentSize)));
  contentSize_ += contentSize;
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
