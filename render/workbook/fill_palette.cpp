#include "render/workbook/fill_palette.h"

#include "render/workbook/colour_numbering.h"

namespace {

// Renumbers the fills after reduction: replacement colours that coincide share a number,
// still in the order in which the cells first use them.
void ApplyReplacements(FillPalette& palette, const std::vector<std::uint32_t>& replacements) {
  ColourNumbering numbering;
  std::vector<std::uint32_t> renumbered(replacements.size());
  for (std::size_t i = 0; i < replacements.size(); ++i) {
    renumbered[i] = numbering.NumberOf(replacements[i]);
  }
  for (std::uint32_t& fill : palette.cellFills) {
    if (fill != 0) fill = renumbered[fill - 1];
  }
  palette.colours = numbering.colours();
}

}  // namespace

FillPalette BuildFillPalette(const SheetContent& sheet, std::size_t limit) {
  FillPalette palette;
  const bool hasCells = sheet.fills != nullptr && sheet.rows > 0 && sheet.columns > 0;
  const std::size_t cellCount =
      hasCells ? static_cast<std::size_t>(sheet.rows) * static_cast<std::size_t>(sheet.columns) : 0;
  palette.cellFills.resize(cellCount);
  ColourNumbering numbering;
  std::vector<std::uint32_t> pixelCounts;
  for (std::size_t cell = 0; cell < cellCount; ++cell) {
    const std::uint32_t fill = sheet.fills[cell];
    if (fill == kNoFill) continue;  // cellFills stays 0
    const std::uint32_t number = numbering.NumberOf(fill & 0xFFFFFFu);
    if (number > pixelCounts.size()) pixelCounts.push_back(0);
    ++pixelCounts[number - 1];
    palette.cellFills[cell] = number;
  }
  palette.colours = numbering.colours();
  palette.distinctColours = palette.colours.size();
  if (palette.colours.size() > limit) {
    ApplyReplacements(palette, ReduceColours(palette.colours, pixelCounts, limit));
  }
  return palette;
}
