#include "render/workbook_conversion.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "render/workbook/column_name.h"

namespace {

void SetDisplayAlerts(const ComObject& workbook, bool on) {
  ComObject application = GetObjectProperty(workbook, "Application");
  SetObjectProperty(application, "DisplayAlerts", on);
  ClearObject(application);
}

void QuitApplication(const ComObject& workbook) {
  ComObject application = GetObjectProperty(workbook, "Application");
  CallObjectMethod(application, "Quit");
  ClearObject(application);
}

// Each cell's address, written into one small buffer: the column's name, made once for
// every row asks for the same ones, then the row's number, written once a row. A cell costs
// two copies of a few bytes.
class CellAddresses {
 public:
  void StartRow(int row) {
    rowSize_ = static_cast<std::size_t>(std::to_chars(row_, row_ + sizeof row_, row).ptr - row_);
  }

  // Valid until the next call.
  std::string_view Of(int column) {
    const Name& name = NameOf(column);
    std::memcpy(text_, name.letters, sizeof name.letters);
    std::memcpy(text_ + name.size, row_, sizeof row_);
    return {text_, name.size + rowSize_};
  }

 private:
  struct Name {
    char letters[4];  // at most three: columns stop at ZZZ
    std::size_t size;
  };

  const Name& NameOf(int column) {
    while (names_.size() < static_cast<std::size_t>(column)) {
      const std::string letters = ColumnName(static_cast<int>(names_.size()) + 1);
      Name& name = names_.emplace_back();
      std::memcpy(name.letters, letters.data(), letters.size());
      name.size = letters.size();
    }
    return names_[static_cast<std::size_t>(column - 1)];
  }

  std::vector<Name> names_;
  char row_[11] = {};  // every positive int
  std::size_t rowSize_ = 0;
  char text_[sizeof(Name::letters) + sizeof row_] = {};
};

}  // namespace

void WorkbookConversion::PrepareWorkbook(const std::string& outputPath) {
  workbook_.CreateWorkbook(application_);
  workbook_.ActivateWorkbook();
  workbook_.SelectSheet(1);
  application_.SetApplicationCaption(outputPath);
  application_.SetApplicationVisible(false);
}

void WorkbookConversion::FillCell(ConversionSource& source, std::string_view address, int x,
                                  int y) {
  workbook_.SetRangeCell1(address);
  workbook_.SetRangeCell2(address);
  ComObject range = workbook_.GetRangeObject();
  ClearObject(range_);
  range_ = std::move(range);

  ComObject interior = GetObjectProperty(range_, "Interior");
  const ColourValue colour = source.Pixel(x, y);
  // Passed on unchanged as a 32-bit integer: "no colour" goes out as -1.
  SetObjectProperty(interior, "Color", static_cast<std::int32_t>(colour));
  ClearObject(interior);
}

bool WorkbookConversion::FillRows(int most) {
  const ConversionRequest& request = *request_;
  ConversionSource& source = request.source;
  CellAddresses addresses;
  for (int r = outcome_.rows + 1; r <= height_ && most > 0; ++r, --most) {
    const int width = source.Width();
    addresses.StartRow(r);
    for (int c = 1; c <= width; ++c) FillCell(source, addresses.Of(c), c - 1, r - 1);
    outcome_.rows = r;
    outcome_.columns = width;
    if (request.rowFilled) request.rowFilled(r, width);
  }
  return outcome_.rows < height_;
}

void WorkbookConversion::SizeCells(const ConversionRequest& request) {
  ComObject cells = GetObjectProperty(worksheet_, "Cells");
  SetObjectProperty(cells, "RowHeight", request.rowHeight);
  ClearObject(cells);

  cells = GetObjectProperty(worksheet_, "Cells");
  SetObjectProperty(cells, "ColumnWidth", request.columnWidth);
  ClearObject(cells);
}

ConversionOutcome WorkbookConversion::Run(const ConversionRequest& request) {
  if (!Start(request)) return ConversionOutcome{};
  while (FillRows(std::numeric_limits<int>::max())) {
  }
  return Save();
}

bool WorkbookConversion::Start(const ConversionRequest& request) {
  request_ = nullptr;
  outcome_ = ConversionOutcome{};
  if (!application_.StartApplication()) return false;
  request_ = &request;
  PrepareWorkbook(request.outputPath);
  height_ = request.source.Height();
  return true;
}

ConversionOutcome WorkbookConversion::Save() {
  const ConversionRequest& request = *request_;
  worksheet_ = workbook_.GetSheetObject();
  SizeCells(request);
  workbookObject_ = workbook_.GetWorkbookObject();
  SetDisplayAlerts(workbookObject_, false);
  SheetSaveResult saved = workbook_.SaveSheetAs(request.outputPath, request.format);
  LetGo();

  ConversionOutcome outcome = std::move(outcome_);
  outcome.result = saved ? ConversionResult::kSaved : ConversionResult::kNotSaved;
  outcome.whyNotSaved = saved.why;
  outcome.reasonNotSaved = std::move(saved.description);
  return outcome;
}

void WorkbookConversion::Cancel() {
  if (request_ == nullptr) return;
  workbookObject_ = workbook_.GetWorkbookObject();
  SetDisplayAlerts(workbookObject_, false);
  LetGo();
}

// The application quits and the links let go of it; the steps are over.
void WorkbookConversion::LetGo() {
  QuitApplication(workbookObject_);
  workbook_.ReleaseWorkbook();
  application_.ReleaseApplication();
  request_ = nullptr;
}

void WorkbookConversion::Finish() {
  ClearObject(range_);
  ClearObject(worksheet_);
  ClearObject(workbookObject_);
}
