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

// How a piece goes into the joined stream: deflated whole (libdeflate) and joined where
// its stream really ends, deflated with a full flush, stored, or deflated whole as the end.
enum class Piece { kDeflated, kFlushed, kStored, kLastStream };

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
    if (how == Piece::kFlushed) {
      FlushedDeflater deflater;
      const FlushedDeflater::Piece piece = deflater.Deflate(content);
      EXPECT_EQ(piece.crc32, crc);
      joined.AppendFlushed(piece.data, piece.crc32, content.size());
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
// and dynamic codes (text), pieces that are empty, joins of several, flushed pieces, and
// bytes stored between them, longer than one stored block holds ("random", "runs").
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
      // Flushed pieces one after another, between stored bytes, and after a whole stream.
      ExpectContent(Joined({{kFlushed, first}, {kFlushed, second}, {kStored, third}, {kFlushed, third}}, level),
                    first + second + third + third);
      ExpectContent(Joined({{kDeflated, third}, {kFlushed, first}, {kLastStream, second}}, level),
                    third + first + second);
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
