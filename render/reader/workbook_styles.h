#pragma once
// A workbook's styles part (xl/styles.xml), as far as it decides what a cell shows behind its
// text: the fills, the cell formats that name them, the workbook's own palette, and the
// default font, on which the column widths depend.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/reader/cell_colours.h"
#include "render/reader/read_status.h"
#include "render/reader/zip_package.h"

// What a cell shows behind its text, in one 32-bit word: kUnpainted, or a colour with all bits
// of the top byte set.
using CellPaint = std::uint32_t;
inline constexpr CellPaint kUnpainted = 0;
// A cell format whose fill number is past the fill table; only a cell that uses it is wrong.
inline constexpr CellPaint kBrokenFill = 2;
constexpr CellPaint Painted(Rgb colour) { return 0xFF000000u | colour; }
constexpr bool IsPainted(CellPaint paint) { return paint >> 24 == 0xFF; }
constexpr Rgb ColourOf(CellPaint paint) { return paint & 0xFFFFFF; }

// A pattern fill: the share of the cell its foreground colour covers (1 for a solid fill, 0
// for none), the rest showing the background colour. Gradient fills paint nothing.
struct FillStyle {
  double coverage = 0;
  StyleColour foreground;
  std::optional<StyleColour> background;  // automatic (the window's white) when absent
};

// A pattern fill's tile: 8 x 8 pixels, a byte a row, a set bit where the foreground shows.
struct FillPattern {
  std::string_view name;  // as patternType names it
  std::array<std::uint8_t, 8> tile;
};

// The 18 patterns of a pattern fill besides "none", each with its tile.
const std::array<FillPattern, 18>& FillPatterns();

// The share of a cell the foreground of a pattern covers: the share of its tile's pixels that
// are set. 0 for "none" and for names the format does not have.
double PatternCoverage(std::string_view patternType);

struct WorkbookStyles {
  std::vector<FillStyle> fills;
  std::vector<std::uint32_t> cellFormatFills;  // the fill number of each cell format
  std::vector<Rgb> indexedColours;             // the workbook's own palette, if it has one
  std::string fontName = "Calibri";            // the default font: the first of the table
  double fontSize = 11;
};

ReadStatus ReadWorkbookStyles(ZipPackage& package, std::string_view part, WorkbookStyles& styles);

// What each cell format paints, its colours resolved with the palette and the theme.
std::vector<CellPaint> CellFormatPaints(const WorkbookStyles& styles, const ColourTables& colours);
