// OpenDocument spreadsheets drawn back into pictures: written by Python's odfpy (made at test
// time by tests/data/make_ods_fixtures.py) and compared pixel for pixel with what the script
// worked out; written by Tessarin at every cell size and coming back exactly; and packages
// recognised by what they hold, not by their names.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

#include "render/reader/workbook_to_picture.h"
#include "render/workbook/ods_writer.h"
#include "tests/support/expected_picture.h"
#include "tests/support/png_pixels.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_spreadsheets.h"
#include "tests/support/zip_builder.h"

namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The picture drawn from `spreadsheet`, one pixel a cell or as shown; empty after a failure,
// which the outcome then explains.
RgbaPicture Draw(const std::string& spreadsheet, const std::string& picture, bool asShown,
                 WorkbookToPictureOutcome* outcome = nullptr) {
  const WorkbookToPictureOutcome drawn =
      ConvertWorkbookToPicture({.workbookPath = spreadsheet, .picturePath = picture, .cellPixelsAsShown = asShown});
  if (outcome != nullptr) *outcome = drawn;
  EXPECT_EQ(drawn.kind, WorkbookToPictureOutcome::Kind::kWritten) << drawn.reason;
  return ReadPng(picture).value_or(RgbaPicture{});
}

// The cells of `expected` drawn in a picture, each `widths` x `heights` pixels; the
// positions that differ, as "(x,y) is RRGGBB, the cell's HEX".
std::vector<std::string> WrongPixels(const RgbaPicture& picture, const Expected& expected,
                                     const std::vector<int>& widths, const std::vector<int>& heights) {
  std::vector<std::string> wrong;
  for (int row = 0, top = 0; row < expected.rows; top += heights[static_cast<std::size_t>(row++)]) {
    for (int column = 0, left = 0; column < expected.columns; left += widths[static_cast<std::size_t>(column++)]) {
      const std::string& cell = expected.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
      for (int y = top; y < top + heights[static_cast<std::size_t>(row)]; ++y) {
        for (int x = left; x < left + widths[static_cast<std::size_t>(column)]; ++x) {
          if (wrong.size() < 20 && picture.Rgb(x, y) != ExpectedColour(cell)) {
            wrong.push_back("(" + std::to_string(x) + "," + std::to_string(y) + ") is " + Hex(picture.Rgb(x, y)) +
                            ", the cell's " + cell);
          }
        }
      }
    }
  }
  return wrong;
}

int Sum(const std::vector<int>& sizes) { return std::accumulate(sizes.begin(), sizes.end(), 0); }

// ---------------------------------------------------------------------------------------
// Written by odfpy: styles and their parents, repeats, rows' and columns' default cell
// styles, merged areas, sizes in every unit, a hidden first table.

struct OdfpyScript {
  static constexpr const char* kName = "make_ods_fixtures.py";
  static constexpr const char* kModules = "odfpy (python3-odf)";
};

class WrittenWithOdfpy : public ScriptedSpreadsheets<OdfpyScript> {
 protected:
  void SetUp() override {
    ScriptedSpreadsheets::SetUp();
    spreadsheet_ = InFolder(".ods");
  }

  std::string spreadsheet_;
};

TEST_P(WrittenWithOdfpy, EveryCellIsOnePixelOfItsBackground) {
  WorkbookToPictureOutcome outcome;
  const RgbaPicture picture = Draw(spreadsheet_, InFolder(".png"), false, &outcome);
  EXPECT_EQ(outcome.columns, expected_.columns);
  EXPECT_EQ(outcome.rows, expected_.rows);
  ASSERT_EQ(picture.width, expected_.columns);
  ASSERT_EQ(picture.height, expected_.rows);
  const std::vector<int> ones(static_cast<std::size_t>(std::max(expected_.columns, expected_.rows)), 1);
  EXPECT_THAT(WrongPixels(picture, expected_, ones, ones), IsEmpty());
}

