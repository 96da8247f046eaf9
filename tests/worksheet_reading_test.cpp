// The reader on workbooks made in memory: where painted cells land, which fills count (the
// formats of alternate content, format 0, patterns), merged areas, the sheet drawn (the one
// shown on opening, or the one asked for), what the stream keeps of a sheet and reads again,
// cell sizes as shown, and every fault a workbook can have, each refused with its own kind
// and a reason that names it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "render/reader/byte_source.h"
#include "render/reader/chosen_worksheet.h"
#include "render/reader/sheet_picture.h"
#include "tests/support/case_names.h"
#include "tests/support/test_workbook.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Wraps the bytes in a MemoryByteSource that lives only for this call. Limits default to a
// default-built WorkbookLimits, and cell sizes are not read as shown unless a test asks.
ReadStatus ReadBytes(const std::vector<std::uint8_t>& bytes, ChosenWorksheet& sheet, const WorkbookLimits& limits = {},
                     bool cellPixelsAsShown = false) {
  MemoryByteSource source(bytes);
  // The empty braces are the sheet asked for (WhichSheet passes a name or position there). Left
  // empty, the reader picks the sheet shown on opening.
  return ReadChosenWorksheet(source, limits, cellPixelsAsShown, {}, sheet);
}

// The used range row by row, each cell its colour in hex or "------" when unpainted.
std::vector<std::string> Grid(const WorksheetCells& cells) {
  std::vector<std::string> rows;
  // Rows and columns count from 1 here, as PaintAt takes them, so A1 is PaintAt(1, 1).
  for (int row = 1; row <= cells.rows(); ++row) {
    std::string line;
    for (int column = 1; column <= cells.columns(); ++column) {
      const CellPaint paint = cells.PaintAt(row, column);
      // Eight bytes hold six hex digits and the terminator. snprintf never writes past sizeof
      // text, and an unpainted cell keeps the six dashes.
      char text[8] = "------";
      if (IsPainted(paint)) std::snprintf(text, sizeof text, "%06X", ColourOf(paint));
      // Cells are joined by single spaces with none before the first, so a four-column row reads
      // like "------ FF0000 ------ 0000FF".
      line += (column > 1 ? " " : "") + std::string(text);
    }
    rows.push_back(line);
  }
  return rows;
}

// Styles with red (format 1), green (2) and blue (3) fills.
TestWorkbook ThreeColourWorkbook(const std::string& rows, const std::string& beforeData = "") {
  TestWorkbook workbook;
  // StylesPart numbers the given fills from 2 and lists each cell format's fill id. So {0, 2, 3,
  // 4} makes format 0 fill-less and formats 1 to 3 the red, green and blue fills, as
  // CellFormatZero below bears out.
  workbook.styles = StylesPart({SolidFill("rgb=\"FFFF0000\""), SolidFill("rgb=\"FF00FF00\""), SolidFill("rgb=\"FF0000FF\"")},
                               {0, 2, 3, 4});
  // beforeData lands in the sheet part ahead of its rows; the tests put <cols> and <sheetFormatPr>
  // there.
  workbook.sheet = SheetPart(rows, beforeData);
  return workbook;
}

std::vector<std::string> GridOf(const TestWorkbook& workbook) {
  ChosenWorksheet sheet;
  // A failed read is reported here but the grid is still returned. The caller's ElementsAre then
  // fails too, showing what the sheet held.
  const ReadStatus status = ReadBytes(workbook.Zip(), sheet);
  EXPECT_TRUE(status.ok()) << status.reason();
  return Grid(sheet.cells);
}

TEST(PaintedCells, LandInTheirRowAndColumnFromA1ToTheLastPaintedCell) {
  // Unpainted cells with values, before and past the painted ones, change nothing.
  const TestWorkbook workbook = ThreeColourWorkbook(
      "<row r=\"2\"><c r=\"B2\" s=\"1\"/><c r=\"D2\" s=\"3\" t=\"s\"><v>0</v></c></row>"
      "<row r=\"4\"><c r=\"A4\" s=\"2\"/><c r=\"C4\" s=\"0\"><v>7</v></c><c r=\"H4\"><v>1</v></c></row>"
      "<row r=\"9\"><c r=\"Z9\" t=\"inlineStr\"><is><t>text</t></is></c></row>");
  // The range ends at column D (D2) and row 4 (A4). C4, H4 and Z9 carry values but no fill, so
  // they neither paint nor widen it, and rows 1 and 3 stay inside as blank lines.
  EXPECT_THAT(GridOf(workbook), ElementsAre("------ ------ ------ ------",  //
                                            "------ FF0000 ------ 0000FF",  //
                                            "------ ------ ------ ------",  //
                                            "00FF00 ------ ------ ------"));
}

TEST(PaintedCells, NamespaceDeclarationsAreNoAttributes) {
  // "xmlns:r" on a row is a declaration, not the row's number "r".
  const TestWorkbook workbook = ThreeColourWorkbook(
      "<row xmlns:r=\"urn:x\"><c s=\"1\"/></row><row xmlns:s=\"urn:y\" r=\"2\"><c r=\"B2\" s=\"2\"/></row>");
  // The first row, with no number of its own, is row 1, and its cell without a reference is A1.
  // The second row's "xmlns:s" likewise leaves B2's format "s" untouched.
  EXPECT_THAT(GridOf(workbook), ElementsAre("FF0000 ------",  //
                                            "------ 00FF00"));
}

TEST(PaintedCells, WithoutReferencesFollowTheCellAndRowBefore) {
  const TestWorkbook workbook = ThreeColourWorkbook(
      "<row><c s=\"1\"/><c s=\"2\"/></row>"
      "<row r=\"3\"><c r=\"B3\" s=\"3\"/><c s=\"1\"/></row>"
      "<row><c s=\"2\"/></row>");
  // Row 1's cells fall at A1 and B1. After B3 the unreferenced cell lands at C3, and the last row,
  // unnumbered, follows row 3 as row 4 rather than being the third row element.
  EXPECT_THAT(GridOf(workbook), ElementsAre("FF0000 00FF00 ------",  //
                                            "------ ------ ------",  //
                                            "------ 0000FF FF0000",  //
                                            "00FF00 ------ ------"));
}

TEST(PaintedCells, RowAndColumnFillsShowWhereNoCellHasItsOwnFormat) {
  // Column B is green, row 2 red (its own format wins over the column's); C2 has a cell of
  // its own without a fill, so it shows none. Row 3's style counts only with customFormat.
  const TestWorkbook workbook = ThreeColourWorkbook(
      "<row r=\"1\"><c r=\"D1\" s=\"3\"/></row>"
      "<row r=\"2\" s=\"1\" customFormat=\"1\"><c r=\"C2\" s=\"0\"/></row>"
      "<row r=\"3\" s=\"3\"><c r=\"A3\" s=\"3\"/></row>",
      "<cols><col min=\"2\" max=\"2\" width=\"9\" style=\"2\"/></cols>");
  // Trace: B1 takes column B's green, and row 2 is red everywhere but C2, whose own format 0 has
  // no fill. Row 3's s="3" lacks customFormat, so only A3's own blue and B3's column green show.
  EXPECT_THAT(GridOf(workbook), ElementsAre("------ 00FF00 ------ 0000FF",  //
                                            "FF0000 FF0000 ------ FF0000",  //
                                            "0000FF 00FF00 ------ ------"));
}

