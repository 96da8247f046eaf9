#pragma once
// content.xml of an OpenDocument spreadsheet read as a stream: its automatic styles, then the
// table to draw, into the grid of painted cells the picture is made from. Rows and
// columns come as runs (table:number-rows-repeated, table:number-columns-repeated): a run is
// checked against the limits as a whole before anything of it is kept, so a repeat count of a
// million costs no more than one.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "render/reader/ods_styles.h"
#include "render/reader/read_status.h"
#include "render/reader/chosen_worksheet.h"
#include "render/reader/worksheet_cells.h"
#include "render/reader/zip_package.h"

// How the table is read: the limits of its used range, the digit its column widths are kept
// in (as characters of a digit `digitPixels` wide, so that the cells are measured in pixels
// as a workbook's are), and, when each cell is to be as large as it is shown, the largest
// side of the picture, so that a used range shown larger is refused before it is kept. The
// table drawn is the one `asked` names or numbers, or with nothing asked the one shown on
// opening: `activeTable` (settings.xml's ActiveTable) when it is shown, else the first shown.
struct OdsTableReading {
  SheetLimits limits;
  int digitPixels = 7;
  std::optional<int> mostShownSide;
  std::string asked;
  std::optional<std::string> activeTable;
  // For a second reading: only this table, the styles known already.
  std::optional<std::size_t> onlyTable;
  bool stylesRead = false;
};

// Reads the part `part` (content.xml) of `package` into `chosen`: its tables, the one chosen
// (by ChooseSheet, as a workbook's sheet is) and its cells. `styles` holds the common styles
// of styles.xml and gets the part's automatic styles. The table chosen is mostly the one read
// as the part streams past; when it is not, the part is read a second time.
ReadStatus ReadOdsTable(ZipPackage& package, std::string_view part, OdsStyles& styles, const OdsTableReading& reading,
                        ChosenWorksheet& chosen);