TEST_P(WrittenWithOdfpy, AsShownEachCellIsAsLargeAsTheWriterMadeIt) {
  const RgbaPicture picture = Draw(spreadsheet_, InFolder("-shown.png"), true);
  ASSERT_EQ(picture.width, Sum(expected_.widths));
  ASSERT_EQ(picture.height, Sum(expected_.heights));
  EXPECT_THAT(WrongPixels(picture, expected_, expected_.widths, expected_.heights), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Spreadsheets, WrittenWithOdfpy,
                         ::testing::Values("odfpy-parents", "odfpy-repeats", "odfpy-column-defaults",
                                           "odfpy-row-default", "odfpy-merged", "odfpy-sizes",
                                           "odfpy-hidden-first-table"),
                         [](const ::testing::TestParamInfo<std::string>& name) {
                           std::string label;
                           for (const char c : name.param) label += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return label;
                         });

// ---------------------------------------------------------------------------------------
// Tessarin's own spreadsheets come back exactly, at every cell size: one pixel a cell, and
// each cell as many pixels as it is shown.

struct CellSize {
  const char* label;
  double points;
  double characters;
  int columnPixels;
  int rowPixels;
  friend void PrintTo(const CellSize& size, std::ostream* out) { *out << size.label; }
};

class OurOwn : public ::testing::TestWithParam<CellSize> {};

constexpr int kColumns = 23, kRows = 17;

// Colours that change from cell to cell, runs of one colour, and a few cells without a fill.
std::vector<std::uint32_t> Drawing() {
  std::vector<std::uint32_t> fills;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const bool hole = (row * 7 + column * 3) % 11 == 0;
      const bool run = row % 5 == 2;
      fills.push_back(hole ? kNoFill : run ? 0x336699u : static_cast<std::uint32_t>(row * 15 | column * 11 << 8 | (row + column) * 5 << 16));
    }
  }
  return fills;
}

// The drawing as the writer takes it, in cells of the given size; `fills` must outlive it.
SheetContent DrawingSheet(const std::vector<std::uint32_t>& fills, double points, double characters) {
  SheetContent sheet;
  sheet.rows = kRows;
  sheet.columns = kColumns;
  sheet.fills = fills.data();
  sheet.rowHeight = points;
  sheet.columnWidth = characters;
  return sheet;
}

