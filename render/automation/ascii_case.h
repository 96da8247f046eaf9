#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "render/text/ascii_text.h"

// Member names and programmatic ids compare without regard to case, as automation names do.
// Only ASCII letters fold (FoldAsciiCase): every name the layer knows is ASCII.

namespace ascii_case {

// FoldAsciiCase on each byte of a word at once: bytes 'A' to 'Z' get 0x20 added, every
// other byte (0x80 and above included) stays as it is. No byte's sum carries into the next.
constexpr std::uint64_t FoldWord(std::uint64_t bytes) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighBits = kOnes * 0x80;
  const std::uint64_t low7 = bytes & ~kHighBits;
  const std::uint64_t atLeastA = low7 + kOnes * (0x80 - 'A');
  const std::uint64_t aboveZ = low7 + kOnes * (0x80 - 'Z' - 1);
  const std::uint64_t upper = atLeastA & ~aboveZ & ~bytes & kHighBits;
  return bytes | (upper >> 2);
}

template <class Word>
Word Load(const char* at) {
  Word word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Up to eight bytes from `at` as one word, without a loop: two four-byte loads that overlap
// when size < 8, and of one to three bytes the first, the middle and the last. Two texts of
// the same size give the same word exactly when their bytes are the same.
inline std::uint64_t LoadShort(const char* at, std::size_t size) {
  if (size >= 4) {
    return Load<std::uint32_t>(at) | std::uint64_t{Load<std::uint32_t>(at + size - 4)} << 32;
  }
  if (size == 0) return 0;
  const auto byte = [at](std::size_t i) {
    return std::uint64_t{static_cast<unsigned char>(at[i])};
  };
  return byte(0) | byte(size / 2) << 8 | byte(size - 1) << 16;
}

// Up to eight bytes of `text` as one word, as LoadShort packs them, byte by byte so that it
// can run at compile time.
constexpr std::uint64_t PackShort(std::string_view text) {
  const auto byte = [&](std::size_t i) {
    return std::uint64_t{static_cast<unsigned char>(text[i])};
  };
  const std::size_t size = text.size();
  if (size >= 4) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      word |= byte(i) << (8 * i) | byte(size - 4 + i) << (32 + 8 * i);
    }
    return word;
  }
  if (size == 0) return 0;
  return byte(0) | byte(size / 2) << 8 | byte(size - 1) << 16;
}

// Up to eight letters of a name folded into one word: two pieces of names that are equal
// but for case have the same key, so a table of names keyed ahead of time finds a name by
// comparing a word or two per row.
constexpr std::uint64_t NameKey(std::string_view upTo8) {
  if (std::is_constant_evaluated()) return FoldWord(PackShort(upTo8));
  return FoldWord(upTo8.size() == 8 ? Load<std::uint64_t>(upTo8.data())
                                    : LoadShort(upTo8.data(), upTo8.size()));
}

// Same size assumed. Member names are short, so one word holds most of them; longer ones
// go eight bytes at a time, the last word overlapping the one before.
inline bool EqualFolded(const char* a, const char* b, std::size_t size) {
  if (size <= 8) return FoldWord(LoadShort(a, size)) == FoldWord(LoadShort(b, size));
  for (std::size_t at = 0; at + 8 < size; at += 8) {
    if (FoldWord(Load<std::uint64_t>(a + at)) != FoldWord(Load<std::uint64_t>(b + at))) return false;
  }
  return FoldWord(Load<std::uint64_t>(a + size - 8)) == FoldWord(Load<std::uint64_t>(b + size - 8));
}

}  // namespace ascii_case

// Names are compared on every by-name request, so at run time they are compared a word at
// a time rather than letter by letter.
constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (!std::is_constant_evaluated()) return ascii_case::EqualFolded(a.data(), b.data(), a.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAsciiCase(a[i]) != FoldAsciiCase(b[i])) return false;
  }
  return true;
}
