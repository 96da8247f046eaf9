#include "render/reader/ods_table.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "render/reader/cell_geometry.h"
#include "render/reader/xml_part_reader.h"
#include "render/text/ascii_text.h"

namespace {

// A cell without a style of its own (or naming one the document does not have): it shows its
// row's default cell style, else its column's.
constexpr CellPaint kNoStyle = 3;
// What a table shows where neither the document nor its rows and columns give a size:
// LibreOffice's defaults, 0.178 in (12.8 points) rows and 2.258 cm (64 points) columns.
constexpr double kDefaultRowPoints = 12.8;
constexpr double kDefaultColumnPoints = 64.0;
constexpr double kPixelsPerPoint = 96.0 / 72.0;

std::string Count(std::uint64_t value) { return std::to_string(value); }

std::string CellName(std::uint64_t column, std::uint64_t row) {
  const bool onSheet = column <= static_cast<std::uint64_t>(kWorksheetColumns);
  return (onSheet ? ColumnLetters(static_cast<int>(column)) : "column " + Count(column) + " of row ") + Count(row);
}

}  // namespace

// Reads the automatic styles, then the first table shown, element by element.
class OdsTableHandler final : public XmlPartHandler {
 public:
  OdsTableHandler(std::string_view part, OdsStyles& styles, const OdsTableReading& reading, WorksheetCells& cells)
      : part_(part), styles_(styles), reading_(reading), limits_(reading.limits), digitPixels_(reading.digitPixels),
        mostShownSide_(reading.mostShownSide), cells_(cells), styleReading_(styles, OdsStyleReading::Section::kAutomatic) {
    if (const auto position = ParseUnsigned(reading.asked.c_str())) askedPosition_ = *position;
  }

  void StartElement(std::string_view name, const XmlAttributes& attributes) override {
    if (!inTable_) {
      BeforeTheTable(name, attributes);
      return;
    }
    const Kind kind = KindOf(name, open_.back());
    open_.push_back(kind);
    switch (kind) {
      case Kind::kColumn: Column(attributes); break;
      case Kind::kRow: Row(attributes); break;
      case Kind::kCell: Cell(attributes, false); break;
      case Kind::kCoveredCell: Cell(attributes, true); break;
      default: break;
    }
  }

  void EndElement(std::string_view name) override {
    if (!inTable_) {
      styleReading_.EndElement(Depth());
      if (Depth() == skipDepth_) skipDepth_ = 0;
      if (Depth() == spreadsheetDepth_) spreadsheetDepth_ = 0;
      static_cast<void>(name);
      return;
    }
    const Kind kind = open_.back();
    open_.pop_back();
    if (kind == Kind::kRow) RowEnd();
    if (kind == Kind::kTable) {
      inTable_ = false;
      // Asked for this one table, a second reading has all it needs; otherwise the tables
      // after it are still listed.
      if (reading_.onlyTable) Finish();
    }
  }

  // The tables of the part, in order.
  std::vector<SheetEntry>& tables() { return tables_; }
  // The table whose cells were read; -1 for none.
  int tableRead() const { return tableRead_; }
  // The table refused while it was read, and why; -1 for none.
  int tableRefused() const { return tableRefused_; }
  const ReadStatus& whyRefused() const { return whyRefused_; }

  // After the part is read, the cells of the table read made into a grid: why there is
  // nothing to draw, or the row formats trimmed to the used range.
  ReadStatus Finished(const std::string& tableName) {
    if (cells_.rows_ == 0) {
      return ReadStatus::Fail(ReadFault::kNothingToDraw, "its table " + Quoted(tableName) +
                                                             " has no cell filled with a colour: there is nothing to draw");
    }
    cells_.cells_.MakeGrid(cells_.rows_, cells_.columns_);
    std::vector<WorksheetCells::RowRecord>& rows = cells_.rowFormats_;
    if (rows.size() > static_cast<std::size_t>(cells_.rows_)) {
      rows.resize(static_cast<std::size_t>(cells_.rows_));
      rows.shrink_to_fit();
    }
    return ReadStatus::Ok();
  }

