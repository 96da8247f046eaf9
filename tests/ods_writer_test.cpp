// The OpenDocument spreadsheet writer, its files read back by independent readers: the package
// as a zip reader sees it, and the table as Python's odfpy and gnumeric (ssconvert) read it.
// LibreOffice's own reading is checked by the system tests (libreoffice_ods_test.cpp).

#include "render/workbook/ods_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "render/workbook/column_name.h"
#include "tests/support/limited_file_size.h"
#include "tests/support/ods_reader.h"
#include "tests/support/raw_inflate.h"
#include "tests/support/scattered_sheet.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/text_of.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr std::uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;
constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kGrey = 0x808080;
constexpr std::uint32_t kTeal = 0x808000, kOrange = 0x0080FF;

// 4 rows × 5 columns: two holes, a run of teal, and two rows alike.
//   red    green  .      blue   blue
//   white  black  red    grey   .
//   teal   teal   teal   orange orange
//   teal   teal   teal   orange orange
const std::vector<std::uint32_t> kSmallFills = {kRed,  kGreen, kNoFill, kBlue,   kBlue,   kWhite, kBlack,
                                                kRed,  kGrey,  kNoFill, kTeal,   kTeal,   kTeal,  kOrange,
                                                kOrange, kTeal, kTeal,  kTeal,   kOrange, kOrange};

SheetContent SmallSheet(std::optional<double> rowHeight, std::optional<double> columnWidth) {
  SheetContent sheet;
  sheet.rows = 4;
  sheet.columns = 5;
  sheet.fills = kSmallFills.data();
  sheet.rowHeight = rowHeight;
  sheet.columnWidth = columnWidth;
  return sheet;
}

// "#rrggbb" of a 0x00BBGGRR colour.
std::string HexText(std::uint32_t colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  return text;
}

// The "cell" lines every reader should print for `sheet`, in its order (row by row).
std::vector<std::string> ExpectedCells(const SheetContent& sheet) {
  std::vector<std::string> cells;
  for (int row = 1; row <= sheet.rows; ++row) {
    for (int column = 1; column <= sheet.columns; ++column) {
      const std::uint32_t fill = sheet.fills[(row - 1) * sheet.columns + column - 1];
      if (fill != kNoFill) cells.push_back(ColumnName(column) + std::to_string(row) + " " + HexText(fill));
    }
  }
  return cells;
}

std::vector<std::string> Repeated(int count, const std::string& first, const std::string& rest) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back(std::to_string(i) + " " + (i == 1 ? first : rest));
  return lines;
}

// The readers that need neither LibreOffice nor a display.
const std::vector<std::string> kReaders = {"odfpy", "gnumeric"};

// ---------------------------------------------------------------------------------------
// The package: what makes a file an OpenDocument spreadsheet before anything is parsed.

TEST(OdsPackage, StartsWithItsMediaTypeStoredAndHoldsWellFormedParts) {
  ScratchFolder folder;
  const std::string path = folder / "small.ods";
  ASSERT_TRUE(WriteOpenDocumentSpreadsheet(path, SmallSheet(3, 0.23)).written);
  // Readers recognise the package by these bytes at fixed places (ODF's "mimetype" rule):
  // the first entry's name at 30, no extra field, and its uncompressed content at 38.
  const std::string bytes = FileText(path);
  ASSERT_GT(bytes.size(), 90u);
  EXPECT_EQ(bytes.substr(30, 8), "mimetype");
  EXPECT_EQ(bytes.substr(38, 46), "application/vnd.oasis.opendocument.spreadsheet");

  const WorkbookFacts facts = ReadOds("package", path);
  ASSERT_EQ(facts.exitCode, 0) << facts.lines.back();
  EXPECT_THAT(facts.Values("first-entry-extra"), ElementsAre("0"));
  const std::vector<std::string> entries = facts.Values("entry");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0], "mimetype stored 46");
  EXPECT_THAT(entries[1], ::testing::StartsWith("META-INF/manifest.xml deflated"));
  EXPECT_THAT(entries[2], ::testing::StartsWith("content.xml deflated"));
  EXPECT_THAT(facts.Values("well-formed"), ElementsAre("META-INF/manifest.xml", "content.xml"));
}

// ---------------------------------------------------------------------------------------
// The cell sizes a user can choose, and square cells: every reader finds every fill, and rows
// and columns exactly as many pixels as a workbook's cells show.

