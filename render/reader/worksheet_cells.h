#pragma once
// A worksheet of a workbook as a grid of painted cells: what every cell of the used range
// (A1 to the last cell with a fill of its own) shows behind its text, and the sizes of its
// rows and columns. The sheet part is read as a stream; the grid keeps one word per cell of
// the used range and nothing of the cells' values, and rows below or right of the used range
// keep nothing, whatever they hold.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/reader/paint_rows.h"
#include "render/reader/read_status.h"
#include "render/reader/workbook_styles.h"
#include "render/reader/zip_package.h"

// The largest sheet a workbook can have: XFD1048576.
inline constexpr int kWorksheetColumns = 16384;
inline constexpr int kWorksheetRows = 1048576;

// Bounds on the used range, checked as each painted cell is read, so a sheet that makes a
// picture too large is refused before its cells fill the memory.
struct SheetLimits {
  int mostRows = kWorksheetRows;
  int mostColumns = kWorksheetColumns;
  std::uint64_t mostCells = std::uint64_t{1} << 24;  // rows × columns of the used range
};

// What a sheet says about its rows and columns without a size of their own.
struct SheetFormat {
  double defaultRowHeight = 15;  // points
  bool rowsHiddenByDefault = false;
  std::optional<double> defaultColumnWidth;  // characters, padding included
  std::optional<double> baseColumnWidth;     // characters, padding not included
};

// A word of the grid, or a row's or column's paint, that stands for a format of its own
// without a fill: it hides the fills behind it (a cell's: its row's or column's; a row's: its
// columns'), and shows nothing.
inline constexpr CellPaint kOwnFormatWithoutFill = 1;

struct LineFormat {
  float size = NAN;  // a column's width in characters or a row's height in points; NaN: default
  bool hidden = false;
  // The fill of the row's or column's own format: kUnpainted when it has no format of its
  // own, kOwnFormatWithoutFill when its format has no fill.
  CellPaint paint = kUnpainted;
};

class WorksheetCells {
 public:
  // The used range: A1 to the last cell that shows a fill of its own (merged areas take their
  // first cell's). Both 0 when no cell is painted.
  int rows() const { return rows_; }
  int columns() const { return columns_; }

  // What the cell shows (row and column from 1): its own fill; for a cell without a format of
  // its own, its row's fill, else its column's, else that of the workbook's first cell format.
  CellPaint PaintAt(int row, int column) const;

  const SheetFormat& format() const { return format_; }
  // Row and column formats (from 1); a default format where the sheet gives none.
  LineFormat RowFormat(int row) const;
  LineFormat ColumnFormat(int column) const;

 private:
  friend class WorksheetHandler;
  friend class OdsTableHandler;  // the same grid, read from an OpenDocument spreadsheet
  friend ReadStatus ReadWorksheetCells(ZipPackage&, std::string_view, std::string_view,
                                       const std::vector<CellPaint>&, const SheetLimits&, WorksheetCells&);
  // A row's format in 8 bytes: whether it is hidden goes in the sign of its height.
  struct RowRecord {
    float signedSize = NAN;
    CellPaint paint = kUnpainted;
  };
  static RowRecord Record(const LineFormat& format);
  CellPaint Behind(int row, int column) const;
  void Clear();

  int rows_ = 0;
  int columns_ = 0;
  PaintRows cells_;
  std::vector<RowRecord> rowFormats_;       // as far as the last row kept with a format
  std::vector<LineFormat> columnFormats_;   // all columns once any has a format
  SheetFormat format_;
  CellPaint defaultPaint_ = kUnpainted;     // of cell format 0, which cells without one have
};

// Reads the worksheet part `part`, the sheet named `sheetName` (for messages). `formatPaints`
// tells what each cell format paints.
ReadStatus ReadWorksheetCells(ZipPackage& package, std::string_view part, std::string_view sheetName,
                              const std::vector<CellPaint>& formatPaints, const SheetLimits& limits,
                              WorksheetCells& cells);

// "A", "Z", "AA", "XFD": the letters of a column (from 1).
std::string ColumnLetters(int column);
