#pragma once

#include <array>
#include <optional>
#include <span>

#include "render/engine/cell_rect.h"
#include "render/engine/engine_object.h"
#include "render/engine/workbook_model.h"

// One worksheet: its ranges (by A1-style reference, or all its cells) and saving the
// workbook.
class WorksheetObject final : public HandledBy<WorksheetObject, ApplicationChild> {
 public:
  WorksheetObject(SpreadsheetApplication& application, SheetModel& sheet)
      : HandledBy(application), sheet_(&sheet) {}

  SheetModel& Sheet() const { return *sheet_; }

  static constexpr const TypeInfo& kType = kWorksheetType;

 private:
  friend HandledBy;

  Status Name(MemberCall& call);
  Status Range(MemberCall& call);
  Status Cells(MemberCall& call);
  Status SaveAs(MemberCall& call);
  std::optional<CellRect> AreaOf(const Variant& corner) const;

  // The handler of each member but "Application", which every class answers alike.
  static constexpr std::array<MemberHandler<WorksheetObject>, 4> kHandlers{{
      {SpreadsheetMember::Cells, &WorksheetObject::Cells},
      {SpreadsheetMember::Name, &WorksheetObject::Name},
      {SpreadsheetMember::Range, &WorksheetObject::Range},
      {SpreadsheetMember::SaveAs, &WorksheetObject::SaveAs},
  }};

  SheetModel* sheet_;
};
