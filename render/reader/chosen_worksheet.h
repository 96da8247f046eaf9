#pragma once
// Reading the worksheet of an .xlsx workbook to draw: the one a spreadsheet application shows
// on opening, or the one asked for by name or position. The package, its relationships and
// sheets, the theme, the styles and the sheet are read, each within the limits.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/reader/byte_source.h"
#include "render/reader/package_relationships.h"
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

// How the sheet drawn was chosen.
enum class SheetPick {
  kActiveTab,     // the tab the workbook opens on, a visible worksheet
  kFirstVisible,  // the first visible worksheet (the tab it opens on is none)
  kFirstHidden,   // the first worksheet, though hidden: no worksheet is visible
  kAsked,         // by the name or the position asked for
};

struct ChosenWorksheet {
  WorksheetCells cells;
  int maxDigitWidth = 7;  // of the workbook's default font, in pixels
  // Every sheet of the workbook in the order of its tabs, once its list was read.
  std::vector<SheetEntry> sheets;
  int index = -1;  // of the sheet drawn in `sheets`; -1 until one is chosen
  SheetPick pick = SheetPick::kActiveTab;
};

// Chooses among `sheets` (in the order of their tabs, at least one a worksheet) the one to draw,
// as ReadChosenWorksheet does: with `asked` empty the one shown on opening (the tab
// `activeTab`, from 0, when it is a visible worksheet, else the first visible worksheet, else
// the first worksheet); otherwise the one `asked` names or numbers, refused as kNoSuchSheet
// (with the sheets listed) when there is none or it is no worksheet.
ReadStatus ChooseSheet(const std::vector<SheetEntry>& sheets, std::optional<std::size_t> activeTab,
                       std::string_view asked, ChosenWorksheet& chosen);

// Reads the worksheet of the workbook in `source` that `sheet` names: when empty, the one a
// spreadsheet application shows on opening (the active tab when it is a visible worksheet,
// else the first visible worksheet); otherwise the sheet of that name (exactly, else without
// regard to case) or, when no sheet has it, the sheet at that position from 1. A sheet that is
// not there, or no worksheet, is refused as kNoSuchSheet with the workbook's sheets listed.
// With `cellPixelsAsShown` the used range may reach further down (hidden rows take no
// pixels); otherwise each cell is a pixel and the range is refused past the picture's limit.
ReadStatus ReadChosenWorksheet(ByteSource& source, const WorkbookLimits& limits, bool cellPixelsAsShown,
                               std::string_view sheet, ChosenWorksheet& chosen);