 private:
  enum class Kind : std::uint8_t { kOther, kTable, kRowGroup, kColumnGroup, kColumn, kRow, kCell, kCoveredCell };

  // The table's structure: rows and columns directly in the table or in their groups, cells
  // in rows. Anything else (shapes, forms, a cell's text, a table inside a drawing) is passed.
  static Kind KindOf(std::string_view name, Kind parent) {
    const bool rowsMayBeHere = parent == Kind::kTable || parent == Kind::kRowGroup;
    const bool columnsMayBeHere = parent == Kind::kTable || parent == Kind::kColumnGroup;
    if (rowsMayBeHere && name == "table-row") return Kind::kRow;
    if (rowsMayBeHere && (name == "table-row-group" || name == "table-rows" || name == "table-header-rows")) {
      return Kind::kRowGroup;
    }
    if (columnsMayBeHere && name == "table-column") return Kind::kColumn;
    if (columnsMayBeHere &&
        (name == "table-column-group" || name == "table-columns" || name == "table-header-columns")) {
      return Kind::kColumnGroup;
    }
    if (parent == Kind::kRow && name == "table-cell") return Kind::kCell;
    if (parent == Kind::kRow && name == "covered-table-cell") return Kind::kCoveredCell;
    return Kind::kOther;
  }

  void BeforeTheTable(std::string_view name, const XmlAttributes& attributes) {
    if (skipDepth_ != 0) return;
    std::string why;
    if (!reading_.stylesRead && !styleReading_.StartElement(name, attributes, Depth(), why)) {
      Fail(ReadFault::kXmlBomb, "its part " + Quoted(part_) + " " + why);
      return;
    }
    if (name == "spreadsheet" && Depth() == 3) spreadsheetDepth_ = Depth();
    if (name != "table" || spreadsheetDepth_ == 0 || Depth() != spreadsheetDepth_ + 1) return;
    if (tables_.size() == kMostTables) {
      Fail(ReadFault::kXmlBomb, "its part " + Quoted(part_) + " holds more than " + Count(kMostTables) +
                                    " tables, more than a spreadsheet application opens");
      return;
    }
    const char* tableName = attributes.Find("name");
    const char* style = attributes.Find("style-name");
    SheetEntry& table = tables_.emplace_back();
    table.name = tableName != nullptr ? tableName : "";
    table.kind = SheetKind::kWorksheet;
    table.visibility = style != nullptr && styles_.HidesTable(style) ? SheetVisibility::kHidden : SheetVisibility::kVisible;
    const int index = static_cast<int>(tables_.size()) - 1;
    const int rank = reading_.onlyTable ? (index == static_cast<int>(*reading_.onlyTable) ? 1 : 0) : Rank(table, index);
    if (rank <= bestRank_) {
      skipDepth_ = Depth();
      return;
    }
    bestRank_ = rank;
    tableRead_ = index;
    tableName_ = table.name;
    tableDepth_ = Depth();
    inTable_ = true;
    open_.assign(1, Kind::kTable);
    StartTable();
  }

  // Refuses the table being read (too large, malformed): its cells are dropped and the rest of
  // it passed, and the tables after it are still listed, for the table drawn may be another.
  void Refuse(ReadFault fault, std::string reason) {
    if (!inTable_) return;
    whyRefused_ = ReadStatus::Fail(fault, std::move(reason));
    tableRefused_ = tableRead_;
    tableRead_ = -1;
    inTable_ = false;
    skipDepth_ = tableDepth_;
    open_.clear();
    cells_.Clear();
  }

  // How likely the table is the one ChooseSheet will choose, so that one reading mostly
  // finds it: the table named (else numbered) as asked, or the active one when it is
  // visible, else the first visible, else the first. A table that ranks higher than the one
  // read is read instead; a table the final choice differs from is read again.
  int Rank(const SheetEntry& table, int index) const {
    if (!reading_.asked.empty()) {
      if (table.name == reading_.asked) return 3;
      if (FoldedAsciiCase(table.name) == FoldedAsciiCase(reading_.asked)) return 2;
      return askedPosition_ == static_cast<std::uint64_t>(index) + 1 ? 1 : 0;
    }
    const bool visible = table.visibility == SheetVisibility::kVisible;
    if (visible && reading_.activeTable && table.name == *reading_.activeTable) return 3;
    return visible ? 2 : 1;
  }