// Patterns show their two colours mixed by the share each covers, as they look from a
// distance; gradients paint nothing, and the fill of a conditional format (in <dxfs>) is no
// fill of the table.
TEST(Fills, PatternsMixTheirColoursAndGradientsAndConditionalFormatsPaintNothing) {
  TestWorkbook workbook;
  // Formats 1 to 6 take fills 2 to 7 in order. The fourth argument adds a <dxfs> table whose solid
  // 123456 fill must show in no cell, since no format refers to it.
  workbook.styles = StylesPart(
      {"<fill><patternFill patternType=\"darkGray\"><fgColor rgb=\"FFFF0000\"/></patternFill></fill>",
       "<fill><patternFill patternType=\"mediumGray\"><fgColor rgb=\"FF000000\"/><bgColor rgb=\"FF0000FF\"/>"
       "</patternFill></fill>",
       "<fill><patternFill patternType=\"lightGray\"><fgColor auto=\"1\"/><bgColor indexed=\"64\"/></patternFill></fill>",
       "<fill><gradientFill degree=\"90\"><stop position=\"0\"><color rgb=\"FFFF0000\"/></stop></gradientFill></fill>",
       "<fill><patternFill patternType=\"none\"><fgColor rgb=\"FFFF0000\"/></patternFill></fill>",
       SolidFill("rgb=\"FFFFFF00\"")},
      {0, 2, 3, 4, 5, 6, 7},
      "<dxfs><dxf><fill><patternFill patternType=\"solid\"><fgColor rgb=\"FF123456\"/></patternFill></fill></dxf></dxfs>");
  workbook.sheet = SheetPart(
      "<row r=\"1\"><c r=\"A1\" s=\"1\"/><c r=\"B1\" s=\"2\"/><c r=\"C1\" s=\"3\"/><c r=\"D1\" s=\"4\"/>"
      "<c r=\"E1\" s=\"5\"/><c r=\"F1\" s=\"6\"/></row>");
  // 75 % red over the automatic white; 50 % black over blue; 25 % black over white (the
  // background "indexed 64" that writers put where they chose none).
  EXPECT_THAT(GridOf(workbook), ElementsAre("FF4040 000080 BFBFBF ------ ------ FFFF00"));
}

TEST(Fills, SolidWithoutForegroundIsTheAutomaticBlack) {
  TestWorkbook workbook;
  // The fill has a pattern type but no colours at all. The test expects black, the automatic
  // foreground, over the whole cell.
  workbook.styles = StylesPart({"<fill><patternFill patternType=\"solid\"/></fill>"}, {0, 2});
  workbook.sheet = SheetPart("<row r=\"1\"><c r=\"A1\" s=\"1\"/></row>");
  EXPECT_THAT(GridOf(workbook), ElementsAre("000000"));
}

TEST(Colours, ThemeAndOwnPaletteComeFromTheWorkbook) {
  TestWorkbook workbook;
  // The workbook's theme has two colour schemes. Only the first is read, so the second's FF0000
  // accent 1 never shows.
  workbook.theme =
      "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:themeElements>"
      "<a:clrScheme name=\"Mine\"><a:dk1><a:sysClr val=\"windowText\" lastClr=\"101010\"/></a:dk1>"
      "<a:lt1><a:sysClr val=\"window\"/></a:lt1><a:dk2><a:srgbClr val=\"202020\"/></a:dk2>"
      "<a:lt2><a:srgbClr val=\"E0E0E0\"/></a:lt2><a:accent1><a:srgbClr val=\"156082\"/></a:accent1>"
      "</a:clrScheme><a:clrScheme name=\"Second\"><a:accent1><a:srgbClr val=\"FF0000\"/></a:accent1></a:clrScheme>"
      "</a:themeElements></a:theme>";
  // Theme index 1 is dark 1 and index 0 is light 1; the expected row shows the two swapped against
  // their order in the scheme. The own palette has three entries, indexes 0 to 2, so indexed 3
  // falls past it.
  workbook.styles = StylesPart({SolidFill("theme=\"1\""), SolidFill("theme=\"4\""), SolidFill("theme=\"0\""),
                                SolidFill("indexed=\"2\""), SolidFill("indexed=\"3\""), SolidFill("theme=\"5\"")},
                               {0, 2, 3, 4, 5, 6, 7},
                               "<colors><indexedColors><rgbColor rgb=\"FF000001\"/><rgbColor rgb=\"FF000002\"/>"
                               "<rgbColor rgb=\"FFABCDEF\"/></indexedColors></colors>");
  workbook.sheet = SheetPart(
      "<row r=\"1\"><c r=\"A1\" s=\"1\"/><c r=\"B1\" s=\"2\"/><c r=\"C1\" s=\"3\"/><c r=\"D1\" s=\"4\"/>"
      "<c r=\"E1\" s=\"5\"/><c r=\"F1\" s=\"6\"/></row>");
  // Dark 1 from its last colour, accent 1 from the first scheme, light 1 the window's white,
  // indexed 2 from the workbook's palette, indexed 3 past it from the default one, and accent
  // 2, which this theme leaves out, from the default theme.
  EXPECT_THAT(GridOf(workbook), ElementsAre("101010 156082 FFFFFF ABCDEF 00FF00 C0504D"));
}

TEST(Package, PrefixedStrictWorkbooksAndRelativeTargetsAreRead) {
  TestWorkbook workbook;
  const std::string strict = "http://purl.oclc.org/ooxml/spreadsheetml/main";
  // Every element carries the "x:" prefix bound to the strict namespace. The reader must match
  // elements by namespace, not by a bare name such as "styleSheet" or "c".
  workbook.styles = "<x:styleSheet xmlns:x=\"" + strict +
                    "\"><x:fills><x:fill/><x:fill/><x:fill><x:patternFill patternType=\"solid\">"
                    "<x:fgColor rgb=\"FF336699\"/></x:patternFill></x:fill></x:fills><x:cellXfs><x:xf/>"
                    "<x:xf fillId=\"2\"/></x:cellXfs></x:styleSheet>";
  workbook.sheet = "<x:worksheet xmlns:x=\"" + strict +
                   "\"><x:sheetData><x:row r=\"1\"><x:c r=\"B1\" s=\"1\"/></x:row></x:sheetData></x:worksheet>";
  std::vector<ZipEntry> entries = workbook.Entries();
  for (ZipEntry& entry : entries) {
    // Strict relationship types, the sheet named from the workbook's folder with "..".
    if (entry.name == "xl/_rels/workbook.xml.rels") {
      // "../xl/./worksheets/sheet1.xml" is resolved from the workbook's folder "xl/". The ".." and
      // "." steps bring it back to xl/worksheets/sheet1.xml, the sheet the test paints.
      entry.data =
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" Type=\"http://purl.oclc.org/ooxml/officeDocument/relationships/worksheet\" "
          "Target=\"../xl/./worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
          "Type=\"http://purl.oclc.org/ooxml/officeDocument/relationships/styles\" Target=\"styles.xml\"/>"
          "</Relationships>";
    }
  }
  ChosenWorksheet sheet;
  const ReadStatus status = ReadBytes(BuildZip(entries), sheet);
  ASSERT_TRUE(status.ok()) << status.reason();
  EXPECT_THAT(Grid(sheet.cells), ElementsAre("------ 336699"));
}

TEST(Package, WithoutAnActiveTabTheFirstTabThatIsAWorksheetIsDrawn) {
  TestWorkbook workbook = ThreeColourWorkbook("<row r=\"1\"><c r=\"A1\" s=\"3\"/></row>");
  std::vector<ZipEntry> entries = workbook.Entries();
  for (ZipEntry& entry : entries) {
    if (entry.name == "xl/workbook.xml") {
      // The workbook element here has no bookViews, so no tab is marked active. The first tab,
      // "Chart", points at a chart sheet.
      entry.data = std::string("<workbook xmlns=\"") + kMainNamespace + "\" xmlns:r=\"" + kRelationshipsNamespace +
                   "\"><sheets><sheet name=\"Chart\" sheetId=\"3\" r:id=\"rId9\"/>"
                   "<sheet name=\"Second\" sheetId=\"2\" r:id=\"rId1\"/><sheet name=\"Third\" sheetId=\"1\" "
                   "r:id=\"rId8\"/></sheets></workbook>";
    }
    if (entry.name == "xl/_rels/workbook.xml.rels") {
      // The relationships are listed out of tab order, with rId8 (other.xml, red) first. The drawn
      // sheet must follow tab order, not relationship order or sheetId, where "Third" has the
      // lowest id.
      entry.data = std::string("<Relationships xmlns=\"") + kPackageRelationshipsNamespace +
                   "\"><Relationship Id=\"rId8\" Type=\"" + kRelationshipsNamespace +
                   "/worksheet\" Target=\"worksheets/other.xml\"/><Relationship Id=\"rId9\" Type=\"" +
                   kRelationshipsNamespace + "/chartsheet\" Target=\"chartsheets/sheet1.xml\"/>"
                   "<Relationship Id=\"rId1\" Type=\"" + kRelationshipsNamespace +
                   "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" +
                   kRelationshipsNamespace + "/styles\" Target=\"styles.xml\"/></Relationships>";
    }
  }
  // The "Third" tab's part is added here; it paints A1 red. Blue in the result shows "Second" was
  // drawn instead.
  entries.push_back({"xl/worksheets/other.xml", SheetPart("<row r=\"1\"><c r=\"A1\" s=\"1\"/></row>")});
  ChosenWorksheet sheet;
  const ReadStatus status = ReadBytes(BuildZip(entries), sheet);
  ASSERT_TRUE(status.ok()) << status.reason();
  EXPECT_THAT(Grid(sheet.cells), ElementsAre("0000FF"));
}

