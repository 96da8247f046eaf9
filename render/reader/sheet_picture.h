#pragma once
// A worksheet's used range as a picture, made row by row: one pixel per cell, or each cell
// as many pixels wide and high as a spreadsheet application shows it at 100 %.

#include <cstdint>
#include <string>
#include <vector>

#include "render/reader/picture_file.h"
#include "render/reader/read_status.h"
#include "render/reader/worksheet_cells.h"

struct PictureShape {
  bool cellPixelsAsShown = false;
  bool transparent = false;  // unpainted cells transparent instead of white
  int mostSide = 16384;      // pixels, each way
  std::string sheetName{};   // for messages
};

class SheetPicture final : public PictureRowSource {
 public:
  // The picture of `cells` (which must outlive it) with the default font's widest digit
  // `maxDigitWidth` pixels wide. status() says why there is none: a picture past the limit,
  // or rows or columns all hidden.
  SheetPicture(const WorksheetCells& cells, int maxDigitWidth, const PictureShape& shape);

  const ReadStatus& status() const { return status_; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool HasAlpha() const override { return transparent_; }
  void Row(int y, std::uint8_t* out) override;

  // Pixel sizes of the used range's columns and rows.
  const std::vector<int>& columnPixels() const { return columnPixels_; }
  const std::vector<int>& rowPixels() const { return rowPixels_; }

 private:
  void MeasureAsShown(int maxDigitWidth);

  const WorksheetCells& cells_;
  bool transparent_;
  ReadStatus status_ = ReadStatus::Ok();
  std::vector<int> columnPixels_;
  std::vector<int> rowPixels_;
  std::vector<int> cellRowOfPixelRow_;
  std::vector<CellPaint> paints_;  // of the cell row last asked for
  int paintedRow_ = 0;
  int width_ = 0;
  int height_ = 0;
};
