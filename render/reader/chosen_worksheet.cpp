#include "render/reader/first_worksheet.h"

#include <new>

#include "render/reader/cell_colours.h"
#include "render/reader/cell_geometry.h"
#include "render/reader/package_relationships.h"
#include "render/reader/theme_colours.h"
#include "render/reader/workbook_styles.h"
#include "render/reader/zip_package.h"

namespace {

// The parts still to read must fit in what is left of the budget together: refused before
// any of them is inflated, not after the first few hundred megabytes.
ReadStatus CheckStatedSizes(const ZipPackage& package, const WorksheetParts& parts) {
  std::uint64_t total = 0;
  for (const std::string* part : {&parts.theme, &parts.styles, &parts.worksheet}) {
    if (!part->empty()) total += package.StatedSize(*part);
  }
  if (total <= package.Budget()) return ReadStatus::Ok();
  return ReadStatus::Fail(ReadFault::kZipBomb, "its theme, styles and worksheet would inflate to " + SizeText(total) +
                                                   ", more than the " + SizeText(package.Limit()) +
                                                   " Tessarin reads of a workbook (a zip bomb?)");
}

ReadStatus Read(ByteSource& source, const WorkbookLimits& limits, bool cellPixelsAsShown, FirstWorksheet& sheet) {
  ReadStatus status = ReadStatus::Ok();
  const std::unique_ptr<ZipPackage> package = ZipPackage::Open(source, limits.mostInflatedBytes, status);
  if (!package) return status;
  WorksheetParts parts;
  status = FindFirstWorksheet(*package, parts);
  if (!status.ok()) return status;
  status = CheckStatedSizes(*package, parts);
  if (!status.ok()) return status;

  ColourTables colours;
  colours.theme = kDefaultThemeColours;
  if (!parts.theme.empty()) {
    status = ReadThemeColours(*package, parts.theme, colours.theme);
    if (!status.ok()) return status;
  }
  WorkbookStyles styles;
  if (!parts.styles.empty()) {
    status = ReadWorkbookStyles(*package, parts.styles, styles);
    if (!status.ok()) return status;
  }
  colours.indexed = styles.indexedColours;
  sheet.maxDigitWidth = MaxDigitWidth(styles.fontName, styles.fontSize);

  SheetLimits sheetLimits;
  sheetLimits.mostCells = limits.mostCells;
  if (!cellPixelsAsShown) {
    sheetLimits.mostRows = std::min(sheetLimits.mostRows, limits.mostPictureSide);
    sheetLimits.mostColumns = std::min(sheetLimits.mostColumns, limits.mostPictureSide);
  }
  return ReadWorksheetCells(*package, parts.worksheet, CellFormatPaints(styles, colours), sheetLimits, sheet.cells);
}

}  // namespace

ReadStatus ReadFirstWorksheet(ByteSource& source, const WorkbookLimits& limits, bool cellPixelsAsShown,
                              FirstWorksheet& sheet) {
  try {
    return Read(source, limits, cellPixelsAsShown, sheet);
  } catch (const std::bad_alloc&) {
    return ReadStatus::Fail(ReadFault::kOutOfMemory, "there is not enough memory to read it");
  }
}