struct CellSize {
  const char* label;
  double points;
  double characters;
  int columnPixels;
  int rowPixels;  // the height at 96 dpi, to the nearest pixel
};

const CellSize kCellSizes[] = {
    {"size1", 1, 0.08, 1, 1},     {"size2", 2, 0.15, 2, 3},        {"size3", 3, 0.23, 3, 4},
    {"size4", 4, 0.31, 4, 5},     {"size5", 5, 0.38, 5, 7},        {"pixels1", 0.75, 0.08, 1, 1},
    {"pixels8", 6, 0.64, 8, 8},   {"pixels64", 48, 8.43, 64, 64},
};

struct ReaderAndSize {
  std::string reader;
  CellSize size;
  friend void PrintTo(const ReaderAndSize& c, std::ostream* out) { *out << c.reader << " " << c.size.label; }
};

std::vector<ReaderAndSize> ReadersAndSizes() {
  std::vector<ReaderAndSize> cases;
  for (const std::string& reader : kReaders) {
    for (const CellSize& size : kCellSizes) cases.push_back({reader, size});
  }
  return cases;
}

class OdsReadBack : public ::testing::TestWithParam<ReaderAndSize> {
 protected:
  ScratchFolder folder_;
};

TEST_P(OdsReadBack, FindsEveryFillAndTheSizesInPixels) {
  const CellSize& size = GetParam().size;
  const SheetContent sheet = SmallSheet(size.points, size.characters);
  const std::string path = folder_ / "small.ods";
  const SaveOutcome outcome = WriteOpenDocumentSpreadsheet(path, sheet);
  ASSERT_TRUE(outcome.written) << outcome.error;

  const WorkbookFacts facts = ReadOds(GetParam().reader, path);
  ASSERT_EQ(facts.exitCode, 0) << facts.lines.back();
  EXPECT_THAT(facts.Values("used"), ElementsAre("5 4"));
  EXPECT_THAT(facts.Values("cell"), ElementsAreArray(ExpectedCells(sheet)));
  const std::string width = std::to_string(size.columnPixels), height = std::to_string(size.rowPixels);
  EXPECT_THAT(facts.Values("column"), ElementsAreArray(Repeated(5, width, width)));
  EXPECT_THAT(facts.Values("row"), ElementsAreArray(Repeated(4, height, height)));
}

INSTANTIATE_TEST_SUITE_P(Readers, OdsReadBack, ::testing::ValuesIn(ReadersAndSizes()),
                         [](const auto& named) { return named.param.reader + "_" + named.param.size.label; });

// ---------------------------------------------------------------------------------------
// Sizes that are not ordinary, and sheets without fills.

class OdsReaders : public ::testing::TestWithParam<std::string> {
 protected:
  ScratchFolder folder_;
};

TEST_P(OdsReaders, ZeroSizesHideEveryRowAndColumn) {
  const std::string path = folder_ / "hidden.ods";
  ASSERT_TRUE(WriteOpenDocumentSpreadsheet(path, SmallSheet(0.0, 0.0)).written);
  const WorkbookFacts facts = ReadOds(GetParam(), path);
  ASSERT_EQ(facts.exitCode, 0) << facts.lines.back();
  EXPECT_THAT(facts.Values("cell"), ElementsAreArray(ExpectedCells(SmallSheet(0.0, 0.0))));
  EXPECT_THAT(facts.Values("column"), ElementsAreArray(Repeated(5, "hidden", "hidden")));
  EXPECT_THAT(facts.Values("row"), ElementsAreArray(Repeated(4, "hidden", "hidden")));
}

// A sheet never sized shows what a new workbook shows: rows 15 points (20 pixels) high,
// columns 64 pixels wide.
TEST_P(OdsReaders, UnsetSizesAreThoseOfANewWorkbook) {
  const std::string path = folder_ / "defaults.ods";
  ASSERT_TRUE(WriteOpenDocumentSpreadsheet(path, SmallSheet(std::nullopt, std::nullopt)).written);
  const WorkbookFacts facts = ReadOds(GetParam(), path);
  ASSERT_EQ(facts.exitCode, 0) << facts.lines.back();
  EXPECT_THAT(facts.Values("column"), ElementsAreArray(Repeated(5, "64", "64")));
  EXPECT_THAT(facts.Values("row"), ElementsAreArray(Repeated(4, "20", "20")));
}