  // Starts afresh: the cells of a table read before are dropped.
  void StartTable() {
    cells_.Clear();
    cells_.columnFormats_.clear();
    cells_.format_ = SheetFormat{};
    if (!cells_.cells_.Reserve(limits_.mostCells)) {
      Refuse(ReadFault::kOutOfMemory, "there is not enough memory to read it");
      return;
    }
    columnPaints_.clear();
    columnsDeclared_ = 0;
    nextColumn_ = nextRow_ = 1;
    keptCells_ = 0;
    shownHeight_ = 0;
    shownWidths_.clear();
    merges_.clear();
    endings_.clear();
    SheetFormat& format = cells_.format_;
    format.defaultRowHeight = styles_.DefaultRowHeight().value_or(kDefaultRowPoints);
    format.defaultColumnWidth = Characters(styles_.DefaultColumnWidth().value_or(kDefaultColumnPoints));
    defaultCellPaint_ = styles_.DefaultCellPaint();
  }

  // A width in points as characters of the digit, so that the workbook's rule gives back the
  // pixels it is shown as.
  float Characters(double points) const {
    return static_cast<float>(std::floor(points * kPixelsPerPoint + 0.5) / digitPixels_);
  }

  // A repeat count: 1 when absent; nullopt (after failing) for anything but a whole number
  // from 1.
  std::optional<std::uint64_t> Repeat(const XmlAttributes& attributes, std::string_view name) {
    const char* text = attributes.Find(name);
    if (text == nullptr) return 1;
    const auto count = ParseUnsigned(text);
    if (!count || *count == 0) {
      Refuse(ReadFault::kMalformedXml, "its part " + Quoted(part_) + " gives " + std::string(name) + " " +
                                         Quoted(text) + ", no whole number from 1");
      return std::nullopt;
    }
    return std::min<std::uint64_t>(*count, std::uint64_t{1} << 40);
  }

  static bool Hidden(const XmlAttributes& attributes) {
    const char* visibility = attributes.Find("visibility");
    return visibility != nullptr && std::strcmp(visibility, "visible") != 0;
  }

  // What a row's or column's table:default-cell-style-name paints; nullopt without one (or
  // with one the document does not have).
  std::optional<CellPaint> DefaultStylePaint(const XmlAttributes& attributes) {
    const char* style = attributes.Find("default-cell-style-name");
    return style != nullptr ? styles_.CellPaintOf(style) : std::nullopt;
  }

  void Column(const XmlAttributes& attributes) {
    const auto repeat = Repeat(attributes, "number-columns-repeated");
    if (!repeat) return;
    const std::uint64_t first = nextColumn_;
    nextColumn_ += *repeat;
    if (first > static_cast<std::uint64_t>(kWorksheetColumns)) return;
    const std::uint64_t last = std::min<std::uint64_t>(nextColumn_ - 1, kWorksheetColumns);
    columnsDeclared_ = last;
    LineFormat format;
    const char* style = attributes.Find("style-name");
    if (const auto width = style != nullptr ? styles_.ColumnWidthOf(style) : std::nullopt) format.size = Characters(*width);
    format.hidden = Hidden(attributes);
    std::vector<LineFormat>& columns = cells_.columnFormats_;
    if (columns.empty()) columns.resize(kWorksheetColumns);
    std::fill(columns.begin() + static_cast<std::ptrdiff_t>(first - 1), columns.begin() + static_cast<std::ptrdiff_t>(last),
              format);
    const CellPaint paint = DefaultStylePaint(attributes).value_or(defaultCellPaint_);
    if (IsPainted(paint)) columnPaints_.push_back({first, last, paint});
  }