TEST(Package, AZipWithoutRelationshipsStillHasItsWorkbookWhereWritersPutIt) {
  TestWorkbook workbook = ThreeColourWorkbook("<row r=\"1\"><c r=\"A1\" s=\"2\"/></row>");
  std::vector<ZipEntry> entries = workbook.Entries();
  // Only the package relationships are removed. The workbook part and its own relationships stay
  // at their usual paths, where the reader is expected to find them.
  std::erase_if(entries, [](const ZipEntry& entry) { return entry.name == "_rels/.rels"; });
  ChosenWorksheet sheet;
  const ReadStatus status = ReadBytes(BuildZip(entries), sheet);
  ASSERT_TRUE(status.ok()) << status.reason();
  EXPECT_THAT(Grid(sheet.cells), ElementsAre("00FF00"));
}

// ---------------------------------------------------------------- alternate content

constexpr const char* kCompatibilityNamespace = "http://schemas.openxmlformats.org/markup-compatibility/2006";
constexpr const char* kExtensionsNamespace = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main";

// <mc:AlternateContent> around `choices` (mc:Choice elements) and `fallback`, declaring `more`.
std::string Alternatives(const std::string& choices, const std::string& fallback, const std::string& more = "") {
  // The fallback is left out when empty, so a branch list with only choices can be built. `more`
  // goes inside the opening tag, where tests add namespace declarations.
  return std::string("<mc:AlternateContent xmlns:mc=\"") + kCompatibilityNamespace + "\"" + more + ">" + choices +
         (fallback.empty() ? "" : "<mc:Fallback>" + fallback + "</mc:Fallback>") + "</mc:AlternateContent>";
}

std::string Choice(const std::string& required, const std::string& content) {
  // Requires names space-separated prefixes. The reader judges each by the namespace it is bound
  // to, as the cases below show.
  return "<mc:Choice Requires=\"" + required + "\">" + content + "</mc:Choice>";
}

// Each mc:AlternateContent counts as one entry where it stands, in the style table as in the
// sheet: the first mc:Choice whose required namespaces the reader understands, else the
// mc:Fallback; the other branches are passed over.
TEST(AlternateContent, EachIsOneEntryTakenFromTheBranchTheReaderUnderstands) {
  TestWorkbook workbook;
  // The root declares x14 in scope, yet its choices are still not taken. Being declared is not
  // being understood: the bound namespace must be one the reader knows.
  workbook.styles =
      std::string("<styleSheet xmlns=\"") + kMainNamespace + "\" xmlns:x14=\"" + kExtensionsNamespace + "\"><fills>" +
      "<fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>" +
      SolidFill("rgb=\"FFFF0000\"") +                                                                  // 2 red
      Alternatives(Choice("x14", SolidFill("rgb=\"FF000000\"")), SolidFill("rgb=\"FF00FF00\"")) +  // 3 green
      SolidFill("rgb=\"FF0000FF\"") +                                                                  // 4 blue
      "</fills><cellXfs><xf fillId=\"0\"/>" +
      // 1: the extension is not understood: red, from the fallback.
      Alternatives(Choice("x14", "<xf fillId=\"4\"/>"), "<xf fillId=\"2\"/>") +
      // 2: a choice that requires the main namespace is understood: green.
      Alternatives(Choice("s", "<xf fillId=\"3\"/>"), "<xf fillId=\"2\"/>", std::string(" xmlns:s=\"") + kMainNamespace + "\"") +
      // 3: an undeclared prefix, then one declared only on the element before: blue.
      Alternatives(Choice("nowhere", "<xf fillId=\"2\"/>") + Choice("s", "<xf fillId=\"2\"/>"), "<xf fillId=\"4\"/>") +
      "<xf fillId=\"3\"/></cellXfs></styleSheet>";  // 4: green
  // The row choice declares x14 on its own content, yet the fallback row is taken. A declaration
  // inside a branch does not make that branch understood.
  workbook.sheet = SheetPart(
      "<row r=\"1\"><c r=\"A1\" s=\"1\"/><c r=\"B1\" s=\"2\"/><c r=\"C1\" s=\"3\"/><c r=\"D1\" s=\"4\"/></row>" +
      Alternatives(Choice("x14", "<row r=\"2\" xmlns:x14=\"" + std::string(kExtensionsNamespace) +
                                     "\"><c r=\"A2\" s=\"1\"/></row>"),
                   "<row r=\"2\"><c r=\"B2\" s=\"4\"/></row>") +
      "<row r=\"3\">" + Alternatives(Choice("x14", "<c r=\"C3\" s=\"1\"/>"), "<c r=\"D3\" s=\"1\"/>") + "</row>");
  EXPECT_THAT(GridOf(workbook), ElementsAre("FF0000 00FF00 0000FF 00FF00",  //
                                            "------ 00FF00 ------ ------",  //
                                            "------ ------ ------ FF0000"));
}

// ---------------------------------------------------------------- cell format 0

// A cell without a format number has format 0, whose fill then shows in it, and in every cell
// of the used range without an element, row or column format of its own; s="" is format 0.
TEST(CellFormatZero, IsTheFormatOfEveryCellWithoutOneOfItsOwn) {
  TestWorkbook workbook;
  // Format 0 red, 1 without a fill, 2 blue.
  workbook.styles = StylesPart({SolidFill("rgb=\"FFFF0000\""), SolidFill("rgb=\"FF0000FF\"")}, {2, 0, 3});
  workbook.sheet = SheetPart(
      "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>1</v></c><c r=\"B1\"><v>2</v></c><c r=\"C1\" s=\"\"/></row>"
      "<row r=\"2\"><c r=\"A2\" s=\"2\"/><c r=\"C2\" s=\"1\"/></row>");
  // A1 names format 1 and shows nothing; B1, with no s, and C1, with s="", show format 0's red. B2
  // has no element at all yet is red inside the used range, while C2's format 1 shows nothing.
  EXPECT_THAT(GridOf(workbook), ElementsAre("------ FF0000 FF0000",  //
                                            "0000FF FF0000 ------"));
}

// ---------------------------------------------------------------- merged areas

// The sheet part with <mergeCells> after its rows, where writers put them.
std::string SheetWithMerges(const std::string& rows, const std::vector<std::string>& areas) {
  std::string sheet = SheetPart(rows);
  // The count attribute comes from the number of areas given; an empty list writes count="0" with
  // no merge cells.
  std::string merges = "<mergeCells count=\"" + std::to_string(areas.size()) + "\">";
  for (const std::string& area : areas) merges += "<mergeCell ref=\"" + area + "\"/>";
  // rfind finds the last closing tag. This relies on SheetPart ending its text with an unprefixed
  // "</worksheet>".
  sheet.insert(sheet.rfind("</worksheet>"), merges + "</mergeCells>");
  return sheet;
}

