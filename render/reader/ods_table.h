#pragma once
// content.xml of an OpenDocument spreadsheet read as a stream: its automatic styles, then its
// first table that is shown, into the grid of painted cells the picture is made from. Rows and
// columns come as runs (table:number-rows-repeated, table:number-columns-repeated): a run is
// checked against the limits as a whole before anything of it is kept, so a repeat count of a
// million costs no more than one.

#include <optional>
#include <string_view>

#include "render/reader/ods_styles.h"
#include "render/reader/read_status.h"
#include "render/reader/worksheet_cells.h"
#include "render/reader/zip_package.h"

// How the table is read: the limits of its used range, the digit its column widths are kept
// in (as characters of a digit `digitPixels` wide, so that the cells are measured in pixels
// as a workbook's are), and, when each cell is to be as large as it is shown, the largest
// side of the picture, so that a used range shown larger is refused before it is kept.
struct OdsTableReading {
  SheetLimits limits;
  int digitPixels = 7;
  std::optional<int> mostShownSide;
};

// Reads the part `part` (content.xml) of `package`; `styles` holds the common styles of
// styles.xml and gets the part's automatic styles.
ReadStatus ReadOdsTable(ZipPackage& package, std::string_view part, OdsStyles& styles, const OdsTableReading& reading,
                        WorksheetCells& cells);
