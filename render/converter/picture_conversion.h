#pragma once
// One picture file into one workbook, as the command-line converter does it: the picture
// prepared as the options ask (render/converter/picture_preparation.h), shown as an
// untouched canvas would show it, and converted by the window's own conversion
// (WorkbookConversion): the same requests, engine and writer fill every cell; the options
// change only the picture converted and the sizes the cells are given.

#include <functional>
#include <memory>
#include <string>

#include "render/converter/picture_preparation.h"
#include "render/spreadsheet_link.h"
#include "render/workbook_conversion.h"

// The sizes the cells are given: the row height in points, as the text the conversion
// passes on, and the column width in characters.
struct CellSizing {
  std::string rowHeight;
  double columnWidth = 0;
};

// Item `index` (0 to 4) of the window's cell-size list: sizes 1 to 5.
CellSizing CellSizingOfListItem(int index);
// Square cells of `pixels` × `pixels` screen pixels (see SquareCellOf).
CellSizing SquareCellSizing(int pixels);

struct ConverterOptions {
  PreparationOptions preparation;
  CellSizing cells = CellSizingOfListItem(0);
  SaveFormat format = SaveFormat::kDefault;  // the workbook's file format
};

// The file name extension of a workbook in `format`: ".xlsx" for the default, ".ods".
const char* WorkbookExtension(SaveFormat format);

enum class PictureConversionResult {
  kWritten,
  kTooLarge,       // larger than 800 × 600 and not to be fitted
  kOverBudget,     // larger than fitting takes
  kNoPicture,      // the file gives no picture: check.problem says why
  kOutOfMemory,    // the memory to prepare the picture could not be had
  kNotWritten,     // the workbook could not be written; whatever was at its path is unchanged
  kNoSpreadsheet,  // no spreadsheet application could be started
};

struct PictureConversionOutcome {
  PictureConversionResult result = PictureConversionResult::kNoPicture;
  PictureCheck check;         // the picture file as measured
  PreparationReport report;   // what was done to the picture, when it was prepared
  int rows = 0;               // cells written, when written
  int columns = 0;
  std::string reasonNotWritten;  // the spreadsheet application's words
};

// Converts the picture at `picture` into the workbook `workbook` through the two links,
// which must belong to the calling thread. `rowFilled` is told each row as it is filled,
// with the number of rows.
PictureConversionOutcome ConvertPictureFile(const std::string& picture, const std::string& workbook,
                                            const ConverterOptions& options, ApplicationLink& application,
                                            WorkbookLink& workbookLink,
                                            const std::function<void(int row, int rows)>& rowFilled = {});

// The same conversion in steps, for a caller that has other work between rows (a page's
// worker answers its messages, among them "cancel"): Prepare; FillRows until it returns
// false; Save. Cancel, or the end of the object, before Save writes nothing.
class SteppedPictureConversion {
 public:
  SteppedPictureConversion(ApplicationLink& application, WorkbookLink& workbookLink);
  ~SteppedPictureConversion();
  SteppedPictureConversion(const SteppedPictureConversion&) = delete;
  SteppedPictureConversion& operator=(const SteppedPictureConversion&) = delete;

  // Prepares the picture at `picture` and starts the spreadsheet application. True when
  // rows are to be filled; otherwise Outcome() says why not, and the steps are over.
  bool Prepare(const std::string& picture, const std::string& workbook, const ConverterOptions& options,
               std::function<void(int row, int rows)> rowFilled = {});
  // The picture as prepared, which the cells will show: what a preview shows.
  const Picture& Prepared() const { return picture_; }
  // Fills up to `most` more rows; true while rows remain.
  bool FillRows(int most);
  // Sizes the cells and saves the workbook; the outcome says whether it was written.
  const PictureConversionOutcome& Save();
  void Cancel();

  const PictureConversionOutcome& Outcome() const { return outcome_; }
  int Rows() const { return picture_.height; }

 private:
  class Canvas;

  WorkbookConversion conversion_;
  PictureConversionOutcome outcome_;
  Picture picture_;
  std::unique_ptr<Canvas> canvas_;
  std::unique_ptr<ConversionRequest> request_;
  std::function<void(int row, int rows)> rowFilled_;
  bool started_ = false;
};
