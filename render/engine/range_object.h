#pragma once

#include <array>
#include <span>

#include "render/engine/cell_rect.h"
#include "render/engine/engine_object.h"
#include "render/engine/workbook_model.h"

// A rectangle of cells on one worksheet: its interior, and the height of its rows and the
// width of its columns. Sizes are kept for the whole sheet only, so a size put is accepted
// only on a range that covers every row (height) or every column (width).
class RangeObject final : public HandledBy<RangeObject, ApplicationChild> {
 public:
  RangeObject(SpreadsheetApplication& application, SheetModel& sheet, const CellRect& area)
      : HandledBy(application), sheet_(&sheet), area_(area) {}

  const SheetModel& Sheet() const { return *sheet_; }
  const CellRect& Area() const { return area_; }

  // The limits the spreadsheet puts on sizes: points for a row, characters for a column.
  static constexpr double kMaxRowHeight = 409;
  static constexpr double kMaxColumnWidth = 255;

  static constexpr const TypeInfo& kType = kRangeType;

 private:
  friend HandledBy;

  Status Interior(MemberCall& call);
  Status RowHeight(MemberCall& call);
  Status ColumnWidth(MemberCall& call);

  // The handler of each member but "Application", which every class answers alike.
  static constexpr std::array<MemberHandler<RangeObject>, 3> kHandlers{{
      {SpreadsheetMember::ColumnWidth, &RangeObject::ColumnWidth},
      {SpreadsheetMember::Interior, &RangeObject::Interior},
      {SpreadsheetMember::RowHeight, &RangeObject::RowHeight},
  }};

  SheetModel* sheet_;
  CellRect area_;
};