TEST(MergedAreas, ShowTheirFirstCellAcrossTheWholeArea) {
  // A1 red across A1:B2, over B1's own blue; D1 without a fill across D1:E1, over E1's green;
  // C3 blue across C3:D4; F4 red keeps the used range as it was.
  TestWorkbook workbook = ThreeColourWorkbook("");
  workbook.sheet = SheetWithMerges(
      "<row r=\"1\"><c r=\"A1\" s=\"1\"/><c r=\"B1\" s=\"3\"/><c r=\"E1\" s=\"2\"/></row>"
      "<row r=\"3\"><c r=\"C3\" s=\"3\"/></row><row r=\"4\"><c r=\"F4\" s=\"1\"/></row>",
      {"A1:B2", "D1:E1", "C3:D4"});
  // B1's blue and B2 take A1's red. D1 has no cell element, so D1:E1 shows nothing and hides E1's
  // green. C3's blue spreads over C3:D4, and F4 alone sets the sixth column and fourth row.
  EXPECT_THAT(GridOf(workbook), ElementsAre("FF0000 FF0000 ------ ------ ------ ------",  //
                                            "FF0000 FF0000 ------ ------ ------ ------",  //
                                            "------ ------ 0000FF 0000FF ------ ------",  //
                                            "------ ------ 0000FF 0000FF ------ FF0000"));
}

TEST(MergedAreas, AFilledAreaWidensTheUsedRangeInBothModes) {
  TestWorkbook workbook = ThreeColourWorkbook("");
  // Only A1 has a cell element. The merge A1:C2 still widens the range to three columns and two
  // rows, all green.
  workbook.sheet = SheetWithMerges("<row r=\"1\"><c r=\"A1\" s=\"2\"/></row>", {"A1:C2"});
  EXPECT_THAT(GridOf(workbook), ElementsAre("00FF00 00FF00 00FF00", "00FF00 00FF00 00FF00"));
  ChosenWorksheet sheet;
  ASSERT_TRUE(ReadBytes(workbook.Zip(), sheet, {}, true).ok());
  SheetPicture picture(sheet.cells, sheet.maxDigitWidth, PictureShape{.cellPixelsAsShown = true});
  // As shown, with no <cols> or row heights, each column comes out 64 pixels wide and each row 20
  // high.
  ASSERT_EQ(picture.Width(), 3 * 64);
  ASSERT_EQ(picture.Height(), 2 * 20);
  // The buffer holds three bytes a pixel, which assumes the picture has no alpha channel when not
  // made transparent.
  std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.Width()) * 3);
  // Rows 0 and 39 are the picture's first and last pixel rows. Every pixel's green byte (offset 1)
  // must be FF across all 192 columns.
  for (const int y : {0, 39}) {
    picture.Row(y, row.data());
    for (int x = 0; x < picture.Width(); ++x) ASSERT_EQ(row[static_cast<std::size_t>(x) * 3 + 1], 0xFF) << x << ", " << y;
  }
}

TEST(MergedAreas, ThatOverlapAgainAndAgainAreRefusedAsUnsafe) {
  TestWorkbook workbook = ThreeColourWorkbook("");
  // Each area is 10 x 10, 100 cells, exactly the limit set below. Repeating it three times makes
  // the areas cover 300 cells together, which the reader takes as a bomb.
  workbook.sheet = SheetWithMerges("<row r=\"1\"><c r=\"A1\" s=\"2\"/></row>", {"A1:J10", "A1:J10", "A1:J10"});
  ChosenWorksheet sheet;
  const ReadStatus status = ReadBytes(workbook.Zip(), sheet, WorkbookLimits{.mostCells = 100});
  EXPECT_EQ(status.fault(), ReadFault::kXmlBomb) << status.reason();
  EXPECT_THAT(status.reason(), HasSubstr("merged areas that overlap again and again"));
}

// ---------------------------------------------------------------- patterns

// Every pattern's foreground share is the share of its tile's set pixels: the shares
// LibreOffice mixes patterned fills by (its ratio table, in 128ths), checked pattern by
// pattern.
TEST(Patterns, TakeTheirShareFromTheirTiles) {
  // The shares are in 128ths, so 96 is 75 % and 56 is 43.75 %.
  const std::map<std::string_view, int> kLibreOfficeShares = {
      {"solid", 128},        {"darkGray", 96},       {"mediumGray", 64},     {"lightGray", 32},    {"gray125", 16},
      {"gray0625", 8},       {"darkHorizontal", 64}, {"darkVertical", 64},   {"darkDown", 64},     {"darkUp", 64},
      {"darkGrid", 64},      {"darkTrellis", 96},    {"lightHorizontal", 32}, {"lightVertical", 32}, {"lightDown", 32},
      {"lightUp", 32},       {"lightGrid", 56},      {"lightTrellis", 48},
  };
  std::set<std::string_view> names;
  for (const FillPattern& pattern : FillPatterns()) {
    names.insert(pattern.name);
    ASSERT_TRUE(kLibreOfficeShares.count(pattern.name)) << pattern.name;
    // PatternCoverage gives a fraction; times 128 it must equal the table's whole number exactly,
    // so darkGray must be exactly 0.75.
    EXPECT_EQ(PatternCoverage(pattern.name) * 128, kLibreOfficeShares.at(pattern.name)) << pattern.name;
  }
  // Together with the check that each name is in the 18-entry map, this proves FillPatterns lists
  // each pattern of the map once.
  EXPECT_EQ(names.size(), 18u);
  EXPECT_EQ(PatternCoverage("none"), 0);
  EXPECT_EQ(PatternCoverage("darkgrid"), 0);  // names are exact
  // As drawn: red over white, 50 % for darkGrid, 37.5 % for lightTrellis.
  TestWorkbook workbook;
  workbook.styles = StylesPart({"<fill><patternFill patternType=\"darkGrid\"><fgColor rgb=\"FFFF0000\"/></patternFill></fill>",
                                "<fill><patternFill patternType=\"lightTrellis\"><fgColor rgb=\"FFFF0000\"/></patternFill></fill>"},
                               {0, 2, 3});
  workbook.sheet = SheetPart("<row r=\"1\"><c r=\"A1\" s=\"1\"/><c r=\"B1\" s=\"2\"/></row>");
  // Worked: darkGrid's 50 % leaves green and blue at half of FF, 127.5, rounded to 80.
  // lightTrellis's 37.5 % leaves 62.5 %, 159.375, so 9F.
  EXPECT_THAT(GridOf(workbook), ElementsAre("FF8080 FF9F9F"));
}

// ---------------------------------------------------------------- which sheet

struct SheetSpec {
  std::string name;
  std::string state;  // "", "hidden", "veryHidden"
  int style = 0;      // the format that paints its A1; 0 for a chart sheet
};

// A workbook of these sheets in tab order, opening on `activeTab` (none when negative). Formats
// 1 red, 2 green, 3 blue, 4 yellow, 5 magenta.
std::vector<std::uint8_t> SheetsWorkbook(const std::vector<SheetSpec>& sheets, int activeTab) {
  // A chart sheet gets an empty part text, which SheetTabsWorkbook is given in its place. The
  // refusal below reports that sheet as a chart sheet.
  std::vector<SheetTab> tabs;
  for (const SheetSpec& sheet : sheets) {
    tabs.push_back({sheet.name, sheet.state,
                    sheet.style == 0 ? "" : SheetPart("<row r=\"1\"><c r=\"A1\" s=\"" + std::to_string(sheet.style) + "\"/></row>")});
  }
  // Format n paints fill n + 1, so formats 1 to 5 are the five colours in the order listed.
  return SheetTabsWorkbook(StylesPart({SolidFill("rgb=\"FFFF0000\""), SolidFill("rgb=\"FF00FF00\""), SolidFill("rgb=\"FF0000FF\""),
                                       SolidFill("rgb=\"FFFFFF00\""), SolidFill("rgb=\"FFFF00FF\"")},
                                      {0, 2, 3, 4, 5, 6}),
                           tabs, activeTab);
}

