#include "render/converter/picture_conversion.h"

#include <charconv>
#include <cstddef>

#include "canvas/pictures/canvas_area.h"
#include "compat/standard_library.h"
#include "render/cell_sizes.h"
#include "render/converter/square_cells.h"

namespace {

// The picture as an untouched canvas would show it: what the window converts when nothing
// was painted on the picture.
class UntouchedCanvas final : public ConversionSource {
 public:
  explicit UntouchedCanvas(const Picture& picture) : picture_(picture) {}
  int Height() override { return picture_.height; }
  int Width() override { return picture_.width; }
  ColourValue Pixel(int x, int y) override { return UntouchedCanvasPixel(picture_, x, y); }

 private:
  const Picture& picture_;
};

PictureConversionResult ResultOf(PreparationResult prepared) {
  switch (prepared) {
    case PreparationResult::kTooLarge: return PictureConversionResult::kTooLarge;
    case PreparationResult::kOverBudget: return PictureConversionResult::kOverBudget;
    case PreparationResult::kOutOfMemory: return PictureConversionResult::kOutOfMemory;
    case PreparationResult::kNoPicture:
    case PreparationResult::kReady: break;
  }
  return PictureConversionResult::kNoPicture;
}

PictureConversionResult ResultOf(ConversionResult converted) {
  switch (converted) {
    case ConversionResult::kSaved: return PictureConversionResult::kWritten;
    case ConversionResult::kNotSaved: return PictureConversionResult::kNotWritten;
    case ConversionResult::kNoSpreadsheet: break;
  }
  return PictureConversionResult::kNoSpreadsheet;
}

}  // namespace

CellSizing CellSizingOfListItem(int index) {
  const CellSize& size = kCellSizes.at(static_cast<std::size_t>(index));
  return {size.text, size.value / 100.0};
}

CellSizing SquareCellSizing(int pixels) {
  const SquareCell cell = SquareCellOf(pixels);
  // The shortest text that reads back as the height: "0.75", "1.5", "3".
  char text[32];
  const auto written = compat::ToChars(text, text + sizeof text, cell.rowHeightPoints);
  return {std::string(text, written.ptr), cell.columnWidthCharacters};
}

PictureConversionOutcome ConvertPictureFile(const std::string& picture, const std::string& workbook,
                                            const ConverterOptions& options, ApplicationLink& application,
                                            WorkbookLink& workbookLink,
                                            const std::function<void(int row, int rows)>& rowFilled) {
  PictureConversionOutcome outcome;
  const PreparedPicture prepared = PreparePicture(picture, options.preparation);
  outcome.check = prepared.check;
  outcome.report = prepared.report;
  if (prepared.result != PreparationResult::kReady) {
    outcome.result = ResultOf(prepared.result);
    return outcome;
  }

  UntouchedCanvas canvas(prepared.picture);
  const int rows = canvas.Height();
  const ConversionRequest request{canvas, workbook, options.cells.rowHeight, options.cells.columnWidth,
                                  [&](int row, int) {
                                    if (rowFilled) rowFilled(row, rows);
                                  }};
  WorkbookConversion conversion(application, workbookLink);
  const ConversionOutcome converted = conversion.Run(request);
  outcome.result = ResultOf(converted.result);
  outcome.rows = converted.rows;
  outcome.columns = converted.columns;
  outcome.reasonNotWritten = converted.reasonNotSaved;
  return outcome;
}
