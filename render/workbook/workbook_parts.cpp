/*
 * Builds the text of each part of a one-sheet Office Open XML workbook in XmlBuffers, each
 * starting with the XML declaration. The styles and worksheet parts are also offered in pieces, so
 * a caller can write fills and formats as colours are met, and write rows apart, in the same order
 * StylesPart and WorksheetPart use. RowCells writes a row's cells by copying prepared fixed-size
 * tokens, and it is reused across rows so its tokens are built once. Cell fill numbers index both
 * the closing tokens and the cell formats, so fill k in a row is always written with style s="k".
 */
#include "render/workbook/workbook_parts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "render/workbook/fill_colour.h"
#include "render/workbook/column_name.h"

namespace {

constexpr std::string_view kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kMainNamespace =
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The default font's digit width in pixels (Calibri 11) and the padding around a column.
constexpr double kDigitWidth = 7;
constexpr double kColumnPadding = 5;

// The caller appends the root element after the declaration.
XmlBuffer Started() {
  XmlBuffer xml;
  xml.Append(kXmlDeclaration);
  return xml;
}

// The smallest rectangle holding every filled cell, as "A1:C3"; "A1" for none.
void AppendUsedRange(XmlBuffer& xml, const SheetContent& sheet) {
  // Rows are counted from 1, so firstRow 0 means no filled row yet; firstColumn starts one past
  // the last column so the first filled row's minimum replaces it.
  int firstRow = 0, lastRow = 0, firstColumn = sheet.columns + 1, lastColumn = 0;
  const auto filled = [](FillColour fill) { return fill != kNoFill; };
  // A sheet without fills leaves the loop at once and gets "A1".
  for (int row = 0; row < sheet.rows && sheet.fills != nullptr; ++row) {
    const FillColour* fills = sheet.fills + static_cast<std::size_t>(row) * sheet.columns;
    const FillColour* end = fills + sheet.columns;
    const FillColour* first = std::find_if(fills, end, filled);
    if (first == end) continue;
    // The walk back cannot pass `first`, which is filled. Example: fills [none, red, none, blue,
    // none] give first index 1 (column 2) and `last` stopping one past index 3, so lastColumn is
    // 4.
    const FillColour* last = end;
    while (!filled(*(last - 1))) --last;
    if (firstRow == 0) firstRow = row + 1;
    lastRow = row + 1;
    firstColumn = std::min(firstColumn, static_cast<int>(first - fills) + 1);
    lastColumn = std::max(lastColumn, static_cast<int>(last - fills));
  }
  if (firstRow == 0) {
    xml.Append("A1");
    return;
  }
  xml.Append(ColumnName(firstColumn));
  xml.AppendNumber(static_cast<std::uint64_t>(firstRow));
  // A single filled cell is written alone, e.g. "C4" rather than "C4:C4".
  if (firstRow != lastRow || firstColumn != lastColumn) {
    xml.Append(":");
    xml.Append(ColumnName(lastColumn));
    xml.AppendNumber(static_cast<std::uint64_t>(lastRow));
  }
}

// A row height of zero or less hides every row; no height keeps the default.
bool RowsHidden(const SheetContent& sheet) { return sheet.rowHeight && *sheet.rowHeight <= 0; }

void AppendSheetFormat(XmlBuffer& xml, const SheetContent& sheet) {
  xml.Append("<sheetFormatPr defaultRowHeight=\"");
  // Three cases: a custom height, hidden rows (default height with zeroHeight), or the default
  // height alone.
  if (sheet.rowHeight && !RowsHidden(sheet)) {
    xml.AppendDecimal(*sheet.rowHeight);
    xml.Append("\" customHeight=\"1\"/>");
  } else if (RowsHidden(sheet)) {
    xml.AppendDecimal(kDefaultRowHeight);
    xml.Append("\" zeroHeight=\"1\"/>");
  } else {
    xml.AppendDecimal(kDefaultRowHeight);
    xml.Append("\"/>");
  }
}

void AppendColumns(XmlBuffer& xml, const SheetContent& sheet) {
  // Without a column width no <cols> is written and every column keeps the default.
  if (!sheet.columnWidth) return;
  xml.Append("<cols><col min=\"1\" max=\"");
  xml.AppendNumber(kSheetColumns);
  xml.Append("\" width=\"");
  const double width = StoredColumnWidth(*sheet.columnWidth);
  xml.AppendDecimal(width);
  // A stored width of 0 or less hides every column, e.g. a width of 0 characters gives 0 pixels
  // and so 0.
  xml.Append(width > 0 ? "\" customWidth=\"1\"/></cols>" : "\" hidden=\"1\" customWidth=\"1\"/></cols>");
}

}  // namespace

