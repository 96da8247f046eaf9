#pragma once
// The conversion of a picture into a workbook, without any window: one cell per pixel,
// filled through SpreadsheetLink, the cells sized, the workbook saved and the spreadsheet
// application told to quit. It returns what happened; the window shows it in a message box,
// the command line as its exit code and one line.

#include <functional>
#include <string>
#include <string_view>

#include "canvas/pictures/colour_value.h"
#include "render/automation/status.h"
#include "render/spreadsheet_link.h"

// What is converted: its size, asked as the run goes (the height once, the width again at
// the start of every row), and the colour shown at each pixel (kNoColour where nothing is
// shown, which goes out as -1 like any other value).
class ConversionSource {
 public:
  virtual ~ConversionSource() = default;
  virtual int Height() = 0;
  virtual int Width() = 0;
  virtual ColourValue Pixel(int x, int y) = 0;
};

struct ConversionRequest {
  ConversionSource& source;
  std::string outputPath;  // the workbook's name, exactly as given; also the caption
  std::string rowHeight;   // points, passed as text as the cell-size list gives it
  double columnWidth = 0;  // characters
  // Called after each row with the row's number and width, once its cells are filled.
  std::function<void(int row, int width)> rowFilled;
  SaveFormat format = SaveFormat::kDefault;
};

enum class ConversionResult {
  kSaved,
  kNotSaved,       // the workbook could not be written; whatever was at the path is unchanged
  kNoSpreadsheet,  // no spreadsheet application could be started; nothing was done
};

struct ConversionOutcome {
  ConversionResult result = ConversionResult::kNoSpreadsheet;
  int rows = 0;     // rows filled
  int columns = 0;  // cells in the last row filled
  // Why the workbook was not written, as the spreadsheet application said it.
  Status whyNotSaved = Status::S_OK;
  std::string reasonNotSaved;
};

// One conversion through the two links of the window (or of the command line). It keeps its
// own references to the last cell's range, the worksheet and the workbook from Run until
// Finish (or its end), so that a caller can tell the user first and let go of the
// spreadsheet afterwards.
class WorkbookConversion {
 public:
  WorkbookConversion(ApplicationLink& application, WorkbookLink& workbook)
      : application_(application), workbook_(workbook) {}
  ~WorkbookConversion() { Finish(); }
  WorkbookConversion(const WorkbookConversion&) = delete;
  WorkbookConversion& operator=(const WorkbookConversion&) = delete;

  // Starts the spreadsheet application, fills one cell per pixel, sizes the cells, saves the
  // workbook, makes the application quit and lets the links go of it.
  ConversionOutcome Run(const ConversionRequest& request);
  // Releases the run's own references: the last cell's range, the worksheet, the workbook.
  void Finish();

  // The same run in steps, for a caller that has other work between rows (a page's worker
  // answers its messages, among them "cancel"): Start; FillRows until it returns false; Save.
  // Cancel instead of Save quits the application and writes nothing. `request` must outlive
  // the steps.
  // Starts the spreadsheet application and prepares the workbook; false when there is none.
  bool Start(const ConversionRequest& request);
  // Fills up to `most` more rows; true while rows remain.
  bool FillRows(int most);
  // Sizes the cells, saves the workbook and quits, as Run ends.
  ConversionOutcome Save();
  void Cancel();
  int RowsFilled() const { return outcome_.rows; }

 private:
  void PrepareWorkbook(const std::string& outputPath);
  void FillCell(ConversionSource& source, std::string_view address, int x, int y);
  void SizeCells(const ConversionRequest& request);
  void LetGo();

  ApplicationLink& application_;
  WorkbookLink& workbook_;
  ComObject range_;
  ComObject worksheet_;
  ComObject workbookObject_;
  const ConversionRequest* request_ = nullptr;  // between Start and Save or Cancel
  ConversionOutcome outcome_;
  int height_ = 0;  // rows to fill, asked once at the start
};
