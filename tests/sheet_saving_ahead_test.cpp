// The styles and worksheet parts written ahead, row by row on a second core, must inflate
// (with zlib) to exactly the text a save of the whole sheet writes; when the rows given are
// no longer the sheet's, or too few were given, nothing is taken from the work ahead.

#include "render/workbook/sheet_saving_ahead.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "render/workbook/colour_reduction.h"
#include "render/workbook/fill_palette.h"
#include "render/workbook/workbook_parts.h"
#include "tests/support/raw_inflate.h"

namespace {

// A sheet and the fills it borrows.
struct Sheet {
  std::vector<FillColour> fills;
  SheetContent content;

  Sheet(int rows, int columns) : fills(static_cast<std::size_t>(rows) * columns, kNoFill) {
    content.rows = rows;
    content.columns = columns;
    content.fills = fills.data();
  }
  // A copy borrows its own fills.
  Sheet(const Sheet& other) : fills(other.fills), content(other.content) { content.fills = fills.data(); }
  Sheet& operator=(const Sheet&) = delete;
  FillColour& At(int row, int column) { return fills[static_cast<std::size_t>(row - 1) * content.columns + column - 1]; }
  const FillColour* Row(int row) const { return fills.data() + static_cast<std::size_t>(row - 1) * content.columns; }
};

// Colours like a photograph's: neighbours close, many distinct, some repeated.
Sheet PhotoLike(int rows, int columns, unsigned seed) {
  Sheet sheet(rows, columns);
  std::mt19937 random(seed);
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      sheet.At(row, column) = MakeFillColour(static_cast<std::uint8_t>(row * 3 + random() % 4),
                                             static_cast<std::uint8_t>(column * 2 + random() % 4),
                                             static_cast<std::uint8_t>(random() % 8));
    }
  }
  return sheet;
}

// Gives the first `count` rows of `sheet`, each `columns` wide (the sheet's width by default).
void GiveRows(SheetSavingAhead& ahead, const Sheet& sheet, int count, int columns = 0) {
  for (int row = 1; row <= count; ++row) ahead.RowFinished(sheet.Row(row), columns > 0 ? columns : sheet.content.columns);
}

std::string Inflated(const DeflatedPart& part) { return InflateRaw({part.data.get(), part.size}); }

std::uint32_t Crc(const std::string& text) {
  return static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

// The parts taken from the work ahead say, byte for byte, what a whole save writes.
void ExpectPartsOfAWholeSave(const std::optional<SheetPartsAhead>& parts, const SheetContent& sheet) {
  ASSERT_TRUE(parts.has_value());
  const FillPalette palette = BuildFillPalette(sheet);
  const std::string styles(StylesPart(palette).view()), worksheet(WorksheetPart(sheet, palette).view());
  const std::string stylesAhead = Inflated(parts->styles), worksheetAhead = Inflated(parts->worksheet);
  EXPECT_TRUE(stylesAhead == styles) << "styles: " << stylesAhead.size() << " bytes, not " << styles.size();
  EXPECT_TRUE(worksheetAhead == worksheet)
      << "worksheet: " << worksheetAhead.size() << " bytes, not " << worksheet.size() << "\n"
      << worksheetAhead.substr(0, 600) << "\n" << worksheet.substr(0, 600);
  EXPECT_EQ(parts->styles.name, "xl/styles.xml");
  EXPECT_EQ(parts->worksheet.name, "xl/worksheets/sheet1.xml");
  EXPECT_EQ(parts->styles.originalSize, styles.size());
  EXPECT_EQ(parts->worksheet.originalSize, worksheet.size());
  EXPECT_EQ(parts->styles.crc32, Crc(styles));
  EXPECT_EQ(parts->worksheet.crc32, Crc(worksheet));
}

struct AheadCase {
  const char* label;
  Sheet sheet;
  int rowsGiven;
};

Sheet WithHoles() {
  Sheet sheet = PhotoLike(60, 40, 2);
  for (int column = 1; column <= 40; ++column) {
    sheet.At(1, column) = sheet.At(2, column) = sheet.At(30, column) = sheet.At(60, column) = kNoFill;
  }
  for (int row = 3; row <= 59; row += 4) sheet.At(row, 1 + row % 40) = kNoFill;
  sheet.content.rowHeight = 7.5;
  sheet.content.columnWidth = 1.2;
  return sheet;
}

Sheet HiddenRows() {
  Sheet sheet = PhotoLike(16, 70, 3);
  sheet.content.rowHeight = 0;
  sheet.content.columnWidth = 0;
  sheet.content.name = "Drawing & <more>";
  return sheet;
}

Sheet OneColumn() { return PhotoLike(200, 1, 4); }

Sheet FewColours() {
  Sheet sheet(50, 90);
  for (int row = 1; row <= 50; ++row) {
    for (int column = 1; column <= 90; ++column) sheet.At(row, column) = (row / 7 + column / 11) % 3 == 0 ? 0x0000FFu : 0xFFFFFFu;
  }
  return sheet;
}

Sheet Empty() { return Sheet(40, 30); }

// Enough colours that the fills and formats are deflated in many pieces, and rows of
// colours already met as well as new ones.
Sheet ManyColours() {
  Sheet sheet(160, 250);
  for (int row = 1; row <= 160; ++row) {
    for (int column = 1; column <= 250; ++column) sheet.At(row, column) = static_cast<FillColour>((row % 120) * 250 + column) * 97u % 0xFFFFFFu;
  }
  sheet.content.rowHeight = 12.25;
  return sheet;
}

// Every row given but the last, as a conversion leaves it; every row; and just enough.
std::vector<AheadCase> Cases() {
  return {
      {"PhotoAllButTheLastRow", PhotoLike(80, 64, 1), 79},
      {"PhotoEveryRow", PhotoLike(80, 64, 1), 80},
      {"PhotoSevenEighths", PhotoLike(80, 64, 1), 70},
      {"EmptyRowsAndHolesWithSizes", WithHoles(), 59},
      {"HiddenRowsAndColumns", HiddenRows(), 15},
      {"OneColumn", OneColumn(), 199},
      {"FewColours", FewColours(), 49},
      {"NoFilledCell", Empty(), 39},
      {"ManyColours", ManyColours(), 159},
  };
}

class WrittenAhead : public ::testing::TestWithParam<AheadCase> {};

TEST_P(WrittenAhead, IsWhatAWholeSaveWrites) {
  const AheadCase& c = GetParam();
  SheetSavingAhead ahead;
  GiveRows(ahead, c.sheet, c.rowsGiven);
  EXPECT_EQ(ahead.RowsFinished(), c.rowsGiven);
  ExpectPartsOfAWholeSave(ahead.TakeParts(c.sheet.content), c.sheet.content);
}

INSTANTIATE_TEST_SUITE_P(Sheets, WrittenAhead, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<AheadCase>& test) { return std::string(test.param.label); });