TEST_P(OurOwn, ComeBackExactly) {
  ScratchFolder folder;
  const std::vector<std::uint32_t> fills = Drawing();
  const SheetContent sheet = DrawingSheet(fills, GetParam().points, GetParam().characters);
  const std::string path = folder / "drawing.ods";
  ASSERT_TRUE(WriteOpenDocumentSpreadsheet(path, sheet).written);

  Expected expected;
  expected.columns = kColumns;
  expected.rows = kRows;
  for (int row = 0; row < kRows; ++row) {
    std::vector<std::string>& cells = expected.cells.emplace_back();
    for (int column = 0; column < kColumns; ++column) {
      const std::uint32_t fill = fills[static_cast<std::size_t>(row * kColumns + column)];
      cells.push_back(fill == kNoFill ? kUnpaintedCell : Hex((fill & 0xFF) << 16 | (fill & 0xFF00) | fill >> 16));
    }
  }
  const RgbaPicture picture = Draw(path, folder / "drawing.png", false);
  ASSERT_EQ(picture.width, kColumns);
  ASSERT_EQ(picture.height, kRows);
  const std::vector<int> ones(kColumns, 1);
  EXPECT_THAT(WrongPixels(picture, expected, ones, ones), IsEmpty());

  const RgbaPicture shown = Draw(path, folder / "shown.png", true);
  const std::vector<int> widths(kColumns, GetParam().columnPixels), heights(kRows, GetParam().rowPixels);
  ASSERT_EQ(shown.width, Sum(widths));
  ASSERT_EQ(shown.height, Sum(heights));
  EXPECT_THAT(WrongPixels(shown, expected, widths, heights), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, OurOwn,
                         ::testing::Values(CellSize{"size1", 1, 0.08, 1, 1}, CellSize{"size2", 2, 0.15, 2, 3},
                                           CellSize{"size3", 3, 0.23, 3, 4}, CellSize{"size4", 4, 0.31, 4, 5},
                                           CellSize{"size5", 5, 0.38, 5, 7}, CellSize{"pixels1", 0.75, 0.08, 1, 1},
                                           CellSize{"pixels8", 6, 0.64, 8, 8}, CellSize{"pixels64", 48, 8.43, 64, 64}),
                         [](const auto& named) { return std::string(named.param.label); });

// Saved again by gnumeric (ssconvert), which writes its own styles and repeats: the same
// picture, and cells as large.
TEST(OurOwnSavedAgainByGnumeric, ComeBackExactly) {
  if (access("/usr/bin/ssconvert", X_OK) != 0) GTEST_SKIP() << "gnumeric is not installed (no /usr/bin/ssconvert)";
  ScratchFolder folder;
  const std::vector<std::uint32_t> fills = Drawing();
  const SheetContent sheet = DrawingSheet(fills, 6, 0.64);
  ASSERT_TRUE(WriteOpenDocumentSpreadsheet(folder / "ours.ods", sheet).written);
  const ProgramRun saved = RunProgram({"/usr/bin/ssconvert", folder / "ours.ods", folder / "gnumeric.ods"},
                                      ProgramOptions{.killAfterSeconds = 60});
  ASSERT_EQ(saved.exitCode, 0) << saved.err;
  for (const bool asShown : {false, true}) {
    const RgbaPicture ours = Draw(folder / "ours.ods", folder / "ours.png", asShown);
    const RgbaPicture theirs = Draw(folder / "gnumeric.ods", folder / "gnumeric.png", asShown);
    EXPECT_EQ(theirs.width, kColumns * (asShown ? 8 : 1));
    EXPECT_EQ(theirs.height, kRows * (asShown ? 8 : 1));
    EXPECT_TRUE(theirs.pixels == ours.pixels) << (asShown ? "as shown" : "one pixel a cell");
  }
}

// ---------------------------------------------------------------------------------------
// A package is taken for an OpenDocument spreadsheet by what it holds.

// content.xml up to its automatic styles' end: the namespaces, and a cell style "r" of red.
constexpr const char* kContentStart =
    "<?xml version=\"1.0\"?><office:document-content "
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\"><office:automatic-styles>"
    "<style:style style:name=\"r\" style:family=\"table-cell\">"
    "<style:table-cell-properties fo:background-color=\"#cc0000\"/></style:style>";

constexpr const char* kContentRest =
    "</office:automatic-styles>"
    "<office:body><office:spreadsheet><table:table table:name=\"T\">"
    "<table:table-row><table:table-cell/><table:table-cell table:style-name=\"r\"/></table:table-row>"
    "<table:table-row table:style-name=\"tall\" table:number-rows-repeated=\"ROWS\">"
    "<table:table-cell table:style-name=\"r\"/></table:table-row>"
    "</table:table></office:spreadsheet></office:body></office:document-content>";

std::string Content(int repeatedRows) {
  std::string content = std::string(kContentStart) + kContentRest;
  content.replace(content.find("ROWS"), 4, std::to_string(repeatedRows));
  return content;
}

struct PackageCase {
  const char* label;
  std::vector<ZipEntry> entries;
  const char* answer;  // part of the refusal's reason; empty: a 2 x 2 picture
  friend void PrintTo(const PackageCase& c, std::ostream* out) { *out << c.label; }
};

class Packages : public ::testing::TestWithParam<PackageCase> {};

TEST_P(Packages, AreRecognisedByWhatTheyHold) {
  ScratchFolder folder;
  const std::vector<std::uint8_t> bytes = BuildZip(GetParam().entries);
  const std::string path = folder / "named-as-a-workbook.xlsx";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const WorkbookToPictureOutcome outcome = ConvertWorkbookToPicture({.workbookPath = path, .picturePath = folder / "p.png"});
  if (*GetParam().answer == '\0') {
    EXPECT_EQ(outcome.kind, WorkbookToPictureOutcome::Kind::kWritten) << outcome.reason;
    EXPECT_EQ(outcome.width, 2);
    EXPECT_EQ(outcome.height, 2);
  } else {
    EXPECT_EQ(outcome.kind, WorkbookToPictureOutcome::Kind::kNotRead);
    EXPECT_EQ(outcome.fault, ReadFault::kNoWorksheet);
    EXPECT_THAT(outcome.reason, HasSubstr(GetParam().answer));
  }
}

const ZipEntry kMimetype{.name = "mimetype", .data = "application/vnd.oasis.opendocument.spreadsheet", .deflate = false};

INSTANTIATE_TEST_SUITE_P(
    Kinds, Packages,
    ::testing::Values(
        PackageCase{"MimetypeFirst", {kMimetype, {"content.xml", Content(1)}}, ""},
        PackageCase{"MimetypeLater", {{"content.xml", Content(1)}, kMimetype}, ""},
        PackageCase{"NoMimetype", {{"META-INF/manifest.xml", "<m/>"}, {"content.xml", Content(1)}}, ""},
        PackageCase{"ATextDocument",
                    {{.name = "mimetype", .data = "application/vnd.oasis.opendocument.text", .deflate = false},
                     {"content.xml", Content(1)}},
                    "an OpenDocument text document, not a spreadsheet"},
        PackageCase{"NoContent", {kMimetype, {"styles.xml", "<s/>"}}, "has no content.xml"},
        PackageCase{"NoTable",
                    {kMimetype,
                     {"content.xml", "<office:document-content xmlns:office=\"o\"><office:body><office:text/>"
                                     "</office:body></office:document-content>"}},
                    "holds no table"}),
    [](const auto& named) { return std::string(named.param.label); });

// ---------------------------------------------------------------------------------------
// Which table is drawn: as for a workbook's sheets, the one asked for by name (exactly, else
// in any case) or position, else the one the spreadsheet opens on (settings.xml's
// ActiveTable) when it is shown, else the first shown; a table refused on the way does not
// stop another from being drawn.

// A spreadsheet of tables, each given as its name, whether it is hidden and its one row.
std::vector<std::uint8_t> Tables(const std::vector<std::tuple<std::string, bool, std::string>>& tables,
                                 const std::string& activeTable = "") {
  std::string content = std::string(kContentStart) +
      "<style:style style:name=\"hide\" style:family=\"table\"><style:table-properties table:display=\"false\"/>"
      "</style:style></office:automatic-styles><office:body><office:spreadsheet>";
  for (const auto& [name, hidden, row] : tables) {
    content += "<table:table table:name=\"" + name + "\"" + (hidden ? " table:style-name=\"hide\"" : "") +
               "><table:table-row>" + row + "</table:table-row></table:table>";
  }
  content += "</office:spreadsheet></office:body></office:document-content>";
  std::vector<ZipEntry> entries{kMimetype, {"content.xml", content}};
  if (!activeTable.empty()) {
    entries.push_back({"settings.xml",
                       "<office:document-settings xmlns:office=\"o\" xmlns:config=\"c\"><office:settings>"
                       "<config:config-item-set config:name=\"ooo:view-settings\"><config:config-item-map-indexed "
                       "config:name=\"Views\"><config:config-item-map-entry><config:config-item config:name=\"ViewId\" "
                       "config:type=\"string\">view1</config:config-item><config:config-item config:name=\"ActiveTable\" "
                       "config:type=\"string\">" + activeTable + "</config:config-item></config:config-item-map-entry>"
                       "</config:config-item-map-indexed></config:config-item-set></office:settings>"
                       "</office:document-settings>"});
  }
  return BuildZip(entries);
}

std::string Cells(int count) {
  return "<table:table-cell table:style-name=\"r\" table:number-columns-repeated=\"" + std::to_string(count) + "\"/>";
}
// Painted as far as row 20,000: more rows than a picture takes.
const std::string kTooLarge = "<table:table-cell table:style-name=\"r\"/></table:table-row><table:table-row "
                              "table:number-rows-repeated=\"20000\"><table:table-cell table:style-name=\"r\"/>";

struct TableCase {
  const char* label;
  std::vector<std::tuple<std::string, bool, std::string>> tables;
  std::string activeTable;
  std::string asked;
  int width;           // of the picture drawn; 0 for a refusal
  const char* answer;  // the sheet drawn ("2 of 3"), or part of the refusal's reason
  friend void PrintTo(const TableCase& c, std::ostream* out) { *out << c.label; }
};

class TableChosen : public ::testing::TestWithParam<TableCase> {};

TEST_P(TableChosen, IsTheOneASpreadsheetApplicationShowsOrTheOneAskedFor) {
  ScratchFolder folder;
  const std::vector<std::uint8_t> bytes = Tables(GetParam().tables, GetParam().activeTable);
  const std::string path = folder / "tables.ods";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const WorkbookToPictureOutcome outcome =
      ConvertWorkbookToPicture({.workbookPath = path, .picturePath = folder / "p.png", .sheet = GetParam().asked});
  if (GetParam().width == 0) {
    EXPECT_NE(outcome.kind, WorkbookToPictureOutcome::Kind::kWritten);
    EXPECT_THAT(outcome.reason, HasSubstr(GetParam().answer));
    return;
  }
  ASSERT_EQ(outcome.kind, WorkbookToPictureOutcome::Kind::kWritten) << outcome.reason;
  EXPECT_EQ(outcome.width, GetParam().width);
  EXPECT_EQ(std::to_string(outcome.sheetIndex + 1) + " of " + std::to_string(outcome.sheets.size()), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, TableChosen,
    ::testing::Values(
        TableCase{"FirstShown", {{"Notes", true, Cells(3)}, {"Drawing", false, Cells(1)}, {"Colours", false, Cells(2)}},
                  "", "", 1, "2 of 3"},
        TableCase{"TheOneItOpensOn", {{"Notes", true, Cells(3)}, {"Drawing", false, Cells(1)}, {"Colours", false, Cells(2)}},
                  "Colours", "", 2, "3 of 3"},
        TableCase{"NotAHiddenOneItOpensOn",
                  {{"Notes", true, Cells(3)}, {"Drawing", false, Cells(1)}, {"Colours", false, Cells(2)}}, "Notes", "", 1,
                  "2 of 3"},
        TableCase{"AskedByNameInAnyCase",
                  {{"Notes", true, Cells(3)}, {"Drawing", false, Cells(1)}, {"Colours", false, Cells(2)}}, "", "colours",
                  2, "3 of 3"},
        TableCase{"AskedByNameExactlyBeforeInAnyCase", {{"colours", false, Cells(1)}, {"Colours", false, Cells(2)}}, "",
                  "Colours", 2, "2 of 2"},
        TableCase{"AskedByPositionHiddenOrNot",
                  {{"Notes", true, Cells(3)}, {"Drawing", false, Cells(1)}, {"Colours", false, Cells(2)}}, "", "1", 3,
                  "1 of 3"},
        TableCase{"AskedForOneItHasNot", {{"Notes", true, Cells(3)}, {"Drawing", false, Cells(1)}}, "", "Missing", 0,
                  "has no sheet \"Missing\"; its sheets are 1 \"Notes\" (hidden), 2 \"Drawing\""},
        TableCase{"ATooLargeTableBeforeTheOneItOpensOn", {{"Huge", false, kTooLarge}, {"Colours", false, Cells(2)}},
                  "Colours", "", 2, "2 of 2"},
        TableCase{"ATooLargeTableAskedFor", {{"Huge", false, kTooLarge}, {"Colours", false, Cells(2)}}, "", "Huge", 0,
                  "is painted as far as A20001"}),
    [](const auto& named) { return std::string(named.param.label); });

// ---------------------------------------------------------------------------------------
// Repeated rows are measured before they are kept: shown larger than a picture can be, they
// are refused at once, whatever the repeat count.

TEST(RepeatedRows, ShownPastThePicturesSideAreRefusedBeforeTheyAreKept) {
  ScratchFolder folder;
  std::string content = Content(1000);
  const std::string tall = "<style:style style:name=\"tall\" style:family=\"table-row\">"
                           "<style:table-row-properties style:row-height=\"0.25in\"/></style:style>";
  content.insert(content.find("</office:automatic-styles>"), tall);
  const std::vector<std::uint8_t> bytes = BuildZip({kMimetype, {"content.xml", content}});
  const std::string path = folder / "tall.ods";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

  // One pixel a cell: 2 x 1001 pixels.
  WorkbookToPictureOutcome outcome = ConvertWorkbookToPicture({.workbookPath = path, .picturePath = folder / "a.png"});
  EXPECT_EQ(outcome.kind, WorkbookToPictureOutcome::Kind::kWritten) << outcome.reason;
  EXPECT_EQ(outcome.height, 1001);
  // As shown, 1000 rows of 24 pixels are 24,000 pixels high.
  outcome = ConvertWorkbookToPicture({.workbookPath = path, .picturePath = folder / "b.png", .cellPixelsAsShown = true});
  EXPECT_EQ(outcome.kind, WorkbookToPictureOutcome::Kind::kNotRead);
  EXPECT_EQ(outcome.fault, ReadFault::kTooLarge);
  EXPECT_THAT(outcome.reason, HasSubstr("shown at least 170 x 24017 pixels"));
}

}  // namespace
