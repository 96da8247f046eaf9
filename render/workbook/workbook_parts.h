#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "render/workbook/fill_palette.h"
#include "render/workbook/sheet_content.h"
#include "render/workbook/xml_buffer.h"

// The parts of a one-sheet Office Open XML workbook, each as its text.

XmlBuffer ContentTypesPart();
XmlBuffer PackageRelationshipsPart();
XmlBuffer WorkbookRelationshipsPart();
XmlBuffer WorkbookPart(std::string_view sheetName);
// One solid fill and one cell format per palette colour; cell format k uses fill k + 1,
// after the two fills every workbook reserves.
XmlBuffer StylesPart(const FillPalette& palette);
// One cell per filled cell, styled with its fill's cell format; the sheet's row height
// on every row and its column width on every column.
XmlBuffer WorksheetPart(const SheetContent& sheet, const FillPalette& palette);
XmlBuffer CorePropertiesPart(std::time_t created);
XmlBuffer AppPropertiesPart(std::string_view sheetName);

// The width a column of `characters` width is stored with: Excel keeps the width in
// pixels of the default font's digits (7 pixels wide at 11 points) and stores it in 256ths
// of a digit. Below 1 character the padding shrinks with the width, so 0.08 is 1 pixel.
double StoredColumnWidth(double characters);
// The whole pixels a column of `characters` width is shown as by that rule; 0 for none.
double ShownColumnPixels(double characters);

// The styles part in the pieces it is made of, so that its fills and formats can be written
// as colours are first met: StylesStart, one AppendSolidFill per colour, AppendStylesMiddle,
// one AppendFillFormat per colour (fill number 1, 2, …), then StylesEnd.
XmlBuffer StylesStart(std::size_t colours);
void AppendSolidFill(XmlBuffer& xml, FillColour colour);
void AppendStylesMiddle(XmlBuffer& xml, std::size_t colours);
void AppendFillFormat(XmlBuffer& xml, std::size_t fillNumber);
std::string_view StylesEnd();

// The worksheet part in the pieces it is made of, so that its rows can be written apart:
// WorksheetStart, then for each row holding a filled cell AppendRowStart and RowCells'
// Append, then WorksheetEnd.
XmlBuffer WorksheetStart(const SheetContent& sheet);
// What follows the row number in every <row>: its height, or that it is hidden.
std::string RowAttributes(const SheetContent& sheet);
// `<row r="7` and the row's attributes.
void AppendRowStart(XmlBuffer& xml, int row, std::string_view attributes);
std::string_view WorksheetEnd();

// Writes a row's cells, each as <c r="B7" s="3"/>, and the row's end. The inner loop copies
// three prepared tokens per cell, which keeps 480,000 cells to a few milliseconds.
class RowCells {
 public:
  // `fills` holds the fill number of each of the row's `columns` cells (0: none, else at
  // most `formats`).
  void Append(XmlBuffer& xml, int row, const std::uint32_t* fills, int columns, std::size_t formats);

 private:
  static constexpr std::string_view kRowEnd = "</row>";
  // A fixed-size piece of text copied whole; only `size` counts.
  struct Token {
    char text[16] = {};
    std::uint8_t size = 0;
  };

  void Prepare(int columns, std::size_t formats);

  std::vector<Token> openings_;  // per column
  std::vector<Token> closings_;  // per cell format
};
