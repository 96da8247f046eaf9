// Texts deflated whole or in pieces with a full flush, and pieces joined with bytes stored
// between them, must inflate, with an independent inflater (zlib), to their contents one
// after another, and state those contents' size and CRC-32.

#include "render/workbook/deflate_joining.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "render/workbook/deflated_part.h"
#include "tests/support/raw_inflate.h"

namespace {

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

std::uint32_t Crc(const std::string& text) {
  return static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

// How a piece goes into the joined stream: deflated with a full flush, or deflated whole as
// the end.
enum class Piece { kFlushed, kLastStream };

// `pieces` joined into one stream; the part is ended by the last piece itself when that is
// kLastStream, else by an empty final block.
DeflatedPart Joined(const std::vector<std::pair<Piece, std::string>>& pieces) {
  PartDeflater deflater;
  JoinedDeflateStream joined;
  for (const auto& [how, content] : pieces) {
    if (how == Piece::kFlushed) {
      const DeflatedPart piece = deflater.DeflatePiece(content);
      EXPECT_EQ(piece.crc32, Crc(content));
      joined.AppendFlushed({piece.data.get(), piece.size}, piece.crc32, piece.originalSize);
    } else {
      const DeflatedPart last = deflater.Deflate("part", content);
      return joined.FinishWith({last.data.get(), last.size}, last.crc32, last.originalSize, "part");
    }
  }
  return joined.Finish("part");
}

// The part inflates to `content`, and states that content's size and CRC-32.
void ExpectContent(const DeflatedPart& part, const std::string& content) {
  const std::string inflated = InflateRaw({part.data.get(), part.size});
  EXPECT_TRUE(inflated == content) << "inflated to " << inflated.size() << " bytes ("
                                   << inflated.substr(0, 16) << "…), not " << content.size();
  EXPECT_EQ(part.originalSize, content.size());
  EXPECT_EQ(part.crc32, Crc(content));
}

struct JoinCase {
  const char* label;
  std::string content;
};

class JoinedStreams : public ::testing::TestWithParam<JoinCase> {};

// Every piece boundary: stored blocks (random bytes), fixed codes (tiny pieces) and dynamic
// codes (text), pieces that are empty, and joins of several.
TEST_P(JoinedStreams, InflateToThePiecesInOrder) {
  const std::string& content = GetParam().content;
  for (const std::size_t cut : {std::size_t{0}, std::size_t{1}, content.size() / 3,
                                content.size() / 2, content.size()}) {
    if (cut > content.size()) continue;
    SCOPED_TRACE("cut at " + std::to_string(cut));
    const std::string first = content.substr(0, cut), second = content.substr(cut);
    const std::string third = content.substr(0, content.size() / 5);
    using enum Piece;
    ExpectContent(Joined({{kLastStream, content}}), content);
    ExpectContent(Joined({{kFlushed, first}, {kLastStream, second}}), content);
    ExpectContent(Joined({{kFlushed, first}, {kFlushed, second}, {kFlushed, third}}), content + third);
    ExpectContent(Joined({{kFlushed, second}, {kFlushed, first}, {kLastStream, third}}), second + first + third);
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

// A deflater used again and again, for whole parts and pieces in turn, as the save uses
// one, keeps no trace of the text before: each comes out as if deflated alone.
TEST(PartDeflater, DeflatesEachTextAsIfAlone) {
  PartDeflater deflater;
  const std::string big = SheetLikeText(40000), small = "<c r=\"B2\" s=\"3\"/>";
  for (const std::string* text : {&big, &small, &big, &small}) {
    ExpectContent(deflater.Deflate("part", *text), *text);
    const DeflatedPart piece = deflater.DeflatePiece(*text);
    JoinedDeflateStream joined;
    joined.AppendFlushed({piece.data.get(), piece.size}, piece.crc32, text->size());
    ExpectContent(joined.Finish("part"), *text);
  }
}

}  // namespace