// The result begins with the quote that closes the r attribute AppendRowStart leaves open, e.g.
// height 20 gives `" ht="20" customHeight="1">`, with the height as AppendDecimal writes it.
std::string RowAttributes(const SheetContent& sheet) {
  if (!sheet.rowHeight) return "\">";
  if (RowsHidden(sheet)) return "\" hidden=\"1\">";
  XmlBuffer height;
  height.AppendDecimal(*sheet.rowHeight);
  return "\" ht=\"" + std::string(height.view()) + "\" customHeight=\"1\">";
}

void AppendRowStart(XmlBuffer& xml, int row, std::string_view attributes) {
  xml.Append("<row r=\"");
  xml.AppendNumber(static_cast<std::uint64_t>(row));
  xml.Append(attributes);
}

void RowCells::Append(XmlBuffer& xml, int row, const std::uint32_t* fills, int columns,
                      std::size_t formats) {
  // Prepare adds tokens only for columns and formats beyond those already built.
  Prepare(columns, formats);
  char rowNumber[8] = {};
  const auto rowNumberSize = static_cast<std::size_t>(WriteDecimal(rowNumber, static_cast<std::uint64_t>(row)) - rowNumber);
  // Each cell copies both whole tokens and all eight bytes of the row number but moves `out` only
  // by their real sizes, so the reserve must cover the full copied widths for every column, filled
  // or not.
  constexpr std::size_t kMostCellBytes = 2 * sizeof(Token) + sizeof rowNumber;
  char* out = xml.Reserve(static_cast<std::size_t>(columns) * kMostCellBytes + kRowEnd.size());
  for (int column = 0; column < columns; ++column) {
    const std::uint32_t fill = fills[column];
    // Fill 0 is no fill: the cell is left out of the row.
    if (fill == 0) continue;
    const Token& opening = openings_[static_cast<std::size_t>(column)];
    std::memcpy(out, opening.text, sizeof opening.text);
    out += opening.size;
    std::memcpy(out, rowNumber, sizeof rowNumber);
    out += rowNumberSize;
    // closings_ is indexed by fill number, so fill k is written as s="k", the cell format
    // StylesPart gives colour k.
    const Token& closing = closings_[fill];
    std::memcpy(out, closing.text, sizeof closing.text);
    out += closing.size;
  }
  std::memcpy(out, kRowEnd.data(), kRowEnd.size());
  // Commit takes the end of what was written as the buffer's new end.
  xml.Commit(out + kRowEnd.size());
}

// `<c r="ADT` for each column, the start of a cell up to its row number, and `" s="12"/>`
// for each cell format, the end of a cell after its row number.
void RowCells::Prepare(int columns, std::size_t formats) {
  // openings_ already holds columns 1 to its size, so only later columns are built.
  for (auto column = static_cast<int>(openings_.size()) + 1; column <= columns; ++column) {
    const std::string text = "<c r=\"" + ColumnName(column);
    Token& token = openings_.emplace_back();
    std::memcpy(token.text, text.data(), text.size());
    token.size = static_cast<std::uint8_t>(text.size());
  }
  // closings_ ends up with formats + 1 entries, so the largest fill number is a valid index; entry
  // 0 is built but never copied, since Append skips fill 0.
  for (std::size_t format = closings_.size(); format <= formats; ++format) {
    Token& token = closings_.emplace_back();
    char* out = token.text;
    std::memcpy(out, "\" s=\"", 5);
    out = WriteDecimal(out + 5, format);
    std::memcpy(out, "\"/>", 3);
    // For format 12 the token is `" s="12"/>`: 5 bytes, 2 digits and 3 bytes, size 10.
    token.size = static_cast<std::uint8_t>(out + 3 - token.text);
  }
}

namespace {

// The rows that hold a filled cell, each row's cells written by RowCells.
void AppendSheetData(XmlBuffer& xml, const SheetContent& sheet, const FillPalette& palette) {
  // An empty cellFills leaves sheetData empty.
  if (palette.cellFills.empty()) return;
  RowCells cells;
  // Every row shares the same attributes, so they are built once.
  const std::string rowAttributes = RowAttributes(sheet);
  for (int row = 1; row <= sheet.rows; ++row) {
    const std::uint32_t* fills =
        palette.cellFills.data() + static_cast<std::size_t>(row - 1) * sheet.columns;
    // Rows without a filled cell are left out, as the format allows.
    if (std::all_of(fills, fills + sheet.columns, [](std::uint32_t f) { return f == 0; })) {
      continue;
    }
    AppendRowStart(xml, row, rowAttributes);
    // The palette's colour count is the largest fill number a cell can hold.
    cells.Append(xml, row, fills, sheet.columns, palette.colours.size());
  }
}

// "FFRRGGBB": Excel's ARGB text, opaque, from a 0x00BBGGRR colour.
void AppendArgb(XmlBuffer& xml, FillColour colour) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::uint8_t channels[] = {FillRed(colour), FillGreen(colour), FillBlue(colour)};
  char text[8] = {'F', 'F'};
  for (int c = 0; c < 3; ++c) {
    // Each channel becomes two hex digits, high nibble first, after the opaque "FF" alpha.
    text[2 + 2 * c] = kHex[channels[c] >> 4];
    text[3 + 2 * c] = kHex[channels[c] & 0xF];
  }
  xml.Append(std::string_view(text, sizeof text));
}

}  // namespace

