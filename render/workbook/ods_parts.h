#pragma once
// The parts of a one-table OpenDocument spreadsheet (ISO/IEC 26300, .ods), each as its text.
// A sheet is drawn with automatic styles only: one table-cell style per fill colour, one
// column style and one row style, all sizes in points, so that the sheet shows the same
// number of screen pixels in every application, whatever its default font.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "render/workbook/fill_palette.h"
#include "render/workbook/sheet_content.h"
#include "render/workbook/xml_buffer.h"

// The package's media type, the whole of its "mimetype" part.
inline constexpr std::string_view kOdsMediaType = "application/vnd.oasis.opendocument.spreadsheet";

// META-INF/manifest.xml: the package and its content part.
XmlBuffer OdsManifestPart();

// The start of content.xml: the automatic styles (the column's, the row's and one cell style
// "ceK" per palette colour K, from 1) and the table up to its first row, with its one column
// style on every column of a sheet.
XmlBuffer OdsContentStart(const SheetContent& sheet, const FillPalette& palette);
// The table's rows, each as runs of one fill (table:number-columns-repeated), rows alike
// one after another as one row repeated (table:number-rows-repeated), and the empty rows
// below the sheet's own, to the sheet's last, as one, so that every row has the height.
void AppendOdsRows(XmlBuffer& xml, const SheetContent& sheet, const FillPalette& palette);
// What closes content.xml after the rows.
std::string_view OdsContentEnd();

// content.xml whole: OdsContentStart, AppendOdsRows and OdsContentEnd.
XmlBuffer OdsContentPart(const SheetContent& sheet, const FillPalette& palette);

// The sizes the sheet is written with, in points: its rows' height (15 when it has none) and
// its columns' width, the pixels a column of its width in characters is shown as (64 for
// the default width) at 0.75 points a pixel. Nothing for rows or columns that are hidden.
double OdsRowHeightPoints(const SheetContent& sheet);
double OdsColumnWidthPoints(const SheetContent& sheet);
