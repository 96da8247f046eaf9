#pragma once

#include <array>
#include <span>

#include "render/engine/engine_object.h"

// The application's Workbooks collection: counts the open workbooks and adds new ones.
class WorkbooksCollection final : public HandledBy<WorkbooksCollection, ApplicationChild> {
 public:
  explicit WorkbooksCollection(SpreadsheetApplication& application)
      : HandledBy(application) {}

  static constexpr const TypeInfo& kType = kWorkbooksType;

 private:
  friend HandledBy;

  Status Count(MemberCall& call);
  Status Add(MemberCall& call);

  // The handler of each member but "Application", which every class answers alike.
  static constexpr std::array<MemberHandler<WorkbooksCollection>, 2> kHandlers{{
      {SpreadsheetMember::Add, &WorkbooksCollection::Add},
      {SpreadsheetMember::Count, &WorkbooksCollection::Count},
  }};
};
