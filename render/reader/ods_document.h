#pragma once
// Reading an OpenDocument spreadsheet (.ods) for drawing: the package, the table it opens on
// (settings.xml), its common styles (styles.xml) and the table drawn (content.xml), within the
// same limits as a workbook, into the same grid of painted cells.

#include "render/reader/byte_source.h"
#include <string_view>

#include "render/reader/chosen_worksheet.h"
#include "render/reader/read_status.h"

// Whether `source` holds an OpenDocument package rather than an Office Open XML one: its first
// entry is "mimetype" with an OpenDocument media type (as the format asks), or, from writers
// that do not put it first, it has a content.xml and no [Content_Types].xml.
bool HoldsOpenDocument(ByteSource& source);

// Reads the table of the spreadsheet in `source` that `sheet` names or numbers, as
// ReadChosenWorksheet reads a workbook's sheet: with `sheet` empty the table the spreadsheet
// opens on (its ActiveTable) when it is shown, else the first shown. With
// `cellPixelsAsShown` the used range may reach further down (hidden rows take no pixels);
// otherwise each cell is a pixel and the range is refused as soon as it passes the picture's
// limit. Column widths are given as characters of a 7-pixel digit (chosen.maxDigitWidth).
ReadStatus ReadOpenDocumentSheet(ByteSource& source, const WorkbookLimits& limits, bool cellPixelsAsShown,
                                 std::string_view sheet, ChosenWorksheet& chosen);
