#pragma once

#include <array>
#include <span>

#include "render/engine/engine_object.h"
#include "render/engine/workbook_model.h"

// One workbook: its name, its sheets, and making it the active workbook.
class WorkbookObject final : public HandledBy<WorkbookObject, ApplicationChild> {
 public:
  WorkbookObject(SpreadsheetApplication& application, WorkbookModel& workbook)
      : HandledBy(application), workbook_(&workbook) {}

  static constexpr const TypeInfo& kType = kWorkbookType;

 private:
  friend HandledBy;

  Status Name(MemberCall& call);
  Status Activate(MemberCall& call);
  Status Sheets(MemberCall& call);

  // The handler of each member but "Application", which every class answers alike.
  static constexpr std::array<MemberHandler<WorkbookObject>, 4> kHandlers{{
      {SpreadsheetMember::Activate, &WorkbookObject::Activate},
      {SpreadsheetMember::Name, &WorkbookObject::Name},
      {SpreadsheetMember::Sheets, &WorkbookObject::Sheets},
      // Every sheet the engine makes is a worksheet.
      {SpreadsheetMember::Worksheets, &WorkbookObject::Sheets},
  }};

  WorkbookModel* workbook_;
};
