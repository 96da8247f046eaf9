/*
 * Finds a workbook's parts in three reads, in an order each step depends on. First the package's
 * own relationships name the workbook part. Then the workbook's relationships map ids to worksheet
 * and chart sheet parts, and name the styles and theme. Last, the workbook part lists its sheets
 * in tab order, and each sheet is matched to that id map. The sheet lists kept are capped at
 * kMostSheets. The text helpers turn the resulting sheet list into message text.
 */
#include "render/reader/package_relationships.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "render/reader/xml_part_reader.h"

namespace {

// More sheets than any workbook has are read past, not kept.
constexpr std::size_t kMostSheets = 65536;
// Used only when the package's relationships name no officeDocument part.
constexpr std::string_view kDefaultWorkbook = "xl/workbook.xml";
// A message names this many sheets at most, then counts the rest.
constexpr std::size_t kMostSheetsListed = 30;
// Counted in bytes, then backed off in SheetNameText to the start of a UTF-8 character.
constexpr std::size_t kLongestNameShown = 80;


// Reads one relationships part. It resolves each target against the source part before handing it
// on.
class RelationshipsHandler final : public XmlPartHandler {
 public:
  RelationshipsHandler(std::string_view source, const std::function<void(const Relationship&)>& visit)
      : source_(source), visit_(visit) {}

  void StartElement(std::string_view name, const XmlAttributes& attributes) override {
    if (name != "Relationship" || Depth() != 2) return;
    const char* id = attributes.Find("Id");
    const char* type = attributes.Find("Type");
    const char* target = attributes.Find("Target");
    const char* mode = attributes.Find("TargetMode");
    // A relationship without Id, Type or Target, or one marked External, is skipped without error.
    if (!id || !type || !target || (mode && std::string_view(mode) == "External")) return;
    visit_(Relationship{id, type, ResolveTarget(source_, target)});
  }

 private:
  std::string source_;
  // Holds a reference to the caller's function, so the handler must not outlive the call to
  // ReadRelationships that made it.
  const std::function<void(const Relationship&)>& visit_;
};

// What a relationship of the workbook says of a sheet that names it.
struct SheetTarget {
  SheetKind kind;
  std::string part;
};

// The workbook's sheets in the order of their tabs, and the tab its first window opens on.
class SheetListHandler final : public XmlPartHandler {
 public:
  SheetListHandler(const std::unordered_map<std::string, SheetTarget>& targets, WorkbookParts& parts)
      : targets_(targets), parts_(parts) {}

  void StartElement(std::string_view name, const XmlAttributes& attributes) override {
    // Only the first workbookView counts. A missing or unparsable activeTab gives 0, and a huge
    // one is capped: activeTab="9999999999" gives 65536.
    if (name == "workbookView" && !viewRead_) {
      viewRead_ = true;
      const auto tab = ParseUnsigned(attributes.Find("activeTab"));
      parts_.activeTab = static_cast<std::size_t>(std::min<std::uint64_t>(tab.value_or(0), kMostSheets));
    }
    if (name == "sheets") inSheets_ = true;
    // A sheet element outside sheets, or one past the 65536th, is read past.
    if (name != "sheet" || !inSheets_ || parts_.sheets.size() >= kMostSheets) return;
    SheetEntry sheet;
    const char* sheetName = attributes.Find("name");
    sheet.name = std::string(sheetName ? sheetName : "").substr(0, kLongestSheetName);
    const std::string_view state = attributes.Find("state") ? attributes.Find("state") : "";
    sheet.visibility = state == "hidden"       ? SheetVisibility::kHidden
                       : state == "veryHidden" ? SheetVisibility::kVeryHidden
                                               : SheetVisibility::kVisible;
    // An id with no worksheet or chartsheet relationship leaves the entry as kOtherSheet with an
    // empty part, so it is listed but never drawn.
    if (const char* id = attributes.Find("id")) {
      if (const auto target = targets_.find(id); target != targets_.end()) {
        sheet.kind = target->second.kind;
        sheet.part = target->second.part;
      }
    }
    parts_.sheets.push_back(std::move(sheet));
  }
  void EndElement(std::string_view name) override {
    if (name == "sheets") inSheets_ = false;
  }

 private:
  // Excel names a sheet in at most 31 characters.
  static constexpr std::size_t kLongestSheetName = 255;

  const std::unordered_map<std::string, SheetTarget>& targets_;
  WorkbookParts& parts_;
  bool inSheets_ = false;
  bool viewRead_ = false;
};

ReadStatus NoWorksheet(const std::string& why) { return ReadStatus::Fail(ReadFault::kNoWorksheet, why); }

}  // namespace

// A part with no folder gets the root folder: "a.xml" becomes "_rels/a.xml.rels".
std::string RelationshipsPartName(std::string_view sourcePart) {
  const std::size_t slash = sourcePart.rfind('/');
  const std::string_view folder = slash == std::string_view::npos ? std::string_view() : sourcePart.substr(0, slash + 1);
  const std::string_view file = slash == std::string_view::npos ? sourcePart : sourcePart.substr(slash + 1);
  return std::string(folder) + "_rels/" + std::string(file) + ".rels";
}

