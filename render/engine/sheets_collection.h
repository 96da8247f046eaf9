#pragma once

#include <array>
#include <span>

#include "render/engine/engine_object.h"
#include "render/engine/workbook_model.h"

// A workbook's sheets: their count, and one sheet by its 1-based index or by its name.
class SheetsCollection final : public HandledBy<SheetsCollection, ApplicationChild> {
 public:
  SheetsCollection(SpreadsheetApplication& application, WorkbookModel& workbook)
      : HandledBy(application), workbook_(&workbook) {}

  static constexpr const TypeInfo& kType = kSheetsType;

 private:
  friend HandledBy;

  Status Count(MemberCall& call);
  Status Item(MemberCall& call);
  SheetModel* FindSheet(const Variant& index, Status& status) const;

  // The handler of each member but "Application", which every class answers alike.
  static constexpr std::array<MemberHandler<SheetsCollection>, 2> kHandlers{{
      {SpreadsheetMember::Count, &SheetsCollection::Count},
      {SpreadsheetMember::Item, &SheetsCollection::Item},
  }};

  WorkbookModel* workbook_;
};