double ShownColumnPixels(double characters) {
  // Written as a negation so that NaN, zero and negative widths all give 0.
  if (!(characters > 0)) return 0;
  // Examples: 0.5 characters give floor(0.5 × 12 + 0.5) = 6 pixels; 10 characters give floor(70 +
  // 0.5) + 5 = 75 pixels.
  return characters < 1 ? std::floor(characters * (kDigitWidth + kColumnPadding) + 0.5)
                        : std::floor(characters * kDigitWidth + 0.5) + kColumnPadding;
}

double StoredColumnWidth(double characters) {
  // The pixels are turned back into digits and cut down to a 256th: 75 pixels give floor(75 / 7 ×
  // 256) = 2742, so 2742 / 256 = 10.7109375.
  return std::floor(ShownColumnPixels(characters) / kDigitWidth * 256) / 256;
}

XmlBuffer ContentTypesPart() {
  XmlBuffer xml = Started();
  xml.Append(
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/xl/workbook.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
      "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
      "<Override PartName=\"/xl/styles.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
      "<Override PartName=\"/docProps/core.xml\" "
      "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
      "<Override PartName=\"/docProps/app.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
      "</Types>");
  return xml;
}

XmlBuffer PackageRelationshipsPart() {
  XmlBuffer xml = Started();
  xml.Append(
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
      "Target=\"xl/workbook.xml\"/>"
      "<Relationship Id=\"rId2\" "
      "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
      "Target=\"docProps/core.xml\"/>"
      "<Relationship Id=\"rId3\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties\" "
      "Target=\"docProps/app.xml\"/>"
      "</Relationships>");
  return xml;
}

XmlBuffer WorkbookRelationshipsPart() {
  XmlBuffer xml = Started();
  xml.Append(
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
      "Target=\"worksheets/sheet1.xml\"/>"
      "<Relationship Id=\"rId2\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
      "Target=\"styles.xml\"/>"
      "</Relationships>");
  return xml;
}

