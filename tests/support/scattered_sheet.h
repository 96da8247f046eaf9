#pragma once
// A square sheet whose cells' colours are scattered by a multiplicative hash: no cell is like
// its neighbours, so the saved parts hardly compress and a file of it is large for its size,
// as the tests of a save that runs out of room need.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/workbook/sheet_content.h"

class ScatteredSheet {
 public:
  explicit ScatteredSheet(int side) : fills_(static_cast<std::size_t>(side) * static_cast<std::size_t>(side)) {
    for (std::size_t i = 0; i < fills_.size(); ++i) fills_[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
    sheet_.rows = sheet_.columns = side;
    sheet_.fills = fills_.data();
  }
  // The sheet borrows the fills: it is not copied or moved apart from them.
  ScatteredSheet(const ScatteredSheet&) = delete;
  ScatteredSheet& operator=(const ScatteredSheet&) = delete;

  const SheetContent& sheet() const { return sheet_; }

 private:
  std::vector<std::uint32_t> fills_;
  SheetContent sheet_;
};
