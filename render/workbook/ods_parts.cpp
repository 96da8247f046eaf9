#include "render/workbook/ods_parts.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "render/workbook/fill_colour.h"
#include "render/workbook/workbook_parts.h"

namespace {

constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
constexpr double kPointsPerPixel = 0.75;  // at 96 pixels an inch

bool RowsHidden(const SheetContent& sheet) { return sheet.rowHeight && *sheet.rowHeight <= 0; }
bool ColumnsHidden(const SheetContent& sheet) { return sheet.columnWidth && *sheet.columnWidth <= 0; }

void AppendPoints(XmlBuffer& xml, double points) {
  xml.AppendDecimal(points);
  xml.Append("pt");
}

// "#rrggbb" from a 0x00BBGGRR colour.
void AppendHexColour(XmlBuffer& xml, FillColour colour) {
  static constexpr char kHex[] = "0123456789abcdef";
  const std::uint8_t channels[] = {FillRed(colour), FillGreen(colour), FillBlue(colour)};
  char text[7] = {'#'};
  for (int c = 0; c < 3; ++c) {
    text[1 + 2 * c] = kHex[channels[c] >> 4];
    text[2 + 2 * c] = kHex[channels[c] & 0xF];
  }
  xml.Append(std::string_view(text, sizeof text));
}

void AppendLineStyles(XmlBuffer& xml, const SheetContent& sheet) {
  xml.Append(
      "<style:style style:name=\"co1\" style:family=\"table-column\">"
      "<style:table-column-properties style:column-width=\"");
  AppendPoints(xml, OdsColumnWidthPoints(sheet));
  xml.Append(
      "\"/></style:style>"
      "<style:style style:name=\"ro1\" style:family=\"table-row\">"
      "<style:table-row-properties style:row-height=\"");
  AppendPoints(xml, OdsRowHeightPoints(sheet));
  xml.Append("\" style:use-optimal-row-height=\"false\"/></style:style>");
}

void AppendCellStyles(XmlBuffer& xml, const FillPalette& palette) {
  constexpr std::size_t kLongestStyle = 160;
  xml.Reserve(palette.colours.size() * kLongestStyle);
  for (std::size_t number = 1; number <= palette.colours.size(); ++number) {
    xml.Append("<style:style style:name=\"ce");
    xml.AppendNumber(number);
    xml.Append("\" style:family=\"table-cell\"><style:table-cell-properties fo:background-color=\"");
    AppendHexColour(xml, palette.colours[number - 1]);
    xml.Append("\"/></style:style>");
  }
}

// Writes a row's runs of cells straight into reserved room: a photograph's rows hold nearly
// a cell per pixel, and this loop runs for every one of them. Each cell's start up to its
// style is a prepared token of a fixed size, copied whole, as the workbook's rows are written.
class RowWriter {
 public:
  RowWriter(const SheetContent& sheet, const FillPalette& palette) : columns_(sheet.columns) {
    rowStart_ = "<table:table-row table:style-name=\"ro1\"";
    if (RowsHidden(sheet)) rowStart_ += " table:visibility=\"collapse\"";
    PrepareCellStarts(palette.colours.size());
  }

  // One row element standing for `repeated` rows whose cells have the fill numbers `fills`
  // (0: none); null fills for an empty row.
  void Append(XmlBuffer& xml, const std::uint32_t* fills, int repeated) {
    constexpr std::size_t kLongestCell = sizeof(Token) + 48, kLongestRowFrame = 160;
    char* out = xml.Reserve(static_cast<std::size_t>(columns_) * kLongestCell + kLongestRowFrame);
    out = Copy(out, rowStart_);
    if (repeated > 1) {
      out = Copy(out, " table:number-rows-repeated=\"");
      out = WriteDecimal(out, static_cast<std::uint64_t>(repeated));
      *out++ = '"';
    }
    *out++ = '>';
    int end = fills == nullptr ? 0 : columns_;
    while (end > 0 && fills[end - 1] == 0) --end;  // an empty run at the end is left out
    if (end == 0) out = Copy(out, "<table:table-cell/>");  // a row holds at least one cell
    for (int column = 0; column < end;) {
      const std::uint32_t fill = fills[column];
      int run = 1;
      while (column + run < end && fills[column + run] == fill) ++run;
      const Token& start = cellStarts_[fill];
      std::memcpy(out, start.text, sizeof start.text);
      out += start.size;
      if (run > 1) {
        out = Copy(out, " table:number-columns-repeated=\"");
        out = WriteDecimal(out, static_cast<std::uint64_t>(run));
        *out++ = '"';
      }
      *out++ = '/';
      *out++ = '>';
      column += run;
    }
    out = Copy(out, "</table:table-row>");
    xml.Commit(out);
  }

