#include "render/reader/chosen_worksheet.h"

#include <algorithm>
#include <new>

#include "render/reader/cell_colours.h"
#include "render/reader/cell_geometry.h"
#include "render/reader/theme_colours.h"
#include "render/reader/workbook_styles.h"
#include "render/reader/zip_package.h"
#include "render/text/ascii_text.h"

namespace {

// The parts still to read must fit in what is left of the budget together: refused before
// any of them is inflated, not after the first few hundred megabytes.
ReadStatus CheckStatedSizes(const ZipPackage& package, const WorkbookParts& parts, const std::string& worksheet) {
  std::uint64_t total = 0;
  for (const std::string* part : {&parts.theme, &parts.styles, &worksheet}) {
    if (!part->empty()) total += package.StatedSize(*part);
  }
  if (total <= package.Budget()) return ReadStatus::Ok();
  return ReadStatus::Fail(ReadFault::kZipBomb, "its theme, styles and worksheet would inflate to " + SizeText(total) +
                                                   ", more than the " + SizeText(package.Limit()) +
                                                   " Tessarin reads of a workbook (a zip bomb?)");
}

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldAsciiCase(x) == FoldAsciiCase(y); });
}

// The position a text of digits names, from 1; 0 for any other text.
std::size_t Position(std::string_view text) {
  if (text.empty() || text.size() > 6 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return 0;
  }
  return static_cast<std::size_t>(std::stoul(std::string(text)));
}

bool Drawable(const SheetEntry& sheet) {
  return sheet.kind == SheetKind::kWorksheet && sheet.visibility == SheetVisibility::kVisible;
}

// The sheet an application shows on opening.
void ChooseShownSheet(const std::vector<SheetEntry>& sheets, std::optional<std::size_t> activeTab,
                      ChosenWorksheet& chosen) {
  if (activeTab && *activeTab < sheets.size() && Drawable(sheets[*activeTab])) {
    chosen.index = static_cast<int>(*activeTab);
    chosen.pick = SheetPick::kActiveTab;
    return;
  }
  auto found = std::find_if(sheets.begin(), sheets.end(), Drawable);
  chosen.pick = SheetPick::kFirstVisible;
  if (found == sheets.end()) {
    found = std::find_if(sheets.begin(), sheets.end(), [](const SheetEntry& sheet) { return sheet.kind == SheetKind::kWorksheet; });
    chosen.pick = SheetPick::kFirstHidden;
  }
  chosen.index = static_cast<int>(found - sheets.begin());
}

// The sheet asked for by name or position; refused when there is none or it is no worksheet.
ReadStatus ChooseAskedSheet(const std::vector<SheetEntry>& sheets, std::string_view asked, ChosenWorksheet& chosen) {
  auto found = std::find_if(sheets.begin(), sheets.end(), [asked](const SheetEntry& sheet) { return sheet.name == asked; });
  if (found == sheets.end()) {
    found = std::find_if(sheets.begin(), sheets.end(),
                         [asked](const SheetEntry& sheet) { return SameLetters(sheet.name, asked); });
  }
  if (found == sheets.end()) {
    const std::size_t position = Position(asked);
    if (position >= 1 && position <= sheets.size()) found = sheets.begin() + static_cast<std::ptrdiff_t>(position - 1);
  }
  if (found == sheets.end()) {
    const std::string what = Position(asked) != 0 ? std::string(asked) : SheetNameText(asked);
    return ReadStatus::Fail(ReadFault::kNoSuchSheet,
                            "has no sheet " + what + "; its sheets are " + SheetListText(sheets));
  }
  if (found->kind != SheetKind::kWorksheet) {
    return ReadStatus::Fail(ReadFault::kNoSuchSheet,
                            "has no cells to draw in its sheet " + std::to_string(found - sheets.begin() + 1) + " " +
                                SheetNameText(found->name) + ", " +
                                (found->kind == SheetKind::kChartSheet ? "a chart sheet" : "no worksheet") +
                                "; its sheets are " + SheetListText(sheets));
  }
  chosen.index = static_cast<int>(found - sheets.begin());
  chosen.pick = SheetPick::kAsked;
  return ReadStatus::Ok();
}

ReadStatus Read(ByteSource& source, const WorkbookLimits& limits, bool cellPixelsAsShown, std::string_view asked,
                ChosenWorksheet& chosen) {
  ReadStatus status = ReadStatus::Ok();
  const std::unique_ptr<ZipPackage> package = ZipPackage::Open(source, limits.mostInflatedBytes, status);
  if (!package) return status;
  WorkbookParts parts;
  status = FindWorkbookParts(*package, parts);
  chosen.sheets = parts.sheets;
  if (!status.ok()) return status;
  status = ChooseSheet(parts.sheets, parts.activeTab, asked, chosen);
  if (!status.ok()) return status;
  const SheetEntry& sheet = parts.sheets[static_cast<std::size_t>(chosen.index)];
  if (!package->HasPart(sheet.part)) {
    return ReadStatus::Fail(ReadFault::kNoWorksheet, "is a workbook whose worksheet " + SheetNameText(sheet.name) +
                                                         " is missing: the zip holds no part \"" + sheet.part + "\"");
  }
  status = CheckStatedSizes(*package, parts, sheet.part);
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
  chosen.maxDigitWidth = MaxDigitWidth(styles.fontName, styles.fontSize);

  SheetLimits sheetLimits;
  sheetLimits.mostCells = limits.mostCells;
  if (!cellPixelsAsShown) {
    sheetLimits.mostRows = std::min(sheetLimits.mostRows, limits.mostPictureSide);
    sheetLimits.mostColumns = std::min(sheetLimits.mostColumns, limits.mostPictureSide);
  }
  return ReadWorksheetCells(*package, sheet.part, sheet.name, CellFormatPaints(styles, colours), sheetLimits,
                            chosen.cells);
}

}  // namespace

ReadStatus ChooseSheet(const std::vector<SheetEntry>& sheets, std::optional<std::size_t> activeTab,
                       std::string_view asked, ChosenWorksheet& chosen) {
  if (!asked.empty()) return ChooseAskedSheet(sheets, asked, chosen);
  ChooseShownSheet(sheets, activeTab, chosen);
  return ReadStatus::Ok();
}

ReadStatus ReadChosenWorksheet(ByteSource& source, const WorkbookLimits& limits, bool cellPixelsAsShown,
                               std::string_view sheet, ChosenWorksheet& chosen) {
  try {
    return Read(source, limits, cellPixelsAsShown, sheet, chosen);
  } catch (const std::bad_alloc&) {
    return ReadStatus::Fail(ReadFault::kOutOfMemory, "there is not enough memory to read it");
  }
}
