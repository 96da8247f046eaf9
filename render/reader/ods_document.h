#pragma once
// Reading an OpenDocument spreadsheet (.ods) for drawing: the package, its common styles
// (styles.xml) and its first table shown (content.xml), within the same limits as a workbook,
// into the same grid of painted cells.

#include "render/reader/byte_source.h"
#include "render/reader/first_worksheet.h"
#include "render/reader/read_status.h"

// Whether `source` holds an OpenDocument package rather than an Office Open XML one: its first
// entry is "mimetype" with an OpenDocument media type (as the format asks), or, from writers
// that do not put it first, it has a content.xml and no [Content_Types].xml.
bool HoldsOpenDocument(ByteSource& source);

// Reads the first table of the spreadsheet in `source` that is not hidden. With
// `cellPixelsAsShown` the used range may reach further down (hidden rows take no pixels);
// otherwise each cell is a pixel and the range is refused as soon as it passes the picture's
// limit. Column widths are given as characters of a 7-pixel digit (sheet.maxDigitWidth).
ReadStatus ReadOpenDocumentSheet(ByteSource& source, const WorkbookLimits& limits, bool cellPixelsAsShown,
                                 FirstWorksheet& sheet);