TEST_P(OdsReaders, SheetsWithoutFillsGiveATableWithNoColouredCell) {
  const std::vector<std::uint32_t> holes(6, kNoFill);
  for (const int rows : {0, 2}) {
    SheetContent sheet;
    sheet.rows = rows;
    sheet.columns = rows == 0 ? 0 : 3;
    sheet.fills = rows == 0 ? nullptr : holes.data();
    sheet.rowHeight = 4;
    sheet.columnWidth = 0.31;
    const std::string path = folder_ / ("empty" + std::to_string(rows) + ".ods");
    ASSERT_TRUE(WriteOpenDocumentSpreadsheet(path, sheet).written);
    const WorkbookFacts facts = ReadOds(GetParam(), path);
    ASSERT_EQ(facts.exitCode, 0) << facts.lines.back();
    EXPECT_THAT(facts.Values("used"), ElementsAre("0 0"));
    EXPECT_THAT(facts.Values("cell"), IsEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(Readers, OdsReaders, ::testing::ValuesIn(kReaders),
                         [](const auto& named) { return named.param; });

// ---------------------------------------------------------------------------------------
// Runs and repeats: a drawing's large areas of one colour cost one element, not one a cell.

// The inflated content.xml of the package at `path`, found by walking its local headers.
std::string ContentText(const std::string& path) {
  const std::string bytes = FileText(path);
  const auto word = [&](std::size_t offset) {
    return static_cast<std::size_t>(static_cast<unsigned char>(bytes[offset])) |
           static_cast<std::size_t>(static_cast<unsigned char>(bytes[offset + 1])) << 8;
  };
  for (std::size_t at = 0; at + 30 <= bytes.size() && bytes.compare(at, 4, "PK\x03\x04") == 0;) {
    const std::size_t compressed = word(at + 18) | word(at + 20) << 16;
    const std::size_t start = at + 30 + word(at + 26) + word(at + 28);
    if (start + compressed > bytes.size()) break;
    if (bytes.compare(at + 30, word(at + 26), "content.xml") == 0) {
      return InflateRaw({reinterpret_cast<const std::uint8_t*>(bytes.data() + start), compressed});
    }
    at = start + compressed;
  }
  return "<error>";
}

TEST(OdsRuns, ASheetOfOneColourIsOneCellRepeatedInOneRowRepeated) {
  ScratchFolder folder;
  const std::vector<std::uint32_t> fills(60 * 400, kTeal);
  SheetContent sheet;
  sheet.rows = 60;
  sheet.columns = 400;
  sheet.fills = fills.data();
  sheet.rowHeight = 3;
  sheet.columnWidth = 0.23;
  const std::string path = folder / "teal.ods";
  ASSERT_TRUE(WriteOpenDocumentSpreadsheet(path, sheet).written);
  const std::string content = ContentText(path);
  ASSERT_NE(content, "<error>");
  EXPECT_LT(content.size(), 2000u) << "24,000 cells of one colour take a few elements";
  EXPECT_THAT(content, HasSubstr("table:number-columns-repeated=\"400\""));
  EXPECT_THAT(content, HasSubstr("table:number-rows-repeated=\"60\""));

  const WorkbookFacts facts = ReadOds("odfpy", path);
  ASSERT_EQ(facts.exitCode, 0) << facts.lines.back();
  EXPECT_THAT(facts.Values("used"), ElementsAre("400 60"));
  EXPECT_EQ(facts.Values("cell").size(), 24000u);
}

// ---------------------------------------------------------------------------------------
// The colour limit of a workbook holds here too: 64,000 colours kept exactly, more reduced.

// 40 × 40 × 40 colours 6 apart, then `extra` more between them, row by row in 320 columns.
std::vector<std::uint32_t> GridColours(int extra) {
  std::vector<std::uint32_t> colours;
  for (std::uint32_t blue = 0; blue < 40; ++blue) {
    for (std::uint32_t green = 0; green < 40; ++green) {
      for (std::uint32_t red = 0; red < 40; ++red) colours.push_back(red * 6 | green * 6 << 8 | blue * 6 << 16);
    }
  }
  for (int i = 0; i < extra; ++i) colours.push_back(colours[static_cast<std::size_t>(i) * 7] + 0x030303);
  colours.resize((colours.size() + 319) / 320 * 320, kNoFill);
  return colours;
}

// The number of cell styles and the largest channel difference between each cell's colour and
// its colour as read (from the package's XML, as odfpy and gnumeric take a while over 64,000
// styles).
struct ColoursRead {
  std::size_t styles = 0;
  int largestError = 0;
};

ColoursRead ReadColours(const std::string& path, const SheetContent& sheet) {
  const std::string content = ContentText(path);
  ColoursRead read;
  for (std::size_t at = 0; (at = content.find("style:family=\"table-cell\"", at)) != std::string::npos; ++at) {
    ++read.styles;
  }
  const WorkbookFacts facts = ReadOds("elements", path);
  const std::vector<std::string> expected = ExpectedCells(sheet), cells = facts.Values("cell");
  EXPECT_EQ(cells.size(), expected.size());
  for (std::size_t i = 0; i < std::min(cells.size(), expected.size()); ++i) {
    for (int channel = 0; channel < 3; ++channel) {
      const std::size_t hash = expected[i].find('#') + 1 + 2 * channel;
      const int wanted = std::stoi(expected[i].substr(hash, 2), nullptr, 16);
      const int got = std::stoi(cells[i].substr(cells[i].find('#') + 1 + 2 * channel, 2), nullptr, 16);
      read.largestError = std::max(read.largestError, std::abs(wanted - got));
    }
  }
  return read;
}

TEST(OdsColourLimit, KeepsEveryColourUpTo64000AndReducesBeyond) {
  ScratchFolder folder;
  for (const int extra : {0, 1, 6000}) {
    SCOPED_TRACE("extra colours: " + std::to_string(extra));
    const std::vector<std::uint32_t> fills = GridColours(extra);
    SheetContent sheet;
    sheet.columns = 320;
    sheet.rows = static_cast<int>(fills.size() / 320);
    sheet.fills = fills.data();
    const std::string path = folder / "many.ods";
    ASSERT_TRUE(WriteOpenDocumentSpreadsheet(path, sheet).written);
    const ColoursRead read = ReadColours(path, sheet);
    EXPECT_LE(read.styles, 64000u);
    if (extra == 0) {
      EXPECT_EQ(read.styles, 64000u);
      EXPECT_EQ(read.largestError, 0);
    } else {
      EXPECT_GT(read.largestError, 0);
      EXPECT_LE(read.largestError, 3) << "only colours 3 apart needed merging";
    }
  }
}

// ---------------------------------------------------------------------------------------
// Names and failures: as the workbook's writer, through the same file that appears whole.

TEST(OdsSave, KeepsTheNameExactlyAndEscapesTheSheetsName) {
  ScratchFolder folder;
  SheetContent sheet = SmallSheet(2, 0.15);
  sheet.name = "R&D <drawing>";
  const std::string name = "我的 像素 画";
  ASSERT_TRUE(WriteOpenDocumentSpreadsheet(folder / name, sheet).written);
  EXPECT_THAT(folder.Names(), ElementsAre(name)) << "no extension added, no temporary left";
  EXPECT_THAT(ContentText(folder / name), HasSubstr("table:name=\"R&amp;D &lt;drawing&gt;\""));
}

TEST(OdsSave, WhenTheDiskFillsKeepsTheOldFile) {
  ScratchFolder folder;
  const std::string path = folder / "old.ods";
  std::ofstream(path) << "yesterday's drawing";
  const ScatteredSheet scattered(200);
  SaveOutcome outcome;
  {
    const LimitedFileSize limit(64 * 1024);
    outcome = WriteOpenDocumentSpreadsheet(path, scattered.sheet());
  }
  EXPECT_FALSE(outcome.written);
  EXPECT_THAT(outcome.error, HasSubstr("larger than the disk or the system allows"));
  EXPECT_EQ(FileText(path), "yesterday's drawing");
  EXPECT_THAT(folder.Names(), ElementsAre("old.ods")) << "no temporary left behind";
}

TEST(OdsSave, IntoAMissingFolderSaysSo) {
  ScratchFolder folder;
  const SaveOutcome outcome = WriteOpenDocumentSpreadsheet(folder / "missing/new.ods", SmallSheet(1, 0.08));
  EXPECT_FALSE(outcome.written);
  EXPECT_THAT(outcome.error, HasSubstr("does not exist"));
  EXPECT_THAT(folder.Names(), IsEmpty());
}

}  // namespace