// Tabs count from 1 in refusals and requests. The last sheet is named "2" so a request for "2" can
// be both a name and a position.
const std::vector<SheetSpec> kSixSheets = {{"Hidden", "hidden", 1}, {"Shown", "", 2},  {"Chart", "", 0},
                                           {"Secret", "veryHidden", 3}, {"Last", "", 4}, {"2", "", 5}};
// Every refusal must list all six tabs with these marks: hidden, very hidden and chart. The case's
// own refusal text alone is not enough.
const std::string kSixSheetsListed =
    "its sheets are 1 \"Hidden\" (hidden), 2 \"Shown\", 3 \"Chart\" (a chart sheet), 4 \"Secret\" (very hidden), "
    "5 \"Last\", 6 \"2\"";

struct WhichSheetCase {
  std::string label;
  // activeTab counts from 0, unlike the positions asked for. Tab 4 is the fifth sheet, "Last".
  int activeTab;         // -1: the workbook names none
  std::string asked;     // empty: the sheet shown on opening
  std::string drawn;     // the sheet drawn, or empty when refused
  std::string colour;    // of its A1
  std::string refusal{};  // part of the reason when refused

  // gtest prints a parameter through PrintTo, so a failing case is shown by its label.
  friend void PrintTo(const WhichSheetCase& which, std::ostream* out) { *out << which.label; }
};

class WhichSheet : public ::testing::TestWithParam<WhichSheetCase> {};

TEST_P(WhichSheet, IsTheOneShownOnOpeningOrTheOneAskedFor) {
  const WhichSheetCase& which = GetParam();
  const std::vector<std::uint8_t> bytes = SheetsWorkbook(kSixSheets, which.activeTab);
  MemoryByteSource source(bytes);
  ChosenWorksheet sheet;
  // The reader is called directly rather than through ReadBytes, since the sheet asked for must be
  // passed.
  const ReadStatus status = ReadChosenWorksheet(source, {}, false, which.asked, sheet);
  // The tab list is filled even when the read is refused, so it is checked before the refusal
  // branch.
  ASSERT_EQ(sheet.sheets.size(), 6u);
  if (!which.refusal.empty()) {
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.fault(), ReadFault::kNoSuchSheet);
    EXPECT_THAT(status.reason(), HasSubstr(which.refusal));
    EXPECT_THAT(status.reason(), HasSubstr(kSixSheetsListed));
    return;
  }
  ASSERT_TRUE(status.ok()) << status.reason();
  ASSERT_GE(sheet.index, 0);
  // index counts from 0 into sheet.sheets, and ASSERT_GE guards the cast to size_t.
  EXPECT_EQ(sheet.sheets[static_cast<std::size_t>(sheet.index)].name, which.drawn);
  EXPECT_THAT(Grid(sheet.cells), ElementsAre(which.colour));
}

INSTANTIATE_TEST_SUITE_P(
    SixSheets, WhichSheet,
    ::testing::Values(WhichSheetCase{"WithoutActiveTabTheFirstVisible", -1, "", "Shown", "00FF00"},
                      WhichSheetCase{"TheActiveTab", 4, "", "Last", "FFFF00"},
                      WhichSheetCase{"NotTheActiveTabWhenHidden", 0, "", "Shown", "00FF00"},
                      WhichSheetCase{"NotTheActiveTabWhenAChartSheet", 2, "", "Shown", "00FF00"},
                      WhichSheetCase{"NotAnActiveTabPastTheSheets", 9, "", "Shown", "00FF00"},
                      WhichSheetCase{"AskedByName", 1, "Secret", "Secret", "0000FF"},
                      WhichSheetCase{"AskedByNameInOtherLetters", 1, "sECRET", "Secret", "0000FF"},
                      WhichSheetCase{"AskedByPosition", 1, "5", "Last", "FFFF00"},
                      WhichSheetCase{"ANameBeforeAPosition", 1, "2", "2", "FF00FF"},
                      WhichSheetCase{"AskedChartSheet", 1, "Chart", "", "", "no cells to draw in its sheet 3 \"Chart\", a chart sheet"},
                      WhichSheetCase{"AskedNameNotThere", 1, "Nope", "", "", "has no sheet \"Nope\""},
                      WhichSheetCase{"AskedPositionPastTheSheets", 1, "7", "", "", "has no sheet 7"}),
    CaseLabel());

TEST(SheetShownOnOpening, WithEveryWorksheetHiddenIsTheFirstWorksheet) {
  // The only visible tab is the chart sheet, the active tab, and both worksheets are hidden. The
  // reader falls back to the first hidden worksheet and marks the pick as kFirstHidden.
  const std::vector<std::uint8_t> bytes = SheetsWorkbook({{"Chart", "", 0}, {"Away", "hidden", 2}, {"Gone", "hidden", 3}}, 0);
  MemoryByteSource hidden(bytes);
  ChosenWorksheet sheet;
  ASSERT_TRUE(ReadChosenWorksheet(hidden, {}, false, "", sheet).ok());
  EXPECT_EQ(sheet.pick, SheetPick::kFirstHidden);
  EXPECT_EQ(sheet.sheets[static_cast<std::size_t>(sheet.index)].name, "Away");
  EXPECT_THAT(Grid(sheet.cells), ElementsAre("00FF00"));
}

TEST(SheetShownOnOpening, IsNamedWhenItHasNothingToDraw) {
  ChosenWorksheet sheet;
  // A1 has a value but no fill, so there is nothing to draw. The refusal names the sheet as the
  // test workbook calls it, "Sheet1".
  const ReadStatus status = ReadBytes(ThreeColourWorkbook("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>").Zip(), sheet);
  EXPECT_EQ(status.fault(), ReadFault::kNothingToDraw);
  EXPECT_THAT(status.reason(), HasSubstr("its worksheet \"Sheet1\" has no cell filled with a colour"));
}

// ---------------------------------------------------------------- what the stream keeps

// A filled column A, a row painted at B1, then `pending` rows each with a cell at A without a
// fill (which hides the column's fill), then `after` (rows below them).
std::vector<std::uint8_t> ColumnFillOver(int pending, const std::string& after) {
  // B1 red ends the used range at row 1 and column B. Column A is painted blue by the <cols> style
  // 3 added below.
  std::string rows = "<row r=\"1\"><c r=\"B1\" s=\"1\"/></row>";
  for (int row = 2; row < pending + 2; ++row) {
    // These cells carry no s, so they take format 0, which has no fill. Because each has an
    // element, the column's blue is hidden in its row.
    rows += "<row r=\"" + std::to_string(row) + "\"><c r=\"A" + std::to_string(row) + "\"/></row>";
  }
  return ThreeColourWorkbook(rows + after, "<cols><col min=\"1\" max=\"1\" style=\"3\"/></cols>").Zip();
}

TEST(Streaming, RowsBelowTheUsedRangeDroppedAreReadAgainWhenTheRangeReachesThem) {
  // 100,000 rows below the used range are more than the stream keeps there; the painted cell
  // after them draws them in, so the sheet is read again.
  constexpr int kPending = 100000;
  ChosenWorksheet sheet;
  // The as-shown flag is set. The later row widens the range from 1 row to 100002, over every
  // pending row.
  const ReadStatus status = ReadBytes(
      ColumnFillOver(kPending, "<row r=\"100002\"><c r=\"B100002\" s=\"2\"/></row>"), sheet, {}, true);
  ASSERT_TRUE(status.ok()) << status.reason();
  ASSERT_EQ(sheet.cells.rows(), kPending + 2);
  ASSERT_EQ(sheet.cells.columns(), 2);
  // A1 has no cell element, so it shows column A's blue. A100002 likewise shows the column's fill,
  // since that row's only cell is B100002.
  EXPECT_EQ(sheet.cells.PaintAt(1, 1), Painted(0x0000FF));  // the column's fill
  // Rows 2, 50000 and 100001 are the first, a middle and the last of the pending rows. Each keeps
  // its fill-less A cell, proving those rows were not lost when dropped from the stream.
  for (const int row : {2, 50000, kPending + 1}) EXPECT_EQ(sheet.cells.PaintAt(row, 1), kUnpainted) << row;
  EXPECT_EQ(sheet.cells.PaintAt(kPending + 2, 1), Painted(0x0000FF));
  EXPECT_EQ(sheet.cells.PaintAt(kPending + 2, 2), Painted(0x00FF00));
}

