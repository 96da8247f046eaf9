#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "render/workbook/sheet_content.h"

// A rectangle of cells, 1-based and inclusive, first <= last on both axes.
struct CellRect {
  int firstRow = 1;
  int firstColumn = 1;
  int lastRow = 1;
  int lastColumn = 1;

  bool SpansAllRows() const { return firstRow == 1 && lastRow == kSheetRows; }
  bool SpansAllColumns() const { return firstColumn == 1 && lastColumn == kSheetColumns; }
  long long CellCount() const {
    return static_cast<long long>(lastRow - firstRow + 1) * (lastColumn - firstColumn + 1);
  }
  friend bool operator==(const CellRect&, const CellRect&) = default;
};

inline constexpr CellRect kWholeSheet{1, 1, kSheetRows, kSheetColumns};

namespace cell_reference {

// The form of nearly every reference a conversion sends, a plain cell such as "ADT600":
// one to three letters, then digits and nothing else, read in one pass. Anything else, or
// a cell off the sheet, gives nothing here and is left to ReadAnyReference. Every cell a
// conversion fills is read here, so it is inline.
inline std::optional<CellRect> ReadPlainCell(std::string_view text) {
  constexpr std::size_t kMostLetters = 3;  // XFD
  constexpr std::size_t kMostDigits = 7;   // 1048576
  std::size_t at = 0;
  int column = 0;
  for (; at < text.size(); ++at) {
    // (c | 0x20) - 'a' is below 26 exactly for the letters of either case.
    const auto letter = static_cast<unsigned>((text[at] | 0x20) - 'a');
    if (letter >= 26) break;
    if (at == kMostLetters) return std::nullopt;
    column = column * 26 + static_cast<int>(letter) + 1;
  }
  if (at == 0 || at == text.size() || text.size() - at > kMostDigits) return std::nullopt;
  // At most seven digits cannot overflow, so the row is checked once, after them.
  int row = 0;
  for (; at < text.size(); ++at) {
    const auto digit = static_cast<unsigned>(text[at] - '0');
    if (digit > 9) return std::nullopt;
    row = row * 10 + static_cast<int>(digit);
  }
  if (row == 0 || row > kSheetRows || column > kSheetColumns) return std::nullopt;
  return CellRect{row, column, row, column};
}

// Every form ParseCellReference reads.
std::optional<CellRect> ReadAnyReference(std::string_view reference);

}  // namespace cell_reference

// Reads an A1-style reference as a worksheet's Range accepts it: a cell ("B3", any letter
// case, each part may carry a "$"), two cells joined by ":" ("A1:C4", in either order),
// whole columns ("A:C") or whole rows ("2:5"). Columns reach XFD, rows 1048576. Anything
// else (blanks, names, a lone column or row, R1C1 style) gives nothing.
inline std::optional<CellRect> ParseCellReference(std::string_view reference) {
  if (const auto cell = cell_reference::ReadPlainCell(reference)) return cell;
  return cell_reference::ReadAnyReference(reference);
}

// The smallest rectangle holding both.
CellRect BoundingRect(const CellRect& a, const CellRect& b);