  void Row(const XmlAttributes& attributes) {
    const auto repeat = Repeat(attributes, "number-rows-repeated");
    if (!repeat) return;
    rowFirst_ = nextRow_;
    rowCount_ = *repeat;
    nextRow_ += *repeat;
    nextColumn_ = 1;
    line_.clear();
    ExpireMerges();

    LineFormat format;
    const char* style = attributes.Find("style-name");
    if (const auto height = style != nullptr ? styles_.RowHeightOf(style) : std::nullopt) {
      format.size = static_cast<float>(*height);
    }
    format.hidden = Hidden(attributes);
    rowPaint_ = DefaultStylePaint(attributes);
    rowPixels_ = format.hidden ? 0 : RowHeightPixels(std::isnan(format.size) ? cells_.format_.defaultRowHeight : format.size);
    if (mostShownSide_ && shownWidths_.empty()) MeasureColumns();
    if (std::isnan(format.size) && !format.hidden) return;
    // Rows past the largest used range can never be drawn.
    const std::uint64_t mostRows = static_cast<std::uint64_t>(limits_.mostRows);
    if (rowFirst_ > mostRows) return;
    const std::uint64_t last = std::min(rowFirst_ + rowCount_ - 1, mostRows);
    std::vector<WorksheetCells::RowRecord>& rows = cells_.rowFormats_;
    if (rows.size() < last) rows.resize(static_cast<std::size_t>(last), WorksheetCells::Record(LineFormat{}));
    std::fill(rows.begin() + static_cast<std::ptrdiff_t>(rowFirst_ - 1), rows.begin() + static_cast<std::ptrdiff_t>(last),
              WorksheetCells::Record(format));
  }

  void Cell(const XmlAttributes& attributes, bool covered) {
    const auto repeat = Repeat(attributes, "number-columns-repeated");
    if (!repeat) return;
    const std::uint64_t first = nextColumn_;
    nextColumn_ += *repeat;
    const std::uint64_t last = nextColumn_ - 1;
    const char* style = attributes.Find("style-name");
    const CellPaint own = style != nullptr ? styles_.CellPaintOf(style).value_or(kNoStyle) : kNoStyle;
    if (covered) {
      CoveredRun(first, last, own);
      return;
    }
    if (!Keep(first, last, own)) return;
    const auto columnsSpanned = ParseUnsigned(attributes.Find("number-columns-spanned"));
    const auto rowsSpanned = ParseUnsigned(attributes.Find("number-rows-spanned"));
    if (columnsSpanned.value_or(1) > 1 || rowsSpanned.value_or(1) > 1) {
      Merge(first, std::max<std::uint64_t>(columnsSpanned.value_or(1), 1), std::max<std::uint64_t>(rowsSpanned.value_or(1), 1),
            own);
    }
  }

  // Keeps what cells first..last of the row show: their own style `own`, or without one their
  // row's default cell style, else their columns'. A spreadsheet application gives these
  // defaults only to the cells a table writes, so only written cells are kept, and positions
  // no cell stands for stay unpainted. False after refusing.
  bool Keep(std::uint64_t first, std::uint64_t last, CellPaint own) {
    if (own == kNoStyle && rowPaint_) own = *rowPaint_;
    if (own != kNoStyle) return !IsPainted(own) || KeepPainted(first, last, own);
    // The painted runs of columns that reach into first..last, each kept as far as it does.
    auto run = std::lower_bound(columnPaints_.begin(), columnPaints_.end(), first,
                                [](const ColumnPaint& paint, std::uint64_t column) { return paint.last < column; });
    for (; run != columnPaints_.end() && run->first <= last; ++run) {
      if (!KeepPainted(std::max(first, run->first), std::min(last, run->last), run->paint)) return false;
    }
    if (IsPainted(defaultCellPaint_) && last > columnsDeclared_) {
      return KeepPainted(std::max(first, columnsDeclared_ + 1), last, defaultCellPaint_);
    }
    return true;
  }

  // What the cell at `column` of this row shows without a style of its own.
  CellPaint Underneath(std::uint64_t column) const {
    if (rowPaint_) return *rowPaint_;
    const auto run = std::lower_bound(columnPaints_.begin(), columnPaints_.end(), column,
                                      [](const ColumnPaint& paint, std::uint64_t at) { return paint.last < at; });
    if (run != columnPaints_.end() && run->first <= column) return run->paint;
    return column > columnsDeclared_ ? defaultCellPaint_ : kUnpainted;
  }

