#include "render/reader/worksheet_cells.h"

#include <algorithm>

#include "render/reader/package_relationships.h"
#include "render/reader/xml_part_reader.h"
#include "render/text/ascii_text.h"

namespace {

// More column formats than a sheet has columns are read past.
constexpr int kMostColumnFormats = kWorksheetColumns;
// Rows below the used range are kept while they are read, because a painted cell further down
// may yet draw them in, up to this much; past it they are dropped, and should a painted cell
// come after all, the sheet is read a second time (and the rows the picture needs are kept).
constexpr std::uint64_t kMostPendingBytes = 1 << 20;
// What a kept row costs besides its cells: where it starts and its format.
constexpr std::uint64_t kBytesPerKeptRow = 12;
// Merged areas may widen the grid, moving its rows, as often as this many words a cell of the
// limit; and fill at most this many cells a cell of the limit, which areas that do not overlap
// never reach.
constexpr std::uint64_t kMergeMovesPerCell = 4;
constexpr std::uint64_t kMergeFillsPerCell = 2;


std::string Count(std::uint64_t value) { return std::to_string(value); }

// A cell reference ("B7") split into its column and row; nullopt when the text is none.
// Columns and rows past the sheet come back as they are, for the caller to refuse.
struct CellReference {
  std::uint64_t column = 0;
  std::uint64_t row = 0;
};

std::optional<CellReference> ParseReference(std::string_view text) {
  CellReference reference;
  std::size_t at = 0;
  int letters = 0, digits = 0;
  for (; at < text.size() && ((text[at] >= 'A' && text[at] <= 'Z') || (text[at] >= 'a' && text[at] <= 'z'));
       ++at, ++letters) {
    if (letters < 8) reference.column = reference.column * 26 + static_cast<std::uint64_t>((text[at] | 0x20) - 'a' + 1);
  }
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
    if (digits < 12) reference.row = reference.row * 10 + static_cast<std::uint64_t>(text[at] - '0');
  }
  if (at != text.size() || letters == 0 || digits == 0 || reference.row == 0) return std::nullopt;
  if (letters >= 8) reference.column = UINT64_MAX;
  if (digits >= 12) reference.row = UINT64_MAX;
  return reference;
}

bool OnSheet(const CellReference& cell) {
  return cell.column <= static_cast<std::uint64_t>(kWorksheetColumns) && cell.row <= static_cast<std::uint64_t>(kWorksheetRows);
}

// A merged area, "B2:D5", its corners on the sheet; nullopt for anything else.
struct Area {
  int top, left, bottom, right;
};

std::optional<Area> ParseArea(const char* text) {
  if (text == nullptr) return std::nullopt;
  const std::string_view area = text;
  const std::size_t colon = area.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto first = ParseReference(area.substr(0, colon));
  const auto last = ParseReference(area.substr(colon + 1));
  if (!first || !last || !OnSheet(*first) || !OnSheet(*last)) return std::nullopt;
  return Area{static_cast<int>(std::min(first->row, last->row)), static_cast<int>(std::min(first->column, last->column)),
              static_cast<int>(std::max(first->row, last->row)), static_cast<int>(std::max(first->column, last->column))};
}

}  // namespace

