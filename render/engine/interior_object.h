#pragma once

#include <array>
#include <span>

#include "render/engine/cell_rect.h"
#include "render/engine/engine_object.h"
#include "render/engine/workbook_model.h"

// The interior of a range: setting its colour fills every cell of the range.
class InteriorObject final : public HandledBy<InteriorObject, ApplicationChild> {
 public:
  InteriorObject(SpreadsheetApplication& application, SheetModel& sheet, const CellRect& area)
      : HandledBy(application), sheet_(&sheet), area_(area) {}

  // Colours are 0x00BBGGRR: red in the low byte, nothing above blue.
  static constexpr std::int32_t kMaxColour = 0xFFFFFF;

  static constexpr const TypeInfo& kType = kInteriorType;

 private:
  friend HandledBy;

  Status Color(MemberCall& call);

  // The handler of each member but "Application", which every class answers alike.
  static constexpr std::array<MemberHandler<InteriorObject>, 1> kHandlers{{
      {SpreadsheetMember::Color, &InteriorObject::Color},
  }};

  SheetModel* sheet_;
  CellRect area_;
};
