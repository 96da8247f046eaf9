#pragma once
// The relationships of an Office Open XML package: which part is the workbook, which its
// worksheets, styles and theme. Each part's relationships sit in a part of their own
// ("xl/_rels/workbook.xml.rels"), their targets relative to the part's folder.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/reader/read_status.h"
#include "render/reader/zip_package.h"

struct Relationship {
  std::string id;
  std::string type;    // a URI ending in the kind: ".../officeDocument", ".../worksheet"
  std::string target;  // the part it names, resolved from the package root
};

// "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels"; the package itself ("") -> "_rels/.rels".
std::string RelationshipsPartName(std::string_view sourcePart);

// The part a relationship of `sourcePart` names by `target`: relative to the source's folder,
// or from the root when it starts with "/"; "." and ".." steps resolved.
std::string ResolveTarget(std::string_view sourcePart, std::string_view target);

// Whether `type` is of `kind` ("worksheet"): the transitional and the strict variant of the
// format name the same kinds under different namespaces.
bool IsOfKind(std::string_view type, std::string_view kind);

// Hands every relationship of `sourcePart` to a package part (not an outside link) to `visit`.
// A part without relationships has none to hand.
ReadStatus ReadRelationships(ZipPackage& package, std::string_view sourcePart,
                             const std::function<void(const Relationship&)>& visit);

enum class SheetKind { kWorksheet, kChartSheet, kOtherSheet };
enum class SheetVisibility { kVisible, kHidden, kVeryHidden };

// A sheet as the workbook lists it, in the order of its tabs.
struct SheetEntry {
  std::string name;
  SheetKind kind = SheetKind::kOtherSheet;
  SheetVisibility visibility = SheetVisibility::kVisible;
  std::string part;  // a worksheet's part; empty for other sheets
};

// The parts that draw a workbook's worksheets.
struct WorkbookParts {
  std::string workbook;
  std::vector<SheetEntry> sheets;
  std::optional<std::size_t> activeTab;  // the tab shown on opening, from 0, as the workbook gives it
  std::string styles;  // empty when the workbook has none
  std::string theme;   // empty when the workbook has none
};

// A sheet's name as a message shows it: quoted, control characters as "?", cut when long.
std::string SheetNameText(std::string_view name);
// The sheets for a message: 1 "Colours", 2 "Notes" (hidden), 3 "Chart1" (a chart sheet).
std::string SheetListText(const std::vector<SheetEntry>& sheets);

// Finds the workbook, its sheets (worksheets and the chart and other sheets that are no
// worksheets), the tab it opens on, its styles and its theme. Refuses a package without a
// workbook, or a workbook without a sheet.
ReadStatus FindWorkbookParts(ZipPackage& package, WorkbookParts& parts);