 private:
  // A fixed-size piece of text copied whole; only `size` counts.
  struct Token {
    char text[48] = {};
    std::uint8_t size = 0;
  };

  static char* Copy(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
  }

  // `<table:table-cell` for no fill, `<table:table-cell table:style-name="ceK"` for fill K.
  void PrepareCellStarts(std::size_t colours) {
    cellStarts_.resize(colours + 1);
    constexpr std::string_view kCell = "<table:table-cell", kStyle = " table:style-name=\"ce";
    for (std::size_t fill = 0; fill <= colours; ++fill) {
      Token& token = cellStarts_[fill];
      char* out = Copy(token.text, kCell);
      if (fill != 0) {
        out = WriteDecimal(Copy(out, kStyle), fill);
        *out++ = '"';
      }
      token.size = static_cast<std::uint8_t>(out - token.text);
    }
  }

  int columns_;
  std::string rowStart_;
  std::vector<Token> cellStarts_;
};

}  // namespace

double OdsRowHeightPoints(const SheetContent& sheet) {
  return sheet.rowHeight && !RowsHidden(sheet) ? *sheet.rowHeight : kDefaultRowHeight;
}

double OdsColumnWidthPoints(const SheetContent& sheet) {
  const double characters = sheet.columnWidth && !ColumnsHidden(sheet) ? *sheet.columnWidth : kDefaultColumnWidth;
  return ShownColumnPixels(characters) * kPointsPerPixel;
}

XmlBuffer OdsManifestPart() {
  XmlBuffer xml;
  xml.Append(kXmlDeclaration);
  xml.Append(
      "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
      "manifest:version=\"1.2\">"
      "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" manifest:media-type=\"");
  xml.Append(kOdsMediaType);
  xml.Append(
      "\"/><manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
      "</manifest:manifest>");
  return xml;
}

XmlBuffer OdsContentStart(const SheetContent& sheet, const FillPalette& palette) {
  XmlBuffer xml;
  xml.Append(kXmlDeclaration);
  xml.Append(
      "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
      "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
      "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
      "office:version=\"1.2\"><office:automatic-styles>");
  AppendLineStyles(xml, sheet);
  AppendCellStyles(xml, palette);
  xml.Append("</office:automatic-styles><office:body><office:spreadsheet><table:table table:name=\"");
  xml.AppendEscaped(sheet.name.empty() ? "Sheet1" : sheet.name);
  xml.Append("\"><table:table-column table:style-name=\"co1\"");
  if (ColumnsHidden(sheet)) xml.Append(" table:visibility=\"collapse\"");
  xml.Append(" table:number-columns-repeated=\"");
  xml.AppendNumber(kSheetColumns);
  xml.Append("\"/>");
  return xml;
}

void AppendOdsRows(XmlBuffer& xml, const SheetContent& sheet, const FillPalette& palette) {
  RowWriter rows(sheet, palette);
  // Room for a cell a pixel, so the text never moves; pages that stay unwritten cost nothing.
  constexpr std::size_t kCell = 46, kRow = 96, kFrame = 1024;
  xml.Reserve(palette.cellFills.size() * kCell + static_cast<std::size_t>(sheet.rows) * kRow + kFrame);
  const bool filled = !palette.cellFills.empty();
  const auto columns = static_cast<std::size_t>(sheet.columns);
  const auto rowBytes = columns * sizeof(std::uint32_t);
  int row = 0;
  while (row < sheet.rows) {
    const std::uint32_t* fills = filled ? palette.cellFills.data() + static_cast<std::size_t>(row) * columns : nullptr;
    int repeated = 1;
    while (row + repeated < sheet.rows &&
           (!filled || std::memcmp(fills, fills + static_cast<std::size_t>(repeated) * columns, rowBytes) == 0)) {
      ++repeated;
    }
    // Empty rows at the end of the sheet's own run on with those below it.
    const bool empty = fills == nullptr || std::all_of(fills, fills + columns, [](std::uint32_t f) { return f == 0; });
    if (empty && row + repeated == sheet.rows) repeated = kSheetRows - row;
    rows.Append(xml, empty ? nullptr : fills, repeated);
    row += repeated;
  }
  if (row < kSheetRows) rows.Append(xml, nullptr, kSheetRows - row);
}

std::string_view OdsContentEnd() {
  return "</table:table></office:spreadsheet></office:body></office:document-content>";
}

XmlBuffer OdsContentPart(const SheetContent& sheet, const FillPalette& palette) {
  XmlBuffer xml = OdsContentStart(sheet, palette);
  AppendOdsRows(xml, sheet, palette);
  xml.Append(OdsContentEnd());
  return xml;
}