// Keeps a stack of path steps, with the source's folder first unless the target starts with "/".
// For "xl/workbook.xml" and "../docProps/x.xml", the stack goes [xl], then [], then [docProps,
// x.xml], giving "docProps/x.xml". A ".." at the root is dropped, and the result never starts with
// "/".
std::string ResolveTarget(std::string_view sourcePart, std::string_view target) {
  std::vector<std::string_view> steps;
  auto walk = [&steps](std::string_view path) {
    while (!path.empty()) {
      const std::size_t slash = path.find('/');
      const std::string_view step = path.substr(0, slash);
      if (step == "..") {
        if (!steps.empty()) steps.pop_back();
      } else if (!step.empty() && step != ".") {
        steps.push_back(step);
      }
      if (slash == std::string_view::npos) break;
      path.remove_prefix(slash + 1);
    }
  };
  if (target.empty() || target.front() != '/') {
    const std::size_t slash = sourcePart.rfind('/');
    if (slash != std::string_view::npos) walk(sourcePart.substr(0, slash));
  }
  walk(target);
  std::string resolved;
  for (const std::string_view step : steps) {
    if (!resolved.empty()) resolved += '/';
    resolved += step;
  }
  return resolved;
}

bool IsOfKind(std::string_view type, std::string_view kind) {
  // For kind "sheet", the type ".../chartsheet" fails because 't' precedes the kind, not '/'. A
  // type equal to the kind itself also fails, since it must be strictly longer.
  return type.size() > kind.size() && type.ends_with(kind) && type[type.size() - kind.size() - 1] == '/';
}

ReadStatus ReadRelationships(ZipPackage& package, std::string_view sourcePart,
                             const std::function<void(const Relationship&)>& visit) {
  const std::string name = RelationshipsPartName(sourcePart);
  // A missing relationships part is no error: visit is never called.
  if (!package.HasPart(name)) return ReadStatus::Ok();
  RelationshipsHandler handler(sourcePart, visit);
  return ReadXmlPart(package, name, handler);
}

ReadStatus FindWorkbookParts(ZipPackage& package, WorkbookParts& parts) {
  ReadStatus status = ReadRelationships(package, "", [&parts](const Relationship& relationship) {
    // The first officeDocument relationship wins, and any later one is ignored.
    if (parts.workbook.empty() && IsOfKind(relationship.type, "officeDocument")) parts.workbook = relationship.target;
  });
  if (!status.ok()) return status;
  // A package without its relationships still has its workbook where every writer puts it.
  if (parts.workbook.empty() && package.HasPart(kDefaultWorkbook)) parts.workbook = kDefaultWorkbook;
  // A workbook that the relationships name but the zip lacks is refused just like one never named.
  if (parts.workbook.empty() || !package.HasPart(parts.workbook)) {
    return NoWorksheet("is a zip but not an .xlsx workbook: it holds no workbook part");
  }

  std::unordered_map<std::string, SheetTarget> targets;
  status = ReadRelationships(package, parts.workbook, [&](const Relationship& relationship) {
    const std::string_view type = relationship.type;
    if (IsOfKind(type, "worksheet")) {
      // try_emplace keeps the first relationship for a repeated id. Chart sheets get an empty
      // part, since they are never drawn.
      if (targets.size() < kMostSheets) targets.try_emplace(relationship.id, SheetTarget{SheetKind::kWorksheet, relationship.target});
    } else if (IsOfKind(type, "chartsheet")) {
      if (targets.size() < kMostSheets) targets.try_emplace(relationship.id, SheetTarget{SheetKind::kChartSheet, ""});
    } else if (IsOfKind(type, "styles") && parts.styles.empty()) {
      parts.styles = relationship.target;
    } else if (IsOfKind(type, "theme") && parts.theme.empty()) {
      parts.theme = relationship.target;
    }
  });
  if (!status.ok()) return status;

  SheetListHandler sheetList(targets, parts);
  status = ReadXmlPart(package, parts.workbook, sheetList);
  if (!status.ok()) return status;
  if (parts.sheets.empty()) return NoWorksheet("is a workbook without any sheet");
  // A workbook of only chart or other sheets is refused here rather than later when a sheet is
  // chosen.
  if (std::none_of(parts.sheets.begin(), parts.sheets.end(),
                   [](const SheetEntry& sheet) { return sheet.kind == SheetKind::kWorksheet; })) {
    return NoWorksheet("is a workbook without a worksheet (only chart or other sheets)");
  }
  // A styles or theme part named but absent is cleared, so callers need only test for empty.
  if (!parts.styles.empty() && !package.HasPart(parts.styles)) parts.styles.clear();
  if (!parts.theme.empty() && !package.HasPart(parts.theme)) parts.theme.clear();
  return ReadStatus::Ok();
}

std::string SheetNameText(std::string_view name) {
  std::size_t shown = std::min(name.size(), kLongestNameShown);
  while (shown > 0 && shown < name.size() && (static_cast<unsigned char>(name[shown]) & 0xC0) == 0x80) --shown;
  std::string text = "\"";
  // Bytes below 0x20 and DEL become '?'. Bytes from 0x80 up are kept as they are, so UTF-8 names
  // survive.
  for (const char c : name.substr(0, shown)) text += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
  if (shown < name.size()) text += "...";
  return text + "\"";
}

std::string SheetListText(const std::vector<SheetEntry>& sheets) {
  std::string text;
  for (std::size_t index = 0; index < sheets.size() && index < kMostSheetsListed; ++index) {
    const SheetEntry& sheet = sheets[index];
    if (index > 0) text += ", ";
    text += std::to_string(index + 1) + " " + SheetNameText(sheet.name);
    if (sheet.kind == SheetKind::kChartSheet) text += " (a chart sheet)";
    if (sheet.kind == SheetKind::kOtherSheet) text += " (no worksheet)";
    if (sheet.visibility == SheetVisibility::kHidden) text += " (hidden)";
    if (sheet.visibility == SheetVisibility::kVeryHidden) text += " (very hidden)";
  }
  // With 35 sheets, 30 are listed, followed by ", and 5 more".
  if (sheets.size() > kMostSheetsListed) text += ", and " + std::to_string(sheets.size() - kMostSheetsListed) + " more";
  return text;
}
