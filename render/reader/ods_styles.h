#pragma once
// The styles of an OpenDocument spreadsheet, as far as they decide what a table shows: the
// background colour of cell styles (through their parents, to the default cell style), the
// width of column styles and the height of row styles, and whether a table style hides its
// table. Common styles come from styles.xml, automatic ones from content.xml; both are read
// as their elements stream past (OdsStyleReading), and resolved when the cells ask.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "render/reader/read_status.h"
#include "render/reader/workbook_styles.h"
#include "render/reader/xml_part_reader.h"

// A length such as "0.75pt", "2.258cm" or "0.0104in" in points; nullopt for anything else.
std::optional<double> ParseOdsLength(const char* text);

// An fo:background-color: "#rrggbb" painted, "transparent" unpainted; nullopt for anything else.
std::optional<CellPaint> ParseOdsBackground(const char* text);

class OdsStyles {
 public:
  // The most styles and style-name bytes kept: far more than any spreadsheet writes (a
  // drawing of 64,000 colours has as many styles, of some 8 bytes a name), and little memory.
  static constexpr std::size_t kMostStyles = 1 << 20;
  static constexpr std::size_t kMostNameBytes = 32 << 20;

  // What a cell with the style `name` shows: the automatic style of that name, else the common
  // one; nullopt when there is none.
  std::optional<CellPaint> CellPaintOf(std::string_view name);
  // What a cell without a style of its own shows: the common style "Default", else the
  // default cell style.
  CellPaint DefaultCellPaint();
  // A column style's width or a row style's height, in points; nullopt when it gives none.
  std::optional<double> ColumnWidthOf(std::string_view name) const;
  std::optional<double> RowHeightOf(std::string_view name) const;
  // The widths and heights of columns and rows without a style of their own, when the
  // document gives them.
  std::optional<double> DefaultColumnWidth() const { return defaultColumnWidth_; }
  std::optional<double> DefaultRowHeight() const { return defaultRowHeight_; }
  // Whether the table style `name` hides its table (table:display="false").
  bool HidesTable(std::string_view name) const;

 private:
  friend class OdsStyleReading;

  struct CellStyle {
    std::string parent;
    std::optional<CellPaint> background;
    std::optional<CellPaint> resolved;  // once asked
    bool resolving = false;             // to stop at a loop of parents
  };
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
  };
  template <typename Value>
  using ByName = std::unordered_map<std::string, Value, NameHash, std::equal_to<>>;

  CellPaint Resolve(CellStyle& first, bool automatic);

  ByName<CellStyle> automaticCells_;
  ByName<CellStyle> commonCells_;
  ByName<double> columnWidths_;
  ByName<double> rowHeights_;
  ByName<bool> hiddenTables_;
  std::optional<CellPaint> defaultBackground_;  // of <style:default-style style:family="table-cell">
  std::optional<CellPaint> defaultCellPaint_;   // once asked
  std::optional<double> defaultColumnWidth_;
  std::optional<double> defaultRowHeight_;
  std::size_t styles_ = 0;
  std::size_t nameBytes_ = 0;
  // The last cell style asked for: neighbouring cells mostly share one.
  std::string lastName_;
  std::optional<CellPaint> lastPaint_;
};

// Reads the style elements of one part into `styles`, for a part handler to call with every
// element it sees: the common styles (office:styles) of styles.xml, or the automatic styles
// (office:automatic-styles) of content.xml. False, with `why`, when the part holds more styles
// than OdsStyles keeps.
class OdsStyleReading {
 public:
  enum class Section { kCommon, kAutomatic };
  OdsStyleReading(OdsStyles& styles, Section section) : styles_(styles), section_(section) {}

  // `depth` as XmlPartHandler counts it (1 for the part's root).
  bool StartElement(std::string_view name, const XmlAttributes& attributes, int depth, std::string& why);
  void EndElement(int depth);

 private:
  enum class Family { kNone, kCell, kColumn, kRow, kTable };
  bool StartStyle(std::string_view name, const XmlAttributes& attributes, std::string& why);
  void Properties(std::string_view name, const XmlAttributes& attributes);

  OdsStyles& styles_;
  Section section_;
  int sectionDepth_ = 0;  // of the open section element; 0 outside it
  int styleDepth_ = 0;    // of the open style element; 0 outside one
  Family family_ = Family::kNone;
  bool defaultStyle_ = false;
  std::string name_;
  OdsStyles::CellStyle* cell_ = nullptr;  // the cell style being read
};