XmlBuffer WorkbookPart(std::string_view sheetName) {
  XmlBuffer xml = Started();
  xml.Append("<workbook xmlns=\"");
  xml.Append(kMainNamespace);
  xml.Append("\" xmlns:r=\"");
  xml.Append(kRelationshipsNamespace);
  xml.Append(
      "\"><fileVersion appName=\"xl\"/><workbookPr/>"
      "<bookViews><workbookView/></bookViews><sheets><sheet name=\"");
  xml.AppendEscaped(sheetName);
  xml.Append("\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
  return xml;
}

XmlBuffer StylesStart(std::size_t colours) {
  XmlBuffer xml = Started();
  xml.Append("<styleSheet xmlns=\"");
  xml.Append(kMainNamespace);
  xml.Append(
      "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/>"
      "</font></fonts><fills count=\"");
  // Two fills every workbook reserves (none and gray125), then one per colour, so colour i (from
  // 0) is fill i + 2.
  xml.AppendNumber(colours + 2);
  xml.Append(
      "\"><fill><patternFill patternType=\"none\"/></fill>"
      "<fill><patternFill patternType=\"gray125\"/></fill>");
  return xml;
}

void AppendSolidFill(XmlBuffer& xml, FillColour colour) {
  xml.Append("<fill><patternFill patternType=\"solid\"><fgColor rgb=\"");
  AppendArgb(xml, colour);
  xml.Append("\"/><bgColor indexed=\"64\"/></patternFill></fill>");
}

void AppendStylesMiddle(XmlBuffer& xml, std::size_t colours) {
  xml.Append(
      "</fills><borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border>"
      "</borders><cellStyleXfs count=\"1\">"
      "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
      "<cellXfs count=\"");
  // Format 0 is the plain default; one more follows for each colour.
  xml.AppendNumber(colours + 1);
  xml.Append("\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>");
}

void AppendFillFormat(XmlBuffer& xml, std::size_t fillNumber) {
  xml.Append("<xf numFmtId=\"0\" fontId=\"0\" fillId=\"");
  // Fill number k (from 1) points past the two reserved fills: k = 1 gives fillId 2, the first
  // colour's solid fill.
  xml.AppendNumber(fillNumber + 1);
  xml.Append("\" borderId=\"0\" xfId=\"0\" applyFill=\"1\"/>");
}

std::string_view StylesEnd() {
  return "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
         "</cellStyles><dxfs count=\"0\"/><tableStyles count=\"0\" "
         "defaultTableStyle=\"TableStyleMedium9\" defaultPivotStyle=\"PivotStyleLight16\"/>"
         "</styleSheet>";
}

XmlBuffer StylesPart(const FillPalette& palette) {
  const std::size_t colours = palette.colours.size();
  XmlBuffer xml = StylesStart(colours);
  constexpr std::size_t kLongestFillAndFormat = 192, kFrame = 1024;
  // Reserved once, so the appends for each colour do not make the buffer grow again.
  xml.Reserve(colours * kLongestFillAndFormat + kFrame);
  for (const std::uint32_t colour : palette.colours) AppendSolidFill(xml, colour);
  AppendStylesMiddle(xml, colours);
  // Counting from 1 makes cell format k use fill k + 1, the one AppendSolidFill wrote for colour
  // k.
  for (std::size_t fill = 1; fill <= colours; ++fill) AppendFillFormat(xml, fill);
  xml.Append(StylesEnd());
  return xml;
}

XmlBuffer WorksheetStart(const SheetContent& sheet) {
  XmlBuffer xml = Started();
  xml.Append("<worksheet xmlns=\"");
  xml.Append(kMainNamespace);
  xml.Append("\" xmlns:r=\"");
  xml.Append(kRelationshipsNamespace);
  xml.Append("\"><dimension ref=\"");
  // The dimension is found from sheet.fills, while the rows below come from palette.cellFills.
  AppendUsedRange(xml, sheet);
  xml.Append("\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>");
  AppendSheetFormat(xml, sheet);
  AppendColumns(xml, sheet);
  xml.Append("<sheetData>");
  return xml;
}

std::string_view WorksheetEnd() {
  return "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
         "header=\"0.3\" footer=\"0.3\"/></worksheet>";
}

XmlBuffer WorksheetPart(const SheetContent& sheet, const FillPalette& palette) {
  XmlBuffer xml = WorksheetStart(sheet);
  // Room for the longest text the cells can take, so the buffer never moves; pages that
  // stay unwritten cost no memory.
  constexpr std::size_t kLongestCell = 28, kLongestRow = 64, kFrame = 1024;
  // The reserve counts every entry of cellFills, filled or not, plus each row, so
  // AppendSheetData's own reserves find room already there.
  xml.Reserve(palette.cellFills.size() * kLongestCell + static_cast<std::size_t>(sheet.rows) * kLongestRow + kFrame);
  AppendSheetData(xml, sheet, palette);
  xml.Append(WorksheetEnd());
  return xml;
}

XmlBuffer CorePropertiesPart(std::time_t created) {
  std::tm utc{};
  // The time is turned to UTC so the stamp can end in Z as W3CDTF expects; the 32-byte stamp holds
  // the 20 characters the format writes.
  gmtime_r(&created, &utc);
  char stamp[32];
  const std::size_t stampSize = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
  const std::string_view when(stamp, stampSize);
  XmlBuffer xml = Started();
  xml.Append(
      "<cp:coreProperties "
      "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
      "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
      "<dc:creator></dc:creator><cp:lastModifiedBy></cp:lastModifiedBy>"
      "<dcterms:created xsi:type=\"dcterms:W3CDTF\">");
  // The same stamp is written as both the created and the modified time.
  xml.Append(when);
  xml.Append("</dcterms:created><dcterms:modified xsi:type=\"dcterms:W3CDTF\">");
  xml.Append(when);
  xml.Append("</dcterms:modified></cp:coreProperties>");
  return xml;
}

XmlBuffer AppPropertiesPart(std::string_view sheetName) {
  XmlBuffer xml = Started();
  xml.Append(
      "<Properties "
      "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
      "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
      "<Application>Microsoft Excel</Application><DocSecurity>0</DocSecurity>"
      "<ScaleCrop>false</ScaleCrop><HeadingPairs><vt:vector size=\"2\" baseType=\"variant\">"
      "<vt:variant><vt:lpstr>Worksheets</vt:lpstr></vt:variant>"
      "<vt:variant><vt:i4>1</vt:i4></vt:variant></vt:vector></HeadingPairs>"
      "<TitlesOfParts><vt:vector size=\"1\" baseType=\"lpstr\"><vt:lpstr>");
  // The sheet name is escaped, as in WorkbookPart, since it may hold characters XML reserves.
  xml.AppendEscaped(sheetName);
  xml.Append(
      "</vt:lpstr></vt:vector></TitlesOfParts><LinksUpToDate>false</LinksUpToDate>"
      "<SharedDoc>false</SharedDoc><HyperlinksChanged>false</HyperlinksChanged>"
      "<AppVersion>12.0000</AppVersion></Properties>");
  return xml;
}
