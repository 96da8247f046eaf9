#pragma once

#include <memory>
#include <optional>

#include "render/workbook/deflated_part.h"
#include "render/workbook/fill_colour.h"
#include "render/workbook/sheet_content.h"

// A sheet's styles and worksheet parts, deflated and ready for the package.
struct SheetPartsAhead {
  DeflatedPart styles;
  DeflatedPart worksheet;
};

// Writes and deflates a sheet's finished rows, and the fills and formats of their colours,
// on a second core while the rows after them are still being filled, so that a save finds
// most of its work done. The rows are numbered, written and deflated exactly as a save of
// the whole sheet would; only the deflated streams are cut at each row.
//
// The rows are copied when they are given, and a save checks them against the sheet as it
// then is: a row changed after it was given makes the save write the whole sheet itself.
class SheetSavingAhead {
 public:
  // Below this many cells in the rows finished, the save is quick enough on its own, and a
  // second thread would cost more than it saves.
  static constexpr long long kCellsWorthIt = 1 << 16;

  SheetSavingAhead();
  ~SheetSavingAhead();  // stops the second core's work and drops it
  SheetSavingAhead(const SheetSavingAhead&) = delete;
  SheetSavingAhead& operator=(const SheetSavingAhead&) = delete;

  // The next row of the sheet is finished (rows come 1, 2, 3, … each once): its `columns`
  // fills are copied. Nothing when the work was abandoned or taken.
  void RowFinished(const FillColour* fills, int columns);
  // How many rows were given.
  int RowsFinished() const { return rowsGiven_; }
  // A finished row is being changed: the work stops, and what was done is dropped.
  void Abandon();

  // The styles and worksheet parts of `sheet`, once the rows not yet given are written too.
  // Nothing when the work was abandoned or failed, when a row given is no longer the
  // sheet's, when most of the sheet's rows were not given ahead, or when the sheet has more
  // colours than a workbook keeps (a save reduces them). The work is taken either way.
  std::optional<SheetPartsAhead> TakeParts(const SheetContent& sheet);

 private:
  class Work;

  // Whether the first `rows` rows given are still those of `sheet`.
  bool RowsStillTheSheets(const SheetContent& sheet, int rows) const;

  std::unique_ptr<Work> work_;
  int rowsGiven_ = 0;
  bool stopped_ = false;
};
