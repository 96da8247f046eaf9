#include "render/reader/sheet_picture.h"

#include <cmath>
#include <numeric>
#include <string>

#include "render/reader/cell_geometry.h"
#include "render/reader/package_relationships.h"

SheetPicture::SheetPicture(const WorksheetCells& cells, int maxDigitWidth, const PictureShape& shape)
    : cells_(cells), transparent_(shape.transparent) {
  columnPixels_.assign(static_cast<std::size_t>(cells.columns()), 1);
  rowPixels_.assign(static_cast<std::size_t>(cells.rows()), 1);
  if (shape.cellPixelsAsShown) MeasureAsShown(maxDigitWidth);
  const std::uint64_t width = std::accumulate(columnPixels_.begin(), columnPixels_.end(), std::uint64_t{0});
  const std::uint64_t height = std::accumulate(rowPixels_.begin(), rowPixels_.end(), std::uint64_t{0});
  if (width > static_cast<std::uint64_t>(shape.mostSide) || height > static_cast<std::uint64_t>(shape.mostSide)) {
    status_ = ReadStatus::Fail(ReadFault::kTooLarge, "its worksheet " + SheetNameText(shape.sheetName) +
                                                         " has a used range A1:" + ColumnLetters(cells.columns()) +
                                                         std::to_string(cells.rows()) + " as shown is " +
                                                         std::to_string(width) + " x " + std::to_string(height) +
                                                         " pixels, more than the " + std::to_string(shape.mostSide) +
                                                         " x " + std::to_string(shape.mostSide) +
                                                         " of the largest picture Tessarin writes");
    return;
  }
  if (width == 0 || height == 0) {
    status_ = ReadStatus::Fail(ReadFault::kNothingToDraw,
                               "every " + std::string(width == 0 ? "column" : "row") + " of the used range of its worksheet " +
                                   SheetNameText(shape.sheetName) + " is hidden: there is nothing to draw");
    return;
  }
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
  cellRowOfPixelRow_.reserve(static_cast<std::size_t>(height_));
  for (int row = 0; row < cells.rows(); ++row) {
    cellRowOfPixelRow_.insert(cellRowOfPixelRow_.end(), static_cast<std::size_t>(rowPixels_[static_cast<std::size_t>(row)]), row + 1);
  }
  paints_.resize(static_cast<std::size_t>(cells.columns()));
}

void SheetPicture::MeasureAsShown(int maxDigitWidth) {
  const SheetFormat& format = cells_.format();
  const int defaultWidth = DefaultColumnPixels(format.defaultColumnWidth, format.baseColumnWidth, maxDigitWidth);
  for (int column = 1; column <= cells_.columns(); ++column) {
    const LineFormat line = cells_.ColumnFormat(column);
    columnPixels_[static_cast<std::size_t>(column - 1)] =
        line.hidden ? 0 : std::isnan(line.size) ? defaultWidth : ColumnWidthPixels(line.size, maxDigitWidth);
  }
  const int defaultHeight = RowHeightPixels(format.defaultRowHeight);
  for (int row = 1; row <= cells_.rows(); ++row) {
    const LineFormat line = cells_.RowFormat(row);
    rowPixels_[static_cast<std::size_t>(row - 1)] =
        line.hidden ? 0 : std::isnan(line.size) ? defaultHeight : RowHeightPixels(line.size);
  }
}

void SheetPicture::Row(int y, std::uint8_t* out) {
  const int row = cellRowOfPixelRow_[static_cast<std::size_t>(y)];
  if (row != paintedRow_) {
    for (int column = 1; column <= cells_.columns(); ++column) {
      paints_[static_cast<std::size_t>(column - 1)] = cells_.PaintAt(row, column);
    }
    paintedRow_ = row;
  }
  for (std::size_t column = 0; column < paints_.size(); ++column) {
    const CellPaint paint = paints_[column];
    const bool painted = IsPainted(paint);
    const Rgb colour = painted ? ColourOf(paint) : 0xFFFFFF;
    const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                                   static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(painted ? 0xFF : 0)};
    const int channels = transparent_ ? 4 : 3;
    for (int repeat = columnPixels_[column]; repeat > 0; --repeat) {
      for (int channel = 0; channel < channels; ++channel) *out++ = pixel[channel];
    }
  }
}