  bool KeepPainted(std::uint64_t first, std::uint64_t last, CellPaint paint) {
    const std::uint64_t rowLast = rowFirst_ + rowCount_ - 1;
    if (last > static_cast<std::uint64_t>(kWorksheetColumns) || rowLast > static_cast<std::uint64_t>(kWorksheetRows)) {
      Refuse(ReadFault::kCellOutsideSheet, "its table " + Quoted(tableName_) + " paints a cell at " +
                                             CellName(std::max(last, std::uint64_t{1}), rowLast) +
                                             ", past XFD1048576, the last cell a sheet can have");
      return false;
    }
    if (!Extend(rowLast, last)) return false;
    Store(first, last, paint);
    return true;
  }

  void Store(std::uint64_t first, std::uint64_t last, CellPaint paint) {
    if (line_.size() < last) line_.resize(static_cast<std::size_t>(last), kUnpainted);
    std::fill(line_.begin() + static_cast<std::ptrdiff_t>(first - 1), line_.begin() + static_cast<std::ptrdiff_t>(last),
              paint);
  }

  // ------------------------------------------------------------ merged areas
  // An application draws a merged area as its first cell shows, over the covered cells of the
  // rows below as well. An area is remembered by its first column until its last row is past.
  struct MergedArea {
    std::uint64_t lastColumn;
    std::uint64_t lastRow;
    CellPaint shown;  // what the first cell shows
    std::multimap<std::uint64_t, std::uint64_t>::iterator ending;
  };

  void Merge(std::uint64_t first, std::uint64_t columns, std::uint64_t rows, CellPaint own) {
    if (first > static_cast<std::uint64_t>(kWorksheetColumns)) return;
    const std::uint64_t lastColumn = std::min<std::uint64_t>(first + std::min<std::uint64_t>(columns, kWorksheetColumns) - 1,
                                                             kWorksheetColumns);
    const std::uint64_t lastRow = std::min<std::uint64_t>(rowFirst_ + std::min<std::uint64_t>(rows, kWorksheetRows) - 1,
                                                          kWorksheetRows);
    const CellPaint shown = own != kNoStyle ? own : Underneath(first);
    if (IsPainted(shown) && !Extend(lastRow, lastColumn)) return;
    if (const auto earlier = merges_.find(first); earlier != merges_.end()) endings_.erase(earlier->second.ending);
    merges_[first] = {lastColumn, lastRow, shown, endings_.emplace(lastRow, first)};
  }

  void ExpireMerges() {
    while (!endings_.empty() && endings_.begin()->first < rowFirst_) {
      merges_.erase(endings_.begin()->second);
      endings_.erase(endings_.begin());
    }
  }

  // Covered cells first..last: those inside a merged area show what its first cell shows;
  // any others (a covered cell no area reaches) show their own style.
  void CoveredRun(std::uint64_t first, std::uint64_t last, CellPaint own) {
    std::uint64_t at = first;
    auto area = merges_.upper_bound(first);
    if (area != merges_.begin()) --area;
    while (at <= last && inTable_) {
      while (area != merges_.end() && area->second.lastColumn < at) ++area;
      if (area == merges_.end() || area->first > last) {
        Keep(at, last, own);
        return;
      }
      if (area->first > at) {
        if (!Keep(at, area->first - 1, own)) return;
        at = area->first;
      }
      const std::uint64_t end = std::min(last, area->second.lastColumn);
      if (!Keep(at, end, area->second.shown)) return;
      at = end + 1;
      ++area;
    }
  }

  // ------------------------------------------------------------ the used range