TEST(Streaming, RowsOutOfOrderAndCellsRightOfTheRangeLandWhereTheyBelong) {
  // Row 3 before row 1, and cells without a fill right of the range, which B3 then widens.
  const TestWorkbook workbook = ThreeColourWorkbook(
      "<row r=\"2\"><c r=\"A2\" s=\"1\"/><c r=\"B2\"/><c r=\"C2\"/></row>"
      "<row r=\"1\"><c r=\"A1\" s=\"2\"/></row><row r=\"3\"><c r=\"D3\" s=\"1\"/></row>",
      "<cols><col min=\"2\" max=\"4\" style=\"3\"/></cols>");
  // B2 and C2 have elements without a fill, so they stay blank even after D3 widens the range past
  // them. D2, D1, and B1 to C1 have none and show the column's blue.
  EXPECT_THAT(GridOf(workbook), ElementsAre("00FF00 0000FF 0000FF 0000FF",  //
                                            "FF0000 ------ ------ 0000FF",  //
                                            "------ 0000FF 0000FF FF0000"));
}

TEST(Streaming, ARangeThatWidensRowByRowIsDrawnWhole) {
  std::string rows;
  for (int row = 1; row <= 300; ++row) {
    // Row n's only cell is column n, so each row widens the range by one column. Rows already read
    // must be widened with it.
    rows += "<row r=\"" + std::to_string(row) + "\"><c r=\"" + ColumnLetters(row) + std::to_string(row) + "\" s=\"1\"/></row>";
  }
  ChosenWorksheet sheet;
  ASSERT_TRUE(ReadBytes(ThreeColourWorkbook(rows).Zip(), sheet).ok());
  ASSERT_EQ(sheet.cells.rows(), 300);
  ASSERT_EQ(sheet.cells.columns(), 300);
  int painted = 0;
  for (int row = 1; row <= 300; ++row) {
    for (int column = 1; column <= 300; ++column) painted += IsPainted(sheet.cells.PaintAt(row, column));
    EXPECT_EQ(sheet.cells.PaintAt(row, row), Painted(0xFF0000));
  }
  // 300 painted cells in all, each on the diagonal. The widening must paint no cell twice or in
  // the wrong place.
  EXPECT_EQ(painted, 300);
}

// ---------------------------------------------------------------- the picture

std::vector<std::vector<std::uint8_t>> PictureRows(SheetPicture& picture) {
  std::vector<std::vector<std::uint8_t>> rows;
  // A transparent picture gives four bytes a pixel with alpha last, and otherwise three.
  const int channels = picture.HasAlpha() ? 4 : 3;
  for (int y = 0; y < picture.Height(); ++y) {
    rows.emplace_back(static_cast<std::size_t>(picture.Width() * channels));
    picture.Row(y, rows.back().data());
  }
  return rows;
}

TEST(Picture, AsShownEachCellIsAsLargeAsASpreadsheetShowsIt) {
  // Column A 2 pixels wide (0.28515625), B hidden, C the sheet's default (its base width 1:
  // 7 + 5 pixels rounded up to 16); row 1 3 points (4 pixels), row 2 hidden, row 3 the
  // default 1.5 points (2 pixels).
  const TestWorkbook workbook = ThreeColourWorkbook(
      "<row r=\"1\" ht=\"3\"><c r=\"A1\" s=\"1\"/><c r=\"B1\" s=\"2\"/><c r=\"C1\" s=\"3\"/></row>"
      "<row r=\"2\" hidden=\"1\"><c r=\"A2\" s=\"2\"/></row><row r=\"3\"><c r=\"C3\" s=\"1\"/></row>",
      "<sheetFormatPr baseColWidth=\"1\" defaultRowHeight=\"1.5\"/><cols><col min=\"1\" max=\"1\" "
      "width=\"0.28515625\"/><col min=\"2\" max=\"2\" width=\"9\" hidden=\"true\"/></cols>");
  ChosenWorksheet sheet;
  ASSERT_TRUE(ReadBytes(workbook.Zip(), sheet, {}, true).ok());
  SheetPicture picture(sheet.cells, sheet.maxDigitWidth, PictureShape{.cellPixelsAsShown = true});
  ASSERT_TRUE(picture.status().ok()) << picture.status().reason();
  // Hidden column B and row 2 stay in the lists as 0 pixels, so the lists still have one entry per
  // column and row of the range.
  EXPECT_THAT(picture.columnPixels(), ElementsAre(2, 0, 16));
  EXPECT_THAT(picture.rowPixels(), ElementsAre(4, 0, 2));
  ASSERT_EQ(picture.Width(), 18);
  ASSERT_EQ(picture.Height(), 6);
  const auto rows = PictureRows(picture);
  // Packs a pixel's three bytes into 0xRRGGBB, reading from a three-byte row, since this picture
  // has no alpha.
  auto pixel = [&](int x, int y) {
    const std::uint8_t* p = &rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x) * 3];
    return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
  };
  EXPECT_EQ(pixel(0, 0), 0xFF0000u);
  // (1, 3) is the last pixel of A1's 2 x 4 block, still red. (17, 3) is the far corner of C1's 16
  // x 4 block.
  EXPECT_EQ(pixel(1, 3), 0xFF0000u);
  EXPECT_EQ(pixel(2, 0), 0x0000FFu);   // B is hidden: C follows A
  EXPECT_EQ(pixel(17, 3), 0x0000FFu);
  EXPECT_EQ(pixel(0, 4), 0xFFFFFFu);   // row 2 is hidden: row 3 follows row 1
  EXPECT_EQ(pixel(17, 5), 0xFF0000u);
}

TEST(Picture, EveryCellIsOnePixelAndUnpaintedCellsAreWhiteOrTransparent) {
  const TestWorkbook workbook =
      ThreeColourWorkbook("<row r=\"1\" ht=\"40\"><c r=\"B1\" s=\"2\"/></row>", "<cols><col min=\"1\" max=\"9\" width=\"30\"/></cols>");
  ChosenWorksheet sheet;
  ASSERT_TRUE(ReadBytes(workbook.Zip(), sheet).ok());
  // Without as-shown sizes, the 30-character columns and 40-point row give way to one pixel per
  // cell. The picture is 2 x 1.
  SheetPicture opaque(sheet.cells, 7, PictureShape{});
  EXPECT_EQ(opaque.Width(), 2);
  EXPECT_EQ(opaque.Height(), 1);
  // A1 has no fill and comes out white, with B1 green.
  EXPECT_THAT(PictureRows(opaque), ElementsAre(ElementsAre(255, 255, 255, 0, 255, 0)));
  SheetPicture transparent(sheet.cells, 7, PictureShape{.transparent = true});
  // In the transparent picture A1 is white with alpha 0, and B1 green with alpha 255.
  EXPECT_THAT(PictureRows(transparent), ElementsAre(ElementsAre(255, 255, 255, 0, 0, 255, 0, 255)));
}

TEST(Picture, AsShownPastTheSideLimitIsRefused) {
  // Ten columns of 255 characters are 17,850 pixels wide.
  const TestWorkbook workbook =
      ThreeColourWorkbook("<row r=\"1\"><c r=\"J1\" s=\"2\"/></row>", "<cols><col min=\"1\" max=\"10\" width=\"255\"/></cols>");
  ChosenWorksheet sheet;
  // The read itself succeeds; only building the picture refuses the size, so the fault is taken
  // from picture.status().
  ASSERT_TRUE(ReadBytes(workbook.Zip(), sheet, {}, true).ok());
  SheetPicture picture(sheet.cells, sheet.maxDigitWidth, PictureShape{.cellPixelsAsShown = true});
  EXPECT_EQ(picture.status().fault(), ReadFault::kTooLarge);
  EXPECT_THAT(picture.status().reason(), HasSubstr("17850 x 20 pixels"));
}

