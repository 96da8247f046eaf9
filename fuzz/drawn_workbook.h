#pragma once
// What the workbook reader's fuzz target demands of its answer besides not crashing: a
// refusal with a one-line reason, or a used range and a picture within the limits, every row
// of which can be made. Each input is read both ways, one pixel a cell and as shown, and once
// more for its second tab. The limits are smaller than the command line's, so each input is
// quick to try.

#include <cstdint>
#include <span>
#include <vector>

#include "render/reader/byte_source.h"
#include "render/reader/chosen_worksheet.h"
#include "render/reader/sheet_picture.h"

// How a sheet is read: ReadChosenWorksheet, or ReadOpenDocumentSheet.
using SheetReading = ReadStatus (*)(ByteSource& source, const WorkbookLimits& limits, bool cellPixelsAsShown,
                                    std::string_view sheet, ChosenWorksheet& chosen);

inline bool DrawsSoundly(std::span<const std::uint8_t> bytes, SheetReading readSheet = ReadChosenWorksheet) {
  constexpr int kMostSide = 1024;
  const WorkbookLimits limits{.mostInflatedBytes = 16 << 20, .mostPictureSide = kMostSide, .mostCells = 1 << 20};
  struct Reading {
    bool asShown;
    const char* sheet;  // empty: the sheet shown on opening; "2": the second tab
  };
  for (const Reading reading : {Reading{false, ""}, Reading{true, ""}, Reading{false, "2"}}) {
    const bool asShown = reading.asShown;
    MemoryByteSource source(bytes);
    ChosenWorksheet sheet;
    const ReadStatus read = readSheet(source, limits, asShown, reading.sheet, sheet);
    if (!read.ok()) {
      if (read.reason().empty() || read.reason().find('\n') != std::string::npos) return false;
      continue;
    }
    const WorksheetCells& cells = sheet.cells;
    if (cells.rows() <= 0 || cells.columns() <= 0 ||
        std::uint64_t(cells.rows()) * std::uint64_t(cells.columns()) > limits.mostCells) {
      return false;
    }
    if (!asShown && (cells.rows() > kMostSide || cells.columns() > kMostSide)) return false;
    if (sheet.index < 0 || static_cast<std::size_t>(sheet.index) >= sheet.sheets.size()) return false;
    SheetPicture picture(cells, sheet.maxDigitWidth,
                         PictureShape{.cellPixelsAsShown = asShown, .transparent = asShown, .mostSide = kMostSide,
                                      .sheetName = sheet.sheets[static_cast<std::size_t>(sheet.index)].name});
    if (!picture.status().ok()) continue;
    if (picture.Width() <= 0 || picture.Height() <= 0 || picture.Width() > kMostSide || picture.Height() > kMostSide) {
      return false;
    }
    std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.Width()) * 4);
    for (int y = 0; y < picture.Height(); ++y) picture.Row(y, row.data());
  }
  return true;
}
