/*
 * Parses OpenDocument lengths and background colours, and collects a spreadsheet's cell, column,
 * row and table styles as OdsStyleReading is fed elements one by one. OdsStyleReading keeps the
 * depth of the open styles section and of the open style element, so only direct children of a
 * style count as its property elements. Each named style is counted against OdsStyles' limits
 * before it is stored. OdsStyles then answers lookups; a cell's paint is resolved lazily through
 * its parent chain and cached on every style it passes.
 */
#include "render/reader/ods_styles.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "compat/standard_library.h"

namespace {

struct Unit {
  std::string_view name;
  double points;
};
// Points per unit, so "2.258cm" gives 2.258 × 72 / 2.54 ≈ 64.0 points and "8px" gives 6 points.
constexpr Unit kUnits[] = {{"pt", 1}, {"in", 72}, {"cm", 72 / 2.54}, {"mm", 72 / 25.4}, {"pc", 12}, {"px", 0.75}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<double> ParseOdsLength(const char* text) {
  if (text == nullptr) return std::nullopt;
  const char* end = text + std::strlen(text);
  double value = 0;
  // FromChars stops at the first character that is not part of the number, and all that follows
  // must be exactly one unit name: "12pt" passes, while "12 pt", a bare "12" and "-1pt" give
  // nullopt.
  const auto [unitStart, error] = compat::FromChars(text, end, value);
  if (error != std::errc() || unitStart == text || !std::isfinite(value) || value < 0) return std::nullopt;
  const std::string_view unit(unitStart, static_cast<std::size_t>(end - unitStart));
  for (const Unit& known : kUnits) {
    if (unit == known.name) return value * known.points;
  }
  return std::nullopt;
}

std::optional<CellPaint> ParseOdsBackground(const char* text) {
  if (text == nullptr) return std::nullopt;
  if (std::strcmp(text, "transparent") == 0) return kUnpainted;
  // Only the long form is taken: '#' and exactly six hex digits, so "#fff" is refused.
  if (text[0] != '#' || std::strlen(text) != 7) return std::nullopt;
  Rgb colour = 0;
  for (int i = 1; i <= 6; ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0) return std::nullopt;
    // Each digit shifts the colour four bits, so "#ff8000" builds 0xff8000.
    colour = colour << 4 | static_cast<Rgb>(digit);
  }
  return Painted(colour);
}

// ---------------------------------------------------------------- resolving cell styles

std::optional<CellPaint> OdsStyles::CellPaintOf(std::string_view name) {
  // Only a found paint is a cache hit; a name with no style is looked up again each time it is
  // asked.
  if (lastPaint_ && name == lastName_) return lastPaint_;
  std::optional<CellPaint> paint;
  // An automatic style shadows a common style of the same name.
  if (const auto automatic = automaticCells_.find(name); automatic != automaticCells_.end()) {
    paint = Resolve(automatic->second, true);
  } else if (const auto common = commonCells_.find(name); common != commonCells_.end()) {
    paint = Resolve(common->second, false);
  }
  lastName_.assign(name);
  lastPaint_ = paint;
  return paint;
}

CellPaint OdsStyles::DefaultCellPaint() {
  if (!defaultCellPaint_) {
    const auto common = commonCells_.find(std::string_view("Default"));
    // Cached on first call, so styles read after that call do not change the answer.
    defaultCellPaint_ = common != commonCells_.end() ? Resolve(common->second, false) : defaultBackground_.value_or(kUnpainted);
  }
  return *defaultCellPaint_;
}

// Walks from `style` up its parents to the first that sets a background, and remembers the
// answer for every style on the way. An automatic style without a parent (or with a parent
// that is not there) belongs to the default cell style, a common one to the document's
// defaults; a loop of parents ends where it closes.
CellPaint OdsStyles::Resolve(CellStyle& first, bool automatic) {
  std::vector<CellStyle*> path;
  CellStyle* style = &first;
  CellPaint paint = kUnpainted;
  for (;;) {
    // A style resolved by an earlier walk ends this one with its answer.
    if (style->resolved) {
      paint = *style->resolved;
      break;
    }
    // Meeting a style already on this walk means the parents loop.
    if (style->resolving) {
      paint = defaultBackground_.value_or(kUnpainted);
      break;
    }
    style->resolving = true;
    path.push_back(style);
    if (style->background) {
      paint = *style->background;
      break;
    }
    const auto parent = style->parent.empty() ? commonCells_.end() : commonCells_.find(style->parent);
    if (parent == commonCells_.end()) {
      // Only the style asked for, when automatic, falls back to the default cell style; once the
      // walk reaches a common parent, it falls back to the document's default background.
      paint = automatic && style == &first ? DefaultCellPaint() : defaultBackground_.value_or(kUnpainted);
      break;
    }
    style = &parent->second;
  }
  // Every style on the path gets the same paint, so later walks through any of them stop there.
  for (CellStyle* on : path) {
    on->resolving = false;
    on->resolved = paint;
  }
  return paint;
}

std::optional<double> OdsStyles::ColumnWidthOf(std::string_view name) const {
  const auto found = columnWidths_.find(name);
  return found != columnWidths_.end() ? std::optional<double>(found->second) : std::nullopt;
}

std::optional<double> OdsStyles::RowHeightOf(std::string_view name) const {
  const auto found = rowHeights_.find(name);
  return found != rowHeights_.end() ? std::optional<double>(found->second) : std::nullopt;
}

bool OdsStyles::HidesTable(std::string_view name) const {
  const auto found = hiddenTables_.find(name);
  // A table style never read hides nothing.
  return found != hiddenTables_.end() && found->second;
}

// ---------------------------------------------------------------- reading style elements

bool OdsStyleReading::StartElement(std::string_view name, const XmlAttributes& attributes, int depth,
                                   std::string& why) {
  // Until the section opens, only a depth-2 element with the section's name matters.
  if (sectionDepth_ == 0) {
    const std::string_view section = section_ == Section::kCommon ? "styles" : "automatic-styles";
    if (depth == 2 && name == section) sectionDepth_ = depth;
    return true;
  }
  // Direct children of the section are the styles; any other kind of element there is passed.
  if (depth == sectionDepth_ + 1) {
    if (name == "style" || name == "default-style") return StartStyle(name, attributes, why);
    return true;
  }
  // Only direct children of the open style are read as its properties.
  if (styleDepth_ != 0 && depth == styleDepth_ + 1) Properties(name, attributes);
  return true;
}

void OdsStyleReading::EndElement(int depth) {
  if (depth == styleDepth_) {
    styleDepth_ = 0;
    family_ = Family::kNone;
  }
  if (depth == sectionDepth_) sectionDepth_ = 0;
}

bool OdsStyleReading::StartStyle(std::string_view name, const XmlAttributes& attributes, std::string& why) {
  const char* family = attributes.Find("family");
  family_ = family == nullptr                          ? Family::kNone
            : std::strcmp(family, "table-cell") == 0   ? Family::kCell
            : std::strcmp(family, "table-column") == 0 ? Family::kColumn
            : std::strcmp(family, "table-row") == 0    ? Family::kRow
            : std::strcmp(family, "table") == 0        ? Family::kTable
                                                       : Family::kNone;
  defaultStyle_ = name == "default-style";
  const char* styleName = attributes.Find("name");
  // An unknown family, or a style without a name, is passed: styleDepth_ stays 0, so its children
  // are ignored.
  if (family_ == Family::kNone || (!defaultStyle_ && styleName == nullptr)) {
    family_ = Family::kNone;
    return true;
  }
  styleDepth_ = sectionDepth_ + 1;
  name_ = defaultStyle_ ? "" : styleName;
  // Default styles get no map entry and are not counted against the limits.
  if (defaultStyle_) return true;
  styles_.nameBytes_ += name_.size();
  // The limits are checked before the style is stored, so the refused style is never kept.
  if (++styles_.styles_ > OdsStyles::kMostStyles || styles_.nameBytes_ > OdsStyles::kMostNameBytes) {
    why = "holds more than " + std::to_string(OdsStyles::kMostStyles) +
          " styles or names, far more than any spreadsheet writes (an XML bomb?)";
    return false;
  }
  if (family_ == Family::kCell) {
    auto& cells = section_ == Section::kAutomatic ? styles_.automaticCells_ : styles_.commonCells_;
    const char* parent = attributes.Find("parent-style-name");
    // A repeated name reuses the entry: its parent is replaced, and its earlier background stays
    // unless a new one is read.
    cell_ = &cells[name_];
    cell_->parent = parent != nullptr ? parent : "";
  }
  return true;
}

void OdsStyleReading::Properties(std::string_view name, const XmlAttributes& attributes) {
  // A missing or unparsable value leaves the earlier one in place; a default style writes the
  // document-wide value instead of a named entry.
  switch (family_) {
    case Family::kCell:
      if (name != "table-cell-properties") return;
      if (const auto background = ParseOdsBackground(attributes.Find("background-color"))) {
        if (defaultStyle_) {
          styles_.defaultBackground_ = background;
        } else {
          cell_->background = background;
        }
      }
      return;
    case Family::kColumn:
      if (name != "table-column-properties") return;
      if (const auto width = ParseOdsLength(attributes.Find("column-width"))) {
        if (defaultStyle_) {
          styles_.defaultColumnWidth_ = width;
        } else {
          styles_.columnWidths_[name_] = *width;
        }
      }
      return;
    case Family::kRow:
      if (name != "table-row-properties") return;
      if (const auto height = ParseOdsLength(attributes.Find("row-height"))) {
        if (defaultStyle_) {
          styles_.defaultRowHeight_ = height;
        } else {
          styles_.rowHeights_[name_] = *height;
        }
      }
      return;
    case Family::kTable:
      if (name == "table-properties" && !defaultStyle_) {
        // A later table-properties element of the same style overwrites the flag.
        styles_.hiddenTables_[name_] = !ParseBoolean(attributes.Find("display"), true);
      }
      return;
    case Family::kNone: return;
  }
}