std::string ColumnLetters(int column) {
  std::string letters;
  for (; column > 0; column = (column - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
  return letters;
}

WorksheetCells::RowRecord WorksheetCells::Record(const LineFormat& format) {
  // Heights are never negative (a negative one is none), so the sign is free for "hidden".
  const float size = std::isnan(format.size) ? NAN : std::max(format.size, 0.0f);
  return RowRecord{std::copysign(size, format.hidden ? -1.0f : 1.0f), format.paint};
}

CellPaint WorksheetCells::PaintAt(int row, int column) const {
  const CellPaint own = row <= cells_.gridRows() && column <= cells_.gridColumns() ? cells_.At(row, column) : kUnpainted;
  if (own != kUnpainted) return IsPainted(own) ? own : kUnpainted;
  const CellPaint behind = Behind(row, column);
  return IsPainted(behind) ? behind : kUnpainted;
}

// What shows where a cell has no format of its own: its row's format, else its column's, else
// the first cell format's.
CellPaint WorksheetCells::Behind(int row, int column) const {
  const CellPaint rowPaint = RowFormat(row).paint;
  if (rowPaint != kUnpainted) return rowPaint;
  const CellPaint columnPaint = ColumnFormat(column).paint;
  return columnPaint != kUnpainted ? columnPaint : defaultPaint_;
}

LineFormat WorksheetCells::RowFormat(int row) const {
  const auto index = static_cast<std::size_t>(row - 1);
  if (index >= rowFormats_.size()) return LineFormat{.hidden = format_.rowsHiddenByDefault};
  const RowRecord& record = rowFormats_[index];
  return LineFormat{.size = std::fabs(record.signedSize), .hidden = std::signbit(record.signedSize), .paint = record.paint};
}

LineFormat WorksheetCells::ColumnFormat(int column) const {
  const auto index = static_cast<std::size_t>(column - 1);
  return index < columnFormats_.size() ? columnFormats_[index] : LineFormat{};
}

void WorksheetCells::Clear() {
  rows_ = 0;
  columns_ = 0;
  cells_.Release();
  std::vector<RowRecord>().swap(rowFormats_);
}

// Reads <sheetFormatPr>, <cols>, <sheetData> and <mergeCells> as they stream past.
//
// The first reading streams: the used range grows with each painted cell, and rows are kept
// one after another as far as their last kept cell (PaintRows); once the rows are read they
// become a grid, in which merged areas are filled. What the stream cannot keep within its
// bounds (rows out of order, rows far below the used range, cells right of it) it drops and
// notes; should the used range reach anything dropped after all, the sheet is read again into
// a grid of the used range measured the first time. A used range past the limits is measured
// to its end, keeping nothing, so the refusal can tell the sheet's real extent.
class WorksheetHandler final : public XmlPartHandler {
 public:
  // How the sheet is being read.
  enum class Mode {
    kStreaming,  // the first reading, in its <sheetData>
    kGrid,       // rows read into the grid (merged areas), or the second reading
    kMeasuring,  // keeping nothing: only how far the painted cells reach
  };

  WorksheetHandler(std::string_view part, std::string_view sheetName, const std::vector<CellPaint>& formatPaints,
                   const SheetLimits& limits, WorksheetCells& sheet)
      : part_(part),
        sheetName_(sheetName),
        formatPaints_(formatPaints),
        limits_(limits),
        sheet_(sheet),
        mergeMovesLeft_(kMergeMovesPerCell * limits.mostCells),
        mergeFillsLeft_(kMergeFillsPerCell * limits.mostCells) {
    const CellPaint first = formatPaints.empty() ? kUnpainted : formatPaints.front();
    sheet_.defaultPaint_ = first == kBrokenFill ? kUnpainted : first;
  }

  // The second reading, into a grid of the used range the first one measured; false without
  // the memory for it.
  bool ReadIntoGrid(int rows, int columns) {
    mode_ = Mode::kGrid;
    readAgain_ = true;
    rows_ = rows;
    columns_ = columns;
    if (!sheet_.cells_.Reserve(static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(columns))) return false;
    sheet_.cells_.StartGrid(rows, columns);
    return true;
  }

  void StartElement(std::string_view name, const XmlAttributes& attributes) override {
    switch (Depth()) {
      case 2:
        section_ = name == "sheetData"    ? Section::kData
                   : name == "cols"       ? Section::kColumns
                   : name == "mergeCells" ? Section::kMerges
                                          : Section::kOther;
        if (name == "sheetFormatPr") SheetFormat(attributes);
        break;
      case 3:
        if (section_ == Section::kData && name == "row") Row(attributes);
        if (section_ == Section::kColumns && name == "col") Column(attributes);
        if (section_ == Section::kMerges && name == "mergeCell") Merge(attributes);
        break;
      case 4:
        if (section_ == Section::kData && name == "c") Cell(attributes);
        break;
      default: break;
    }
  }

  void EndElement(std::string_view name) override {
    if (Depth() == 3 && section_ == Section::kData && name == "row") EndRow();
    if (Depth() == 2 && name == "sheetData") EndData();
  }

  // After the part is read: whether it must be read again into a grid of `rows` x `columns`
  // (the first reading dropped what the used range reaches, or kept nothing); otherwise the
  // cells are complete, or Finish tells why there are none.
  bool MustReadAgain(int& rows, int& columns) {
    EndData();
    if (readAgain_) return false;
    if (mode_ == Mode::kMeasuring) {
      if (tooLarge_ || !Fits(rows_, columns_)) {
        tooLarge_ = true;
        return false;
      }
      const bool mergesFit = Fits(mergeRows_, mergeColumns_);
      rows = mergesFit ? mergeRows_ : rows_;
      columns = mergesFit ? mergeColumns_ : columns_;
      return rows > 0;
    }
    rows = rows_;
    columns = columns_;
    return (droppedFromRow_ != 0 && rows_ >= droppedFromRow_) ||
           (droppedFromColumn_ != 0 && columns_ >= droppedFromColumn_) || (lostFromRow_ != 0 && rows_ >= lostFromRow_);
  }

  // The cells read, cut to the used range they show; or why there are none.
  ReadStatus Finish() {
    if (tooLarge_) return TooLarge();
    if (mode_ != Mode::kGrid) return NothingToDraw();
    ShrinkToPaintedCells();
    if (sheet_.rows_ == 0) return NothingToDraw();
    return ReadStatus::Ok();
  }

 private:
  enum class Section { kOther, kColumns, kData, kMerges };

  // ---------------------------------------------------------------- formats

  void SheetFormat(const XmlAttributes& attributes) {
    ::SheetFormat& format = sheet_.format_;
    if (const auto height = ParseDouble(attributes.Find("defaultRowHeight")); height && *height >= 0) {
      format.defaultRowHeight = *height;
    }
    format.rowsHiddenByDefault = ParseBoolean(attributes.Find("zeroHeight"), false);
    format.defaultColumnWidth = ParseDouble(attributes.Find("defaultColWidth"));
    format.baseColumnWidth = ParseDouble(attributes.Find("baseColWidth"));
  }

  void Column(const XmlAttributes& attributes) {
    if (++columnFormats_ > kMostColumnFormats) return;
    const auto first = ParseUnsigned(attributes.Find("min"));
    const auto last = ParseUnsigned(attributes.Find("max"));
    if (!first || !last || *first == 0 || *first > *last) return;
    LineFormat format;
    if (const auto width = ParseDouble(attributes.Find("width"))) format.size = static_cast<float>(*width);
    format.hidden = ParseBoolean(attributes.Find("hidden"), false);
    if (const char* style = attributes.Find("style")) {
      const int column = static_cast<int>(std::min<std::uint64_t>(*first, kWorksheetColumns));
      if (!OwnFormatPaint(style, [column] { return "column " + ColumnLetters(column); }, format.paint)) return;
    }
    std::vector<LineFormat>& columns = sheet_.columnFormats_;
    if (columns.empty()) columns.resize(kWorksheetColumns);
    const std::uint64_t end = std::min<std::uint64_t>(*last, kWorksheetColumns);
    for (std::uint64_t column = *first; column <= end; ++column) columns[column - 1] = format;
  }

  void Row(const XmlAttributes& attributes) {
    if (const char* number = attributes.Find("r")) {
      const auto row = ParseUnsigned(number);
      if (!row || *row == 0) {
        Fail(ReadFault::kMalformedXml, "its worksheet " + Quoted(part_) + " numbers a row " + Quoted(number));
        return;
      }
      if (*row > static_cast<std::uint64_t>(kWorksheetRows)) {
        Fail(ReadFault::kCellOutsideSheet, "its worksheet " + Quoted(part_) + " has a row " + number +
                                               ", past row 1048576, the last a sheet can have");
        return;
      }
      row_ = static_cast<int>(*row);
    } else if (++row_ > kWorksheetRows) {
      Fail(ReadFault::kCellOutsideSheet,
           "its worksheet " + Quoted(part_) + " has more rows than the 1048576 a sheet can have");
      return;
    }
    column_ = 0;

    LineFormat format{.hidden = sheet_.format_.rowsHiddenByDefault};
    if (const auto height = ParseDouble(attributes.Find("ht"))) format.size = static_cast<float>(*height);
    format.hidden = ParseBoolean(attributes.Find("hidden"), format.hidden);
    const char* style = attributes.Find("s");
    if (style && ParseBoolean(attributes.Find("customFormat"), false) &&
        !OwnFormatPaint(style, [this] { return "row " + std::to_string(row_); }, format.paint)) {
      return;
    }
    rowPaint_ = format.paint;
    if (std::isnan(format.size) && format.hidden == sheet_.format_.rowsHiddenByDefault && format.paint == kUnpainted) {
      return;  // nothing of its own to keep
    }
    KeepRowFormat(row_, format);
  }

  void Cell(const XmlAttributes& attributes) {
    const char* reference = nullptr;
    const char* style = nullptr;
    for (const char** pair = attributes.pairs(); *pair != nullptr; pair += 2) {
      if (pair[0][0] == 'r' && pair[0][1] == '\0') reference = pair[1];
      if (pair[0][0] == 's' && pair[0][1] == '\0') style = pair[1];
    }
    int row = row_;
    int column = column_ + 1;
    if (reference != nullptr) {
      const auto cell = ParseReference(reference);
      if (!cell) {
        Fail(ReadFault::kMalformedXml, "its worksheet " + Quoted(part_) + " names a cell " + Quoted(reference) +
                                           ", which is no cell reference");
        return;
      }
      if (!OnSheet(*cell)) {
        OutsideSheet(Quoted(reference));
        return;
      }
      row = static_cast<int>(cell->row);
      column = static_cast<int>(cell->column);
    } else if (column > kWorksheetColumns || row == 0) {
      OutsideSheet(row == 0 ? "before A1" : "right of " + ColumnLetters(kWorksheetColumns) + std::to_string(row));
      return;
    }
    column_ = column;

    CellPaint paint = kUnpainted;
    const auto where = [row, column] { return "cell " + ColumnLetters(column) + std::to_string(row); };
    if (!FormatPaint(style, where, paint)) return;
    if (IsPainted(paint)) {
      Paint(row, column, paint);
    } else if (IsPainted(BehindWhileReading(row, column))) {
      KeepWithoutFill(row, column);
    }
  }

  // What shows behind a cell of the row being read, as WorksheetCells::Behind will tell it.
  CellPaint BehindWhileReading(int row, int column) const {
    // A cell named in another row than its <row>'s keeps its own format, to be sure.
    if (row != row_) return Painted(0);
    if (rowPaint_ != kUnpainted) return rowPaint_;
    const CellPaint columnPaint = sheet_.ColumnFormat(column).paint;
    return columnPaint != kUnpainted ? columnPaint : sheet_.defaultPaint_;
  }

  // What the cell format numbered `style` paints; false after refusing a number past the
  // format table or a format whose fill is past the fill table. A cell without a format
  // number, or an empty one, has format 0. `where` names the cell, row or column for the
  // message, made only when there is one to give.
  template <typename Where>
  bool FormatPaint(const char* style, const Where& where, CellPaint& paint) {
    if (style == nullptr || *style == '\0') {
      paint = sheet_.defaultPaint_;
      return true;
    }
    const auto number = ParseUnsigned(style);
    if (!number) {
      Fail(ReadFault::kMalformedXml,
           "its worksheet " + Quoted(part_) + " gives " + where() + " a cell format " + Quoted(style) + ", no number");
      return false;
    }
    if (*number >= formatPaints_.size()) {
      if (*number == 0) {  // the default format, also without a styles part
        paint = kUnpainted;
        return true;
      }
      Fail(ReadFault::kStylePastTable, "its worksheet " + Quoted(part_) + " gives " + where() + " cell format " +
                                           Count(*number) + ", past the " + Count(formatPaints_.size()) +
                                           " formats of the workbook's style table");
      return false;
    }
    paint = formatPaints_[*number];
    if (paint == kBrokenFill) {
      Fail(ReadFault::kStylePastTable, "its worksheet " + Quoted(part_) + " gives " + where() + " cell format " +
                                           Count(*number) + ", whose fill is past the workbook's fill table");
      return false;
    }
    return true;
  }

  // A row's or column's format: its fill, or kOwnFormatWithoutFill.
  template <typename Where>
  bool OwnFormatPaint(const char* style, const Where& where, CellPaint& paint) {
    if (!FormatPaint(style, where, paint)) return false;
    if (!IsPainted(paint)) paint = kOwnFormatWithoutFill;
    return true;
  }

  void OutsideSheet(const std::string& where) {
    Fail(ReadFault::kCellOutsideSheet, "its worksheet " + Quoted(part_) + " has a cell " + where +
                                           ", past XFD1048576, the last cell a sheet can have");
  }

  // ---------------------------------------------------------------- keeping cells

  void Paint(int row, int column, CellPaint paint) {
    if (!Extend(row, column)) return;
    if (mode_ == Mode::kStreaming) {
      if (!StreamTo(row)) return;
      sheet_.cells_.SetInLastRow(column, paint);
    } else if (mode_ == Mode::kGrid && row <= rows_ && column <= columns_) {
      sheet_.cells_.Set(row, column, paint);
    }
  }

  void KeepWithoutFill(int row, int column) {
    if (mode_ == Mode::kStreaming) {
      if (!MayKeepBelow(row) || !StreamTo(row)) return;
      sheet_.cells_.SetInLastRow(column, kOwnFormatWithoutFill);
      if (PendingBytes(row) > kMostPendingBytes) DropPending();
    } else if (mode_ == Mode::kGrid && row <= rows_ && column <= columns_) {
      sheet_.cells_.Set(row, column, kOwnFormatWithoutFill);
    }
  }

  void KeepRowFormat(int row, const LineFormat& format) {
    std::vector<WorksheetCells::RowRecord>& formats = sheet_.rowFormats_;
    if (mode_ == Mode::kStreaming) {
      if (!MayKeepBelow(row) || !StreamTo(row)) return;
    } else if (mode_ != Mode::kGrid || row > rows_) {
      return;
    }
    if (formats.size() < static_cast<std::size_t>(row)) {
      formats.resize(static_cast<std::size_t>(row),
                     WorksheetCells::Record(LineFormat{.hidden = sheet_.format_.rowsHiddenByDefault}));
    }
    formats[static_cast<std::size_t>(row - 1)] = WorksheetCells::Record(format);
  }

  // Grows the used range to hold (row, column); false when it stops growing: past the limits
  // (then only measured from here on), or in the second reading, which knows it already.
  bool Extend(int row, int column) {
    if (mode_ == Mode::kMeasuring) {
      rows_ = std::max(row, rows_);
      columns_ = std::max(column, columns_);
      mergeRows_ = std::max(row, mergeRows_);
      mergeColumns_ = std::max(column, mergeColumns_);
      return false;
    }
    if (row <= rows_ && column <= columns_) return true;
    const int rows = std::max(row, rows_), columns = std::max(column, columns_);
    if (!Fits(rows, columns)) {
      tooLarge_ = true;
      Measure();
      return Extend(row, column);
    }
    if (mode_ == Mode::kStreaming && ((droppedFromRow_ != 0 && rows >= droppedFromRow_) ||
                                      (droppedFromColumn_ != 0 && columns >= droppedFromColumn_))) {
      // The range now reaches what the stream dropped: the sheet is read again.
      Measure();
      return Extend(row, column);
    }
    if (mode_ == Mode::kGrid) {
      if (!dataDone_) return false;  // the second reading, which sized its grid already
      if (!sheet_.cells_.GrowGrid(rows, columns, mergeMovesLeft_)) {
        if (readAgain_) {
          Fail(ReadFault::kXmlBomb, "its worksheet " + SheetNameText(sheetName_) +
                                        " has merged areas that widen the used range again and again, "
                                        "which no workbook writer makes; refused as unsafe");
          return false;
        }
        Measure();
        return Extend(row, column);
      }
    }
    rows_ = rows;
    columns_ = columns;
    return true;
  }

  bool Fits(int rows, int columns) const {
    return rows <= limits_.mostRows && columns <= limits_.mostColumns &&
           static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(columns) <= limits_.mostCells;
  }

  // Keeps nothing from here on; only measures how far the painted cells reach.
  void Measure() {
    mode_ = Mode::kMeasuring;
    mergeRows_ = rows_;
    mergeColumns_ = columns_;
    sheet_.Clear();
  }

  // Makes `row` the last row kept; false when the rows come out of order, which a stream
  // cannot keep: then they are only measured, and read again.
  bool StreamTo(int row) {
    PaintRows& cells = sheet_.cells_;
    if (!cells.reserved() && !cells.Reserve(limits_.mostCells + kMostPendingBytes / sizeof(CellPaint) + kWorksheetColumns)) {
      OutOfMemory();
      return false;
    }
    if (row < cells.streamedRows()) {
      Measure();
      return false;
    }
    if (row > cells.streamedRows()) {
      CutLastRow();
      cells.StreamTo(row);
    }
    return true;
  }

  // A row keeps nothing right of the used range as it stands when the row ends; should the
  // range widen as far as what was cut, the sheet is read again.
  void CutLastRow() {
    if (sheet_.cells_.streamedRows() == 0) return;
    if (const int cut = sheet_.cells_.CutLastRow(columns_); cut != 0) {
      droppedFromColumn_ = droppedFromColumn_ == 0 ? cut : std::min(droppedFromColumn_, cut);
    }
  }

  void EndRow() {
    if (mode_ == Mode::kStreaming) CutLastRow();
  }

  // Whether a row below the used range may be kept: not once rows there were dropped, nor
  // when it would pass their bound, which drops those kept.
  bool MayKeepBelow(int row) {
    if (row <= rows_) return true;
    if (droppedFromRow_ != 0) return false;
    if (PendingBytes(row) <= kMostPendingBytes) return true;
    DropPending();
    return false;
  }

  // What the rows below the used range take, kept as far as `lastRow`.
  std::uint64_t PendingBytes(int lastRow) const {
    return static_cast<std::uint64_t>(std::max(lastRow - rows_, 0)) * kBytesPerKeptRow +
           sheet_.cells_.WordsPast(rows_) * sizeof(CellPaint);
  }

  void DropPending() {
    sheet_.cells_.DropRowsPast(rows_);
    if (sheet_.rowFormats_.size() > static_cast<std::size_t>(rows_)) sheet_.rowFormats_.resize(static_cast<std::size_t>(rows_));
    droppedFromRow_ = rows_ + 1;
  }

  // The rows are read: they become the grid of the used range.
  void EndData() {
    if (dataDone_) return;
    dataDone_ = true;
    if (mode_ != Mode::kStreaming) return;
    mode_ = Mode::kGrid;
    PaintRows& cells = sheet_.cells_;
    if (!cells.reserved()) {
      if (rows_ > 0 && !cells.Reserve(static_cast<std::uint64_t>(rows_) * static_cast<std::uint64_t>(columns_))) {
        OutOfMemory();
        return;
      }
      cells.StartGrid(rows_, columns_);
      return;
    }
    CutLastRow();
    // The formats of rows below the used range stay (a merged area may reach them); their
    // cells do not.
    lostFromRow_ = cells.FirstRowWithWordsPast(rows_);
    cells.MakeGrid(rows_, columns_);
  }

  // ---------------------------------------------------------------- merged areas

  // A merged area shows its first cell across the whole area. One whose first cell has a fill
  // of its own widens the used range to hold it; any other fills only what lies in it.
  void Merge(const XmlAttributes& attributes) {
    if (!dataDone_) return;  // before the rows, which they cover: no writer puts them there
    const auto area = ParseArea(attributes.Find("ref"));
    if (!area || (area->top == area->bottom && area->left == area->right)) return;
    if (mode_ == Mode::kMeasuring) {
      // The first cell's fill is not known: the area counts if it could have one.
      if (area->top <= mergeRows_ && area->left <= mergeColumns_) {
        mergeRows_ = std::max(mergeRows_, area->bottom);
        mergeColumns_ = std::max(mergeColumns_, area->right);
      }
      return;
    }
    if (mode_ != Mode::kGrid) return;
    const PaintRows& cells = sheet_.cells_;
    const bool inside = area->top <= cells.gridRows() && area->left <= cells.gridColumns();
    const CellPaint first = inside ? cells.At(area->top, area->left) : kUnpainted;
    if (IsPainted(first)) {
      if (!Extend(area->bottom, area->right)) return;
      Fill(*area, first);
      return;
    }
    if (!inside) return;
    const CellPaint behind = first == kUnpainted ? sheet_.Behind(area->top, area->left) : kOwnFormatWithoutFill;
    Fill(Area{area->top, area->left, std::min(area->bottom, cells.gridRows()), std::min(area->right, cells.gridColumns())},
         IsPainted(behind) ? behind : kOwnFormatWithoutFill, true);
  }

  void Fill(const Area& area, CellPaint paint, bool keepFirst = false) {
    const std::uint64_t cells = static_cast<std::uint64_t>(area.bottom - area.top + 1) *
                                static_cast<std::uint64_t>(area.right - area.left + 1);
    if (cells > mergeFillsLeft_) {
      Fail(ReadFault::kXmlBomb, "its worksheet " + SheetNameText(sheetName_) +
                                    " has merged areas that overlap again and again, which no workbook "
                                    "writer makes; refused as unsafe");
      return;
    }
    mergeFillsLeft_ -= cells;
    for (int row = area.top; row <= area.bottom; ++row) {
      for (int column = area.left; column <= area.right; ++column) {
        if (!keepFirst || row != area.top || column != area.left) sheet_.cells_.Set(row, column, paint);
      }
    }
  }

  // ---------------------------------------------------------------- the end

  // The grid cut to the last row and column that show a fill of their own: cells overwritten
  // after they widened the range, and areas counted before their first cell was known, leave
  // nothing past it.
  void ShrinkToPaintedCells() {
    PaintRows& cells = sheet_.cells_;
    int rows = 0, columns = 0;
    for (int row = 1; row <= cells.gridRows(); ++row) {
      for (int column = 1; column <= cells.gridColumns(); ++column) {
        if (IsPainted(cells.At(row, column))) {
          rows = row;
          columns = std::max(columns, column);
        }
      }
    }
    if (rows != cells.gridRows() || columns != cells.gridColumns()) cells.ShrinkGrid(rows, columns);
    if (sheet_.rowFormats_.size() > static_cast<std::size_t>(rows)) sheet_.rowFormats_.resize(static_cast<std::size_t>(rows));
    sheet_.rows_ = rows;
    sheet_.columns_ = columns;
  }

  ReadStatus TooLarge() const {
    const std::uint64_t area = static_cast<std::uint64_t>(rows_) * static_cast<std::uint64_t>(columns_);
    std::string reason = "its worksheet " + SheetNameText(sheetName_) + " is painted as far as " + ColumnLetters(columns_) +
                         std::to_string(rows_) + ": a used range of " + Count(static_cast<std::uint64_t>(columns_)) +
                         " x " + Count(static_cast<std::uint64_t>(rows_)) + " cells, ";
    reason += area > limits_.mostCells ? "more than the " + Count(limits_.mostCells) + " cells Tessarin draws"
                                       : "more than the " + Count(static_cast<std::uint64_t>(limits_.mostColumns)) +
                                             " x " + Count(static_cast<std::uint64_t>(limits_.mostRows)) +
                                             " pixels of the largest picture it writes";
    return ReadStatus::Fail(ReadFault::kTooLarge, reason);
  }

  ReadStatus NothingToDraw() const {
    return ReadStatus::Fail(ReadFault::kNothingToDraw, "its worksheet " + SheetNameText(sheetName_) +
                                                           " has no cell filled with a colour: there is nothing to draw");
  }

  void OutOfMemory() { Fail(ReadFault::kOutOfMemory, "there is not enough memory to read it"); }

  std::string part_;
  std::string sheetName_;
  const std::vector<CellPaint>& formatPaints_;
  const SheetLimits& limits_;
  WorksheetCells& sheet_;
  Mode mode_ = Mode::kStreaming;
  bool readAgain_ = false;
  bool dataDone_ = false;
  bool tooLarge_ = false;
  Section section_ = Section::kOther;
  int row_ = 0;
  int column_ = 0;
  CellPaint rowPaint_ = kUnpainted;
  int columnFormats_ = 0;
  // The used range so far: painted cells and merged areas whose first cell is painted.
  int rows_ = 0;
  int columns_ = 0;
  // While measuring: as far as merged areas may reach.
  int mergeRows_ = 0;
  int mergeColumns_ = 0;
  // What the stream dropped, from where: rows below the used range, cells right of it, and
  // cells of rows below it once the rows became the grid. 0: nothing.
  int droppedFromRow_ = 0;
  int droppedFromColumn_ = 0;
  int lostFromRow_ = 0;
  std::uint64_t mergeMovesLeft_;
  std::uint64_t mergeFillsLeft_;
};

ReadStatus ReadWorksheetCells(ZipPackage& package, std::string_view part, std::string_view sheetName,
                              const std::vector<CellPaint>& formatPaints, const SheetLimits& limits,
                              WorksheetCells& cells) {
  cells = WorksheetCells();
  WorksheetHandler streaming(part, sheetName, formatPaints, limits, cells);
  ReadStatus status = ReadXmlPart(package, part, streaming);
  if (!status.ok()) return status;
  int rows = 0, columns = 0;
  if (!streaming.MustReadAgain(rows, columns)) return streaming.Finish();

  cells = WorksheetCells();
  WorksheetHandler again(part, sheetName, formatPaints, limits, cells);
  if (!again.ReadIntoGrid(rows, columns)) {
    return ReadStatus::Fail(ReadFault::kOutOfMemory, "there is not enough memory to read it");
  }
  status = ReadXmlPart(package, part, again, PartReading::kAgain);
  if (!status.ok()) return status;
  again.MustReadAgain(rows, columns);
  return again.Finish();
}