  void RowEnd() {
    shownHeight_ += std::min(rowCount_, std::uint64_t{kWorksheetRows}) * rowPixels_;
    if (line_.empty() || !inTable_) return;
    // Only cells that hide a row's or column's paint may lie past the largest used range.
    const std::uint64_t mostRows = static_cast<std::uint64_t>(limits_.mostRows);
    if (rowFirst_ > mostRows) return;
    const std::uint64_t rows = std::min(rowCount_, mostRows - rowFirst_ + 1);
    const std::uint64_t kept = line_.size() * rows;
    if (kept > limits_.mostCells || keptCells_ + kept > limits_.mostCells) {
      Refuse(ReadFault::kTooLarge, "its table " + Quoted(tableName_) + " has more than the " + Count(limits_.mostCells) +
                                     " cells Tessarin draws");
      return;
    }
    keptCells_ += kept;
    PaintRows& grid = cells_.cells_;
    for (std::uint64_t row = rowFirst_; row < rowFirst_ + rows; ++row) {
      grid.StreamTo(static_cast<int>(row));
      for (std::size_t column = 0; column < line_.size(); ++column) {
        if (line_[column] != kUnpainted) grid.SetInLastRow(static_cast<int>(column) + 1, line_[column]);
      }
    }
  }

  // The pixels each column is shown as, summed from the first: the columns are all given
  // before the first row.
  void MeasureColumns() {
    const int defaultWidth = ColumnWidthPixels(*cells_.format_.defaultColumnWidth, digitPixels_);
    shownWidths_.assign(kWorksheetColumns + 1, 0);
    for (int column = 1; column <= kWorksheetColumns; ++column) {
      const LineFormat format = cells_.ColumnFormat(column);
      const int pixels = format.hidden ? 0 : std::isnan(format.size) ? defaultWidth : ColumnWidthPixels(format.size, digitPixels_);
      shownWidths_[static_cast<std::size_t>(column)] = shownWidths_[static_cast<std::size_t>(column - 1)] + static_cast<std::uint64_t>(pixels);
    }
  }

  // With cells as large as they are shown: whether a used range reaching `row` and `column`
  // is shown within the picture's largest side, as far as the rows read so far tell.
  bool ShownWithin(std::uint64_t row, std::uint64_t column) {
    if (!mostShownSide_) return true;
    const std::uint64_t rowsOfThisElement = std::min(row, rowFirst_ + rowCount_ - 1) - rowFirst_ + 1;
    const std::uint64_t height = shownHeight_ + rowsOfThisElement * rowPixels_;
    const std::uint64_t width = shownWidths_[static_cast<std::size_t>(std::min<std::uint64_t>(column, kWorksheetColumns))];
    const auto side = static_cast<std::uint64_t>(*mostShownSide_);
    if (height <= side && width <= side) return true;
    Refuse(ReadFault::kTooLarge, "its table " + Quoted(tableName_) + " is painted as far as " + CellName(column, row) +
                                   ", shown at least " + Count(width) + " x " + Count(height) + " pixels, more than the " +
                                   Count(side) + " x " + Count(side) + " of the largest picture Tessarin writes");
    return false;
  }

  // Grows the used range to hold (row, column); false after refusing a range past the limits.
  bool Extend(std::uint64_t row, std::uint64_t column) {
    const auto usedRows = static_cast<std::uint64_t>(cells_.rows_);
    const auto usedColumns = static_cast<std::uint64_t>(cells_.columns_);
    if (row <= usedRows && column <= usedColumns) return true;
    if (!ShownWithin(std::max(row, usedRows), std::max(column, usedColumns))) return false;
    const std::uint64_t rows = std::max(row, usedRows), columns = std::max(column, usedColumns);
    const std::uint64_t area = rows * columns;
    if (rows > static_cast<std::uint64_t>(limits_.mostRows) || columns > static_cast<std::uint64_t>(limits_.mostColumns) ||
        area > limits_.mostCells) {
      std::string reason = "its table " + Quoted(tableName_) + " is painted as far as " + CellName(column, row) +
                           ": a used range of " + Count(columns) + " x " + Count(rows) + " cells, ";
      reason += area > limits_.mostCells ? "more than the " + Count(limits_.mostCells) + " cells Tessarin draws"
                                         : "more than the " + Count(static_cast<std::uint64_t>(limits_.mostColumns)) +
                                               " x " + Count(static_cast<std::uint64_t>(limits_.mostRows)) +
                                               " pixels of the largest picture it writes";
      Refuse(ReadFault::kTooLarge, reason);
      return false;
    }
    cells_.rows_ = static_cast<int>(rows);
    cells_.columns_ = static_cast<int>(columns);
    return true;
  }