// ---------------------------------------------------------------- faults

struct FaultCase {
  std::string label;
  // make is a plain function pointer, so the lambdas in the cases capture nothing.
  std::vector<std::uint8_t> (*make)();
  ReadFault fault;
  std::string reason;  // a part of the reason given
  WorkbookLimits limits{};

  friend void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.label; }
};

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<std::uint8_t> WithSheet(const std::string& sheet) {
  // The sheet part's text is replaced whole, so faults can give it text that is not XML or not a
  // worksheet.
  TestWorkbook workbook = ThreeColourWorkbook("");
  workbook.sheet = sheet;
  return workbook.Zip();
}

std::vector<std::uint8_t> WithSheetRows(const std::string& rows) { return WithSheet(SheetPart(rows)); }

// The workbook's entries with one changed by `change`.
template <typename Change>
std::vector<std::uint8_t> WithEntry(const std::string& name, Change change) {
  // The base workbook paints A1 red, so the only fault left is the one `change` adds.
  std::vector<ZipEntry> entries = ThreeColourWorkbook("<row r=\"1\"><c r=\"A1\" s=\"1\"/></row>").Entries();
  for (ZipEntry& entry : entries) {
    // Only entries named exactly are changed. A name not in the zip leaves the workbook as it was.
    if (entry.name == name) change(entry);
  }
  return BuildZip(entries);
}

std::string Nested(int depth) {
  // Builds `depth` nested <x> elements inside the sheet data. NestedTooDeep's 300 pass the 256
  // levels the reason names.
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += "<x>";
    close += "</x>";
  }
  return open + close;
}

// Each entity is ten of the one before. a is 10 characters and g would come to 10^7, yet the
// expected reason shows the document type itself is refused.
const std::string kBillionLaughs =
    "<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY a \"aaaaaaaaaa\">"
    "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
    "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
    "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">]>"
    "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" s=\"1\"><v>&g;</v></c></row></sheetData></worksheet>";

class Fault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Fault, IsRefusedWithItsKindAndAReasonThatNamesIt) {
  ChosenWorksheet sheet;
  // Each case builds its bytes afresh and reads them under its own limits.
  const ReadStatus status = ReadBytes(GetParam().make(), sheet, GetParam().limits);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.fault(), GetParam().fault) << status.reason();
  EXPECT_THAT(status.reason(), HasSubstr(GetParam().reason));
  // The reason must hold no line break, so it stays on one line wherever it is printed.
  EXPECT_EQ(status.reason().find('\n'), std::string::npos);
}