// A sheet that grew wider after its first rows were given: those rows' missing cells are
// unfilled, and the text is the same.
TEST(WrittenAheadRows, NarrowerThanTheSheetHoldNoMoreCells) {
  Sheet sheet = PhotoLike(40, 30, 5);
  for (int row = 1; row <= 20; ++row) {
    for (int column = 21; column <= 30; ++column) sheet.At(row, column) = kNoFill;
  }
  SheetSavingAhead ahead;
  GiveRows(ahead, sheet, 20, 20);
  for (int row = 21; row <= 39; ++row) ahead.RowFinished(sheet.Row(row), 30);
  ExpectPartsOfAWholeSave(ahead.TakeParts(sheet.content), sheet.content);
}

// What is taken from the work ahead is nothing, so that the save writes the whole sheet.
TEST(WorkAhead, GivesNothingForRowsChangedOrTooFewOrTooManyColours) {
  struct Refusal {
    const char* label;
    int rowsGiven;
    void (*afterwards)(Sheet&, SheetSavingAhead&);
  };
  const Refusal refusals[] = {
      {"a cell of a given row changed", 79, [](Sheet& sheet, SheetSavingAhead&) { sheet.At(3, 5) ^= 0x010101u; }},
      {"a given row's cell emptied", 79, [](Sheet& sheet, SheetSavingAhead&) { sheet.At(79, 64) = kNoFill; }},
      {"more than an eighth of the rows not given", 69, [](Sheet&, SheetSavingAhead&) {}},
      {"abandoned", 79, [](Sheet&, SheetSavingAhead& ahead) { ahead.Abandon(); }},
      {"taken once already", 79, [](Sheet& sheet, SheetSavingAhead& ahead) { ahead.TakeParts(sheet.content); }},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.label);
    Sheet sheet = PhotoLike(80, 64, 6);
    SheetSavingAhead ahead;
    GiveRows(ahead, sheet, refusal.rowsGiven);
    refusal.afterwards(sheet, ahead);
    EXPECT_FALSE(ahead.TakeParts(sheet.content).has_value());
  }
}

// Past the most colours a workbook keeps, a save reduces them, which the work ahead cannot.
TEST(WorkAhead, GivesNothingForMoreColoursThanAWorkbookKeeps) {
  const int columns = 500, rows = static_cast<int>(kMostSheetColours / columns) + 2;
  Sheet sheet(rows, columns);
  for (std::size_t cell = 0; cell < sheet.fills.size(); ++cell) sheet.fills[cell] = static_cast<FillColour>(cell);
  SheetSavingAhead ahead;
  GiveRows(ahead, sheet, rows - 1);
  EXPECT_FALSE(ahead.TakeParts(sheet.content).has_value());
}

}  // namespace
