#pragma once
// Reading the first worksheet of an .xlsx workbook for drawing: the package, its
// relationships, the theme, the styles and the sheet, each within the limits.

#include <cstdint>

#include "render/reader/byte_source.h"
#include "render/reader/read_status.h"
#include "render/reader/worksheet_cells.h"

struct WorkbookLimits {
  // All parts read, inflated. A workbook of 800 x 600 cells in 64,000 colours inflates to about 20 MB.
  std::uint64_t mostInflatedBytes = std::uint64_t{512} << 20;
  // Each side of the picture: the widest a sheet can be at one pixel a column (XFD), and
  // the largest side that common picture viewers and browsers open.
  int mostPictureSide = 16384;
  // Cells of the used range: one word each, so at most 64 MB of them, 35 times a drawing of
  // 800 x 600 cells. A range of 16384 x 16384 cells would need a gigabyte.
  std::uint64_t mostCells = std::uint64_t{1} << 24;
};

struct FirstWorksheet {
  WorksheetCells cells;
  int maxDigitWidth = 7;  // of the workbook's default font, in pixels
};

// Reads the first worksheet of the workbook in `source`. With `cellPixelsAsShown` the used
// range may reach further down (hidden rows take no pixels); otherwise each cell is a pixel
// and the range is refused as soon as it passes the picture's limit.
ReadStatus ReadFirstWorksheet(ByteSource& source, const WorkbookLimits& limits, bool cellPixelsAsShown,
                              FirstWorksheet& sheet);
