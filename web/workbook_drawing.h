#pragma once
// The web edition's way back: a workbook's bytes in, the picture of its sheet out (PNG, or
// BMP), drawn by the reader exactly as `tessarin-convert --to-picture` draws it.

#include <string>
#include <string_view>

#include "render/reader/workbook_to_picture.h"

struct WorkbookDrawingRequest {
  bool transparent = false;  // unpainted cells transparent (PNG only) instead of white
  bool cellPixelsAsShown = false;
  bool bmp = false;  // a 24-bit BMP instead of a PNG
  // The sheet to draw: a name or a position from 1; empty for the one shown on opening.
  std::string sheet;
  // What the workbook and the picture are called in the outcome's reason, which names them.
  std::string workbookName = "workbook.xlsx";
  std::string pictureName = "picture.png";
};

struct DrawnWorkbook {
  WorkbookToPictureOutcome outcome;
  std::string picture;  // the picture file's bytes, when written
};

DrawnWorkbook DrawWorkbook(std::string_view workbook, const WorkbookDrawingRequest& request);