// The cases run from the outside in: not a zip, damaged or oversized zip entries, XML built to
// exhaust memory, malformed parts, cells past the sheet, formats past their tables, and ranges
// past the limits.
INSTANTIATE_TEST_SUITE_P(
    Workbooks, Fault,
    ::testing::Values(
        // Not a workbook at all.
        FaultCase{"Empty", [] { return Bytes(""); }, ReadFault::kNotAZip, "is empty"},
        FaultCase{"Text", [] { return Bytes("name,colour\nA1,red\n"); }, ReadFault::kNotAZip, "not a zip"},
        FaultCase{"OldXls", [] { return std::vector<std::uint8_t>{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1, 0, 0}; },
                  ReadFault::kNotAZip, "old-style .xls"},
        FaultCase{"ZipCutShort",
                  [] {
                    // Halving the whole zip keeps its start but loses the rest of the archive,
                    // which the reader reports as cut short.
                    std::vector<std::uint8_t> zip = ThreeColourWorkbook("").Zip();
                    zip.resize(zip.size() / 2);
                    return zip;
                  },
                  ReadFault::kDamagedZip, "cut short"},
        FaultCase{"ZipWithoutWorkbook", [] { return BuildZip({{"notes.txt", "hello"}}); }, ReadFault::kNoWorksheet,
                  "not an .xlsx workbook"},
        FaultCase{"WorkbookWithoutSheets",
                  [] {
                    // A workbook with an empty <sheets> leaves nothing to draw from, unlike a
                    // missing sheet part, and both give kNoWorksheet.
                    return WithEntry("xl/workbook.xml", [](ZipEntry& entry) {
                      entry.data = std::string("<workbook xmlns=\"") + kMainNamespace + "\"><sheets/></workbook>";
                    });
                  },
                  ReadFault::kNoWorksheet, "without any sheet"},
        FaultCase{"WorksheetPartMissing",
                  [] {
                    // The workbook still names the sheet through its relationships, but the part
                    // is gone. The reason names the missing path.
                    std::vector<ZipEntry> entries = ThreeColourWorkbook("").Entries();
                    std::erase_if(entries, [](const ZipEntry& entry) { return entry.name == "xl/worksheets/sheet1.xml"; });
                    return BuildZip(entries);
                  },
                  ReadFault::kNoWorksheet, "the zip holds no part \"xl/worksheets/sheet1.xml\""},
        // Zip entries that cannot be read, or read too far.
        FaultCase{"ChecksumWrong",
                  [] { return WithEntry("xl/worksheets/sheet1.xml", [](ZipEntry& entry) { entry.statedCrc = 1234; }); },
                  ReadFault::kDamagedZip, "checksum"},
        FaultCase{"Encrypted",
                  [] { return WithEntry("xl/styles.xml", [](ZipEntry& entry) { entry.flags = 1; }); },
                  ReadFault::kDamagedZip, "encrypted"},
        FaultCase{"UnknownMethod",
                  [] { return WithEntry("xl/workbook.xml", [](ZipEntry& entry) { entry.method = 12; }); },
                  ReadFault::kDamagedZip, "method (number 12)"},
        FaultCase{"InflatesPastItsStatedSize",
                  [] {
                    // 300,000 spaces inflate far past the 1000 bytes stated, which counts as a
                    // bomb, not damage.
                    return WithEntry("xl/worksheets/sheet1.xml", [](ZipEntry& entry) {
                      entry.data = SheetPart(std::string(300000, ' '));
                      entry.statedSize = 1000;
                    });
                  },
                  ReadFault::kZipBomb, "inflates past the 1000 bytes its zip entry states"},
        FaultCase{"StoredPastItsStatedSize",
                  [] {
                    // Stored data that is longer than stated is damage rather than a bomb, with
                    // the stated 10 bytes named.
                    return WithEntry("xl/styles.xml", [](ZipEntry& entry) {
                      entry.deflate = false;
                      entry.statedSize = 10;
                    });
                  },
                  ReadFault::kDamagedZip, "where its zip entry states 10 bytes"},
        // Damaged, not a bomb: its data inflates two bytes past its stated size and fails the
        // checksum.
        FaultCase{"ChecksumWrongAndTwoBytesPastItsSize",
                  [] {
                    // Only two bytes past the stated size, with a wrong checksum, is reported as
                    // damage, not as a bomb.
                    return WithEntry("xl/worksheets/sheet1.xml", [](ZipEntry& entry) {
                      entry.statedSize = static_cast<std::uint32_t>(entry.data.size() - 2);
                      entry.statedCrc = 1234;
                    });
                  },
                  ReadFault::kDamagedZip, "damaged: a part's checksum does not match"},
        FaultCase{"EmptyZip", [] { return BuildZip({}); }, ReadFault::kNoWorksheet, "is an empty zip: it holds no workbook"},
        FaultCase{"PartsPastTheTotalLimit", [] { return WithSheetRows(std::string(200000, ' ')); }, ReadFault::kZipBomb,
                  "would inflate to", WorkbookLimits{.mostInflatedBytes = 100000}},
        // XML built to exhaust the memory.
        FaultCase{"BillionLaughs", [] { return WithSheet(kBillionLaughs); }, ReadFault::kXmlBomb, "document type (DTD)"},
        FaultCase{"ExternalEntity",
                  [] {
                    // The entity points at a system file. The refusal comes from the document type
                    // declaration itself, before any entity is read.
                    return WithEntry("xl/styles.xml", [](ZipEntry& entry) {
                      entry.data = "<!DOCTYPE s [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><styleSheet>&x;</styleSheet>";
                    });
                  },
                  ReadFault::kXmlBomb, "\"xl/styles.xml\" declares a document type"},
        FaultCase{"DoctypeWithoutEntities",
                  [] {
                    // A document type with no entities at all is refused too, even in the package
                    // relationships.
                    return WithEntry("_rels/.rels", [](ZipEntry& entry) { entry.data = "<!DOCTYPE r><Relationships/>"; });
                  },
                  ReadFault::kXmlBomb, "\"_rels/.rels\" declares a document type"},
        FaultCase{"NestedTooDeep", [] { return WithSheetRows(Nested(300)); }, ReadFault::kXmlBomb, "more than 256 deep"},
        FaultCase{"TokenTooLong", [] { return WithSheetRows("<!--" + std::string(2 << 20, 'x') + "-->"); },
                  ReadFault::kXmlBomb, "longer than"},
        FaultCase{"AttributeTooLong",
                  [] { return WithSheetRows("<row r=\"1\" x=\"" + std::string(3 << 20, 'x') + "\"/>"); },
                  ReadFault::kXmlBomb, "longer than"},
        // Not well-formed.
        FaultCase{"UnclosedElement", [] { return WithSheet(SheetPart("<row r=\"1\"><c r=\"A1\" s=\"1\"/>")); },
                  ReadFault::kMalformedXml, "not well-formed XML (mismatched tag"},
        FaultCase{"NotEnded", [] { return WithSheet("<worksheet><sheetData><row r=\"1\"><c r=\"A1\" s=\"1\"/></row>"); },
                  ReadFault::kMalformedXml, "not well-formed XML"},
        FaultCase{"EmptyPart", [] { return WithSheet(""); }, ReadFault::kMalformedXml, "\"xl/worksheets/sheet1.xml\""},
        FaultCase{"Binary", [] { return WithSheet(std::string("\x89PNG\r\n\x1a\n\0\0", 10)); }, ReadFault::kMalformedXml,
                  "not well-formed XML"},
        FaultCase{"NoCellReference", [] { return WithSheetRows("<row r=\"1\"><c r=\"7B\" s=\"1\"/></row>"); },
                  ReadFault::kMalformedXml, "cell \"7B\""},
        FaultCase{"RowZero", [] { return WithSheetRows("<row r=\"0\"><c s=\"1\"/></row>"); }, ReadFault::kMalformedXml,
                  "row \"0\""},
        FaultCase{"StyleNotANumber", [] { return WithSheetRows("<row r=\"1\"><c r=\"A1\" s=\"red\"/></row>"); },
                  ReadFault::kMalformedXml, "cell format \"red\""},
        // Cells past the last cell a sheet can have.
        FaultCase{"ColumnPastXFD", [] { return WithSheetRows("<row r=\"1\"><c r=\"XFE1\" s=\"1\"/></row>"); },
                  ReadFault::kCellOutsideSheet, "\"XFE1\""},
        FaultCase{"ManyLetters", [] { return WithSheetRows("<row r=\"1\"><c r=\"ABCDEFGHIJ1\"/></row>"); },
                  ReadFault::kCellOutsideSheet, "past XFD1048576"},
        FaultCase{"RowPastTheLast", [] { return WithSheetRows("<row r=\"1\"><c r=\"A1048577\" s=\"1\"/></row>"); },
                  ReadFault::kCellOutsideSheet, "past XFD1048576"},
        FaultCase{"RowElementPastTheLast", [] { return WithSheetRows("<row r=\"99999999999999\"/>"); },
                  ReadFault::kCellOutsideSheet, "past row 1048576"},
        FaultCase{"CellsCountedPastXFD",
                  [] {
                    // XFC1 is followed by three cells without references. They fall at XFD1 and
                    // then past XFD, and the third is never reached.
                    std::string cells = "<row r=\"1\"><c r=\"XFC1\"/>";
                    for (int i = 0; i < 3; ++i) cells += "<c/>";
                    return WithSheetRows(cells + "</row>");
                  },
                  ReadFault::kCellOutsideSheet, "past XFD1048576"},
        // Formats past their tables.
        FaultCase{"StylePastTheTable", [] { return WithSheetRows("<row r=\"1\"><c r=\"B2\" s=\"4\"/></row>"); },
                  ReadFault::kStylePastTable, "cell B2 cell format 4, past the 4 formats"},
        FaultCase{"RowStylePastTheTable",
                  [] { return WithSheetRows("<row r=\"3\" s=\"70000\" customFormat=\"1\"/>"); },
                  ReadFault::kStylePastTable, "row 3 cell format 70000"},
        FaultCase{"FillPastTheTable",
                  [] {
                    // Format 1 names fill 9, while StylesPart({}) leaves only the first two fills.
                    return WithEntry("xl/styles.xml", [](ZipEntry& entry) { entry.data = StylesPart({}, {0, 9}); });
                  },
                  ReadFault::kStylePastTable, "whose fill is past"},
        FaultCase{"StyleWithoutStylesPart",
                  [] {
                    // With the styles text cleared the workbook has 0 formats. Any s other than 0
                    // is past the table.
                    TestWorkbook workbook;
                    workbook.styles.clear();
                    workbook.sheet = SheetPart("<row r=\"1\"><c r=\"A1\" s=\"1\"/></row>");
                    return workbook.Zip();
                  },
                  ReadFault::kStylePastTable, "past the 0 formats"},
        // Ranges past the limits: one pixel per cell, so each side is the picture's.
        FaultCase{"RangePastThePictureSide", [] { return WithSheetRows("<row r=\"20\"><c r=\"A20\" s=\"1\"/></row>"); },
                  ReadFault::kTooLarge, "1 x 20 cells, more than the 16 x 16 pixels",
                  WorkbookLimits{.mostPictureSide = 16}},
        FaultCase{"RangePastTheCellCount",
                  [] { return WithSheetRows("<row r=\"1\"><c r=\"A1\" s=\"1\"/></row><row r=\"9\"><c r=\"I9\" s=\"1\"/></row>"); },
                  ReadFault::kTooLarge, "9 x 9 cells, more than the 50 cells", WorkbookLimits{.mostCells = 50}},
        FaultCase{"TwoCornersOfTheSheet",
                  [] {
                    // A1 and XFD16384 make a range of 16384 x 16384, 268,435,456 cells. That is
                    // past the default limit of 16,777,216 given in the reason.
                    return WithSheetRows("<row r=\"1\"><c r=\"A1\" s=\"1\"/></row><row r=\"16384\"><c r=\"XFD16384\" s=\"2\"/></row>");
                  },
                  ReadFault::kTooLarge, "16384 x 16384 cells, more than the 16777216 cells"},
        FaultCase{"TooTallSaysHowFarItReaches",
                  [] {
                    // Row 16385 already passes the 16384-pixel side. The reason still names
                    // I19455, the farthest painted cell, and the full range of 9 x 19455.
                    return WithSheetRows("<row r=\"1\"><c r=\"A1\" s=\"1\"/><c r=\"I1\" s=\"1\"/></row>"
                                         "<row r=\"16385\"><c r=\"A16385\" s=\"1\"/></row>"
                                         "<row r=\"19455\"><c r=\"I19455\" s=\"2\"/></row>");
                  },
                  ReadFault::kTooLarge, "is painted as far as I19455: a used range of 9 x 19455 cells, more than the 16384 x 16384 pixels"},
        FaultCase{"NothingPainted", [] { return WithSheetRows("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"); },
                  ReadFault::kNothingToDraw, "nothing to draw"}),
    CaseLabel());

}  // namespace