  // LibreOffice keeps at most this many sheets; more tables are refused before they are listed.
  static constexpr std::size_t kMostTables = 10000;

  std::string part_;
  OdsStyles& styles_;
  const OdsTableReading& reading_;
  const SheetLimits& limits_;
  int digitPixels_;
  std::optional<int> mostShownSide_;
  WorksheetCells& cells_;
  OdsStyleReading styleReading_;

  // The tables, and which is read.
  std::vector<SheetEntry> tables_;
  std::uint64_t askedPosition_ = 0;  // when the table asked for is a number
  int bestRank_ = 0;
  int tableRead_ = -1;
  int tableRefused_ = -1;
  ReadStatus whyRefused_ = ReadStatus::Ok();
  int tableDepth_ = 0;
  int spreadsheetDepth_ = 0;
  int skipDepth_ = 0;  // of a table being passed
  // In the table read.
  bool inTable_ = false;
  std::string tableName_;
  std::vector<Kind> open_;  // the table's elements open, the table first
  CellPaint defaultCellPaint_ = kUnpainted;
  // The columns' default cell styles that paint, in runs by column; columns past the last one
  // declared have the document's default cell style.
  struct ColumnPaint {
    std::uint64_t first;
    std::uint64_t last;
    CellPaint paint;
  };
  std::vector<ColumnPaint> columnPaints_;
  std::uint64_t columnsDeclared_ = 0;
  std::uint64_t nextColumn_ = 1;  // of the column or cell that comes next
  std::uint64_t nextRow_ = 1;
  // The row being read: the rows it stands for, its default cell style's paint, and what
  // its cells keep.
  std::uint64_t rowFirst_ = 1;
  std::uint64_t rowCount_ = 1;
  std::optional<CellPaint> rowPaint_;  // its default cell style's paint, if it names one
  // With cells as large as shown: the pixels of each row of this element, of the rows before
  // it, and of the columns up to each.
  std::uint64_t rowPixels_ = 0;
  std::uint64_t shownHeight_ = 0;
  std::vector<std::uint64_t> shownWidths_;
  std::vector<CellPaint> line_;
  std::uint64_t keptCells_ = 0;  // by the rows kept, against the limit
  std::map<std::uint64_t, MergedArea> merges_;              // by first column
  std::multimap<std::uint64_t, std::uint64_t> endings_;    // last row → first column
};

ReadStatus ReadOdsTable(ZipPackage& package, std::string_view part, OdsStyles& styles, const OdsTableReading& reading,
                        ChosenWorksheet& chosen) {
  OdsTableHandler handler(part, styles, reading, chosen.cells);
  ReadStatus status = ReadXmlPart(package, part, handler);
  chosen.sheets = std::move(handler.tables());
  if (!status.ok()) return status;
  if (chosen.sheets.empty()) return ReadStatus::Fail(ReadFault::kNoWorksheet, "it holds no table: it is no spreadsheet");
  std::optional<std::size_t> active;
  for (std::size_t index = 0; reading.activeTable && index < chosen.sheets.size() && !active; ++index) {
    if (chosen.sheets[index].name == *reading.activeTable) active = index;
  }
  status = ChooseSheet(chosen.sheets, active, reading.asked, chosen);
  if (!status.ok()) return status;
  const std::string& name = chosen.sheets[static_cast<std::size_t>(chosen.index)].name;
  if (chosen.index == handler.tableRefused()) return handler.whyRefused();
  if (chosen.index == handler.tableRead()) return handler.Finished(name);

  // The table chosen is not the one read first: it is read now, styles and all known.
  OdsTableReading again = reading;
  again.onlyTable = static_cast<std::size_t>(chosen.index);
  again.stylesRead = true;
  OdsTableHandler second(part, styles, again, chosen.cells);
  status = ReadXmlPart(package, part, second, PartReading::kAgain);
  if (!status.ok()) return status;
  if (second.tableRefused() >= 0) return second.whyRefused();
  return second.Finished(name);
}
