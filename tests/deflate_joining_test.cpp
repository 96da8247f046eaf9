// Deflate streams made separately and joined must inflate, with an independent inflater
// (zlib), to their contents one after another.

#include "render/workbook/deflate_joining.h"

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/raw_inflate.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Deflate(const std::string& content, int level) {
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
  Bytes out(libdeflate_deflate_compress_bound(compressor, content.size()));
  out.resize(libdeflate_deflate_compress(compressor, content.data(), content.size(), out.data(),
                                         out.size()));
  libdeflate_free_compressor(compressor);
  return out;
}

std::string Inflate(const Bytes& stream) { return InflateRaw(stream); }

// Cells as a sheet writes them: much repetition, numbers that vary.
std::string SheetLikeText(std::size_t cells) {
  std::string text;
  std::mt19937 random(7);
  for (std::size_t i = 0; i < cells; ++i) {
    text += "<c r=\"A" + std::to_string(i % 977 + 1) + "\" s=\"" + std::to_string(random() % 50000) + "\"/>";
  }
  return text;
}

std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string text(size, '\0');
  for (char& c : text) c = static_cast<char>(random());
  return text;
}

// How a piece goes into the joined stream.
enum class Piece { kDeflated, kStored, kLastStream };

// `pieces` joined into one stream, each deflated on its own or stored as it is; the part
// is ended by the last piece itself when that is kLastStream, else by an empty final block.
DeflatedPart Joined(const std::vector<std::pair<Piece, std::string>>& pieces, int level) {
  JoinedDeflateStream joined;
  for (const auto& [how, content] : pieces) {
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
    if (how == Piece::kStored) {
      joined.AppendStored(content);
      continue;
    }
    const Bytes stream = Deflate(content, level);
    if (how == Piece::kLastStream) return joined.FinishWith(stream, crc, content.size(), "part");
    const auto end = FindDeflateStreamEnd(stream);
    if (!end) return {};
    joined.AppendDeflated(stream, *end, crc, content.size());
  }
  return joined.Finish("part");
}

