#pragma once
// The use-case "a workbook back to a picture": a worksheet of an .xlsx workbook, or a table of
// an OpenDocument spreadsheet (the one a spreadsheet application shows on opening, or the one
// asked for) drawn as a PNG or BMP picture, every cell's fill one pixel (or a block as large
// as the cell is shown). It prints nothing; the outcome says what happened and which sheet
// was drawn, for the caller to show.

#include <string>

#include <vector>

#include "render/reader/chosen_worksheet.h"
#include "render/reader/read_status.h"

struct WorkbookToPictureRequest {
  std::string workbookPath;
  std::string picturePath;  // BMP when it ends in ".bmp", PNG otherwise
  bool transparent = false;  // unpainted cells transparent (PNG only) instead of white
  bool cellPixelsAsShown = false;
  // The sheet to draw: a name or a position from 1; empty for the one shown on opening.
  std::string sheet{};
  WorkbookLimits limits{};
};

struct WorkbookToPictureOutcome {
  enum class Kind {
    kWritten,
    kInvalidRequest,     // the request itself cannot be met (transparency in a BMP, one file for both,
                         // a sheet the workbook does not have: `sheets` lists those it has)
    kNotRead,            // the workbook gave no picture; `fault` says why
    kPictureNotWritten,  // the picture file could not be written; nothing was left behind
  };
  Kind kind = Kind::kNotRead;
  ReadFault fault = ReadFault::kUnreadableFile;
  // One line for a person, starting with the file it is about; empty when written.
  std::string reason;
  // The picture written and the used range it shows.
  int width = 0;
  int height = 0;
  int columns = 0;
  int rows = 0;
  // The workbook's sheets in the order of their tabs (once they were read), the one drawn
  // (-1: none) and how it was chosen.
  std::vector<SheetEntry> sheets;
  int sheetIndex = -1;
  SheetPick sheetPick = SheetPick::kActiveTab;
};

WorkbookToPictureOutcome ConvertWorkbookToPicture(const WorkbookToPictureRequest& request);
