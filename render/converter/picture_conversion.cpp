#include "render/converter/picture_conversion.h"

#include <charconv>
#include <cstddef>
#include <limits>
#include <utility>

#include "canvas/pictures/canvas_area.h"
#include "compat/standard_library.h"
#include "render/cell_sizes.h"
#include "render/converter/square_cells.h"

namespace {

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

const char* WorkbookExtension(SaveFormat format) {
  return format == SaveFormat::kOpenDocumentSpreadsheet ? ".ods" : ".xlsx";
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
  SteppedPictureConversion conversion(application, workbookLink);
  if (!conversion.Prepare(picture, workbook, options, rowFilled)) return conversion.Outcome();
  while (conversion.FillRows(std::numeric_limits<int>::max())) {
  }
  return conversion.Save();
}

// The picture as an untouched canvas would show it: what the window converts when nothing
// was painted on the picture.
class SteppedPictureConversion::Canvas final : public ConversionSource {
 public:
  explicit Canvas(const Picture& picture) : picture_(picture) {}
  int Height() override { return picture_.height; }
  int Width() override { return picture_.width; }
  ColourValue Pixel(int x, int y) override { return UntouchedCanvasPixel(picture_, x, y); }

 private:
  const Picture& picture_;
};

SteppedPictureConversion::SteppedPictureConversion(ApplicationLink& application, WorkbookLink& workbookLink)
    : conversion_(application, workbookLink) {}

SteppedPictureConversion::~SteppedPictureConversion() { Cancel(); }

bool SteppedPictureConversion::Prepare(const std::string& picture, const std::string& workbook,
                                       const ConverterOptions& options,
                                       std::function<void(int row, int rows)> rowFilled) {
  Cancel();
  outcome_ = PictureConversionOutcome{};
  PreparedPicture prepared = PreparePicture(picture, options.preparation);
  outcome_.check = prepared.check;
  outcome_.report = prepared.report;
  if (prepared.result != PreparationResult::kReady) {
    outcome_.result = ResultOf(prepared.result);
    return false;
  }
  picture_ = std::move(prepared.picture);
  rowFilled_ = std::move(rowFilled);
  canvas_ = std::make_unique<Canvas>(picture_);
  request_ = std::make_unique<ConversionRequest>(ConversionRequest{
      *canvas_, workbook, options.cells.rowHeight, options.cells.columnWidth,
      [this](int row, int) {
        if (rowFilled_) rowFilled_(row, picture_.height);
      },
      options.format});
  if (!conversion_.Start(*request_)) {
    outcome_.result = PictureConversionResult::kNoSpreadsheet;
    return false;
  }
  started_ = true;
  return true;
}

bool SteppedPictureConversion::FillRows(int most) {
  if (!started_) return false;
  const bool more = conversion_.FillRows(most);
  outcome_.rows = conversion_.RowsFilled();
  return more;
}

const PictureConversionOutcome& SteppedPictureConversion::Save() {
  if (!started_) return outcome_;
  started_ = false;
  const ConversionOutcome converted = conversion_.Save();
  conversion_.Finish();
  outcome_.result = ResultOf(converted.result);
  outcome_.rows = converted.rows;
  outcome_.columns = converted.columns;
  outcome_.reasonNotWritten = converted.reasonNotSaved;
  return outcome_;
}

void SteppedPictureConversion::Cancel() {
  if (!started_) return;
  started_ = false;
  conversion_.Cancel();
  conversion_.Finish();
}