// The joined part inflates to `content`, and states that content's size and CRC-32.
void ExpectContent(const DeflatedPart& part, const std::string& content) {
  const std::string inflated = Inflate(Bytes(part.data.get(), part.data.get() + part.size));
  EXPECT_TRUE(inflated == content) << "inflated to " << inflated.size() << " bytes ("
                                   << inflated.substr(0, 16) << "…), not " << content.size();
  EXPECT_EQ(part.originalSize, content.size());
  EXPECT_EQ(part.crc32, crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
}

struct JoinCase {
  const char* label;
  std::string content;
};

class JoinedStreams : public ::testing::TestWithParam<JoinCase> {};

// Every piece boundary and level: stored blocks (random bytes), fixed codes (tiny pieces)
// and dynamic codes (text), pieces that are empty, joins of several, and bytes stored
// between them, longer than one stored block holds ("random", "runs").
TEST_P(JoinedStreams, InflateToThePiecesInOrder) {
  const std::string& content = GetParam().content;
  for (const int level : {1, 6, 12}) {
    for (const std::size_t cut : {std::size_t{0}, std::size_t{1}, content.size() / 3,
                                  content.size() / 2, content.size()}) {
      if (cut > content.size()) continue;
      SCOPED_TRACE("level " + std::to_string(level) + ", cut at " + std::to_string(cut));
      const std::string first = content.substr(0, cut), second = content.substr(cut);
      const Bytes alone = Deflate(first, level);
      const auto end = FindDeflateStreamEnd(alone);
      ASSERT_TRUE(end.has_value());
      EXPECT_EQ((end->endBit + 7) / 8, alone.size()) << "the stream ends in its last byte";
      EXPECT_LT(end->finalBlockBit, end->endBit);
      const std::string third = content.substr(0, content.size() / 5);
      using enum Piece;
      ExpectContent(Joined({{kDeflated, first}, {kLastStream, second}}, level), content);
      ExpectContent(Joined({{kDeflated, first}, {kDeflated, second}, {kDeflated, third}}, level),
                    content + third);
      // Stored bytes between streams, streams one after another, and stored bytes last.
      ExpectContent(Joined({{kStored, "<row r=\"7\">"}, {kDeflated, first}, {kStored, third},
                            {kDeflated, second}, {kDeflated, third}, {kStored, "</row>"}},
                           level),
                    "<row r=\"7\">" + first + third + second + third + "</row>");
      ExpectContent(Joined({{kStored, second}, {kStored, first}, {kLastStream, third}}, level),
                    second + first + third);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Contents, JoinedStreams,
    ::testing::Values(JoinCase{"sheet", SheetLikeText(15000)},
                      JoinCase{"random", RandomBytes(200000, 1)},
                      JoinCase{"mixed", SheetLikeText(2000) + RandomBytes(70000, 2) + SheetLikeText(2000)},
                      JoinCase{"runs", std::string(300000, 'x') + "y" + std::string(5, 'x')},
                      JoinCase{"tiny", "ab"}, JoinCase{"empty", ""}),
    [](const ::testing::TestParamInfo<JoinCase>& test) { return std::string(test.param.label); });

// The quick reading of a compressor's stream finds the same end as reading every code: for
// streams of one dynamic block (where it reads only the header and the last byte), of
// several blocks, of fixed codes and of stored blocks, at every level. The sheet-like
// pieces are many, so that end-of-block codes ending in a zero, where more than one place
// in the last byte can fit, turn up too.
TEST(CompressedStreamEnd, IsTheEndEveryCodeLeadsTo) {
  std::vector<std::string> contents = {"", "a", "<row r=\"1\">", RandomBytes(3000, 5),
                                       SheetLikeText(40000), std::string(100000, 'x')};
  for (std::size_t cells = 1; cells < 3000; cells = cells * 5 / 4 + 1) contents.push_back(SheetLikeText(cells));
  for (const int level : {1, 6, 12}) {
    for (const std::string& content : contents) {
      const Bytes stream = Deflate(content, level);
      const auto full = FindDeflateStreamEnd(stream);
      const auto quick = FindCompressedStreamEnd(stream);
      ASSERT_TRUE(full.has_value() && quick.has_value());
      EXPECT_EQ(quick->endBit, full->endBit) << content.size() << " bytes at level " << level;
      EXPECT_EQ(quick->finalBlockBit, full->finalBlockBit) << content.size() << " bytes at level " << level;
    }
  }
}

// Bits packed as deflate packs them: values least significant bit first.
class BitWriter {
 public:
  void Put(unsigned value, int count) {
    for (int i = 0; i < count; ++i) PutBit(value >> i & 1);
  }
  // A prefix code, its first bit highest.
  void PutCode(unsigned code, int length) {
    for (int i = length - 1; i >= 0; --i) PutBit(code >> i & 1);
  }
  Bytes bytes;

 private:
  void PutBit(unsigned bit) {
    if (used_ % 8 == 0) bytes.push_back(0);
    bytes.back() |= static_cast<std::uint8_t>(bit << (used_ % 8));
    ++used_;
  }
  std::size_t used_ = 0;
};

// One dynamic block holding nothing but its end, whose code is a single zero bit: every place
// in the zeros that pad the last byte could end it, so the quick reading cannot tell, and
// the end must come from reading the codes.
TEST(CompressedStreamEnd, IsReadCodeByCodeWhenTheLastByteCannotTell) {
  BitWriter block;
  block.Put(1, 1);   // final
  block.Put(2, 2);   // dynamic codes
  block.Put(0, 5);   // 257 literal/length codes
  block.Put(0, 5);   // 1 distance code
  block.Put(14, 4);  // 18 code length code lengths, in the order 16 17 18 0 8 7 … 14 1
  for (const unsigned length : {0u, 0u, 1u, 2u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 2u}) {
    block.Put(length, 3);
  }
  // Code length codes: 18 is "0", 0 is "10", 1 is "11". Literals 0-255 have no code (18
  // twice: 138 then 118 zeros), the end of block and the one distance are one bit long.
  block.PutCode(0, 1);
  block.Put(138 - 11, 7);
  block.PutCode(0, 1);
  block.Put(118 - 11, 7);
  block.PutCode(3, 2);
  block.PutCode(3, 2);
  block.PutCode(0, 1);  // the end of block
  const auto full = FindDeflateStreamEnd(block.bytes);
  ASSERT_TRUE(full.has_value());
  const auto quick = FindCompressedStreamEnd(block.bytes);
  ASSERT_TRUE(quick.has_value());
  EXPECT_EQ(quick->endBit, full->endBit);
  EXPECT_EQ(Inflate(block.bytes), "");
  JoinedDeflateStream joined;
  joined.AppendDeflated(block.bytes, *quick, 0, 0);
  joined.AppendStored("after");
  ExpectContent(joined.Finish("part"), "after");
}

// Bytes that are no complete stream give no end, and reading them never runs past them.
TEST(DeflateStreamEnd, IsNotFoundInWhatIsNoCompleteStream) {
  const Bytes stream = Deflate(SheetLikeText(5000), 1);
  for (const std::size_t kept : {std::size_t{0}, std::size_t{1}, stream.size() / 2, stream.size() - 1}) {
    EXPECT_FALSE(FindDeflateStreamEnd(Bytes(stream.begin(), stream.begin() + kept)).has_value())
        << "cut to " << kept << " bytes";
  }
  EXPECT_FALSE(FindDeflateStreamEnd(Bytes{0x07}).has_value()) << "block type 3";
  EXPECT_FALSE(FindDeflateStreamEnd(Bytes{0x01, 0x05, 0x00, 0x05, 0x00}).has_value())
      << "a stored length whose complement does not match";
  std::mt19937 random(11);
  for (int i = 0; i < 3000; ++i) {
    const std::string noise = RandomBytes(random() % 64, static_cast<unsigned>(i));
    const auto end = FindDeflateStreamEnd(Bytes(noise.begin(), noise.end()));
    if (end) {
      EXPECT_LE(end->endBit, noise.size() * 8);
    }
  }
}

}  // namespace
