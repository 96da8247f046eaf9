#include "render/engine/spreadsheet_application.h"

#include <array>

#include "render/engine/workbook_object.h"
#include "render/engine/workbooks_collection.h"

namespace {

// Stores a boolean setting from a put, or returns it for a get.
Status GetOrPutFlag(bool& setting, MemberCall& call) {
  if (call.IsGet()) return call.Return(Variant::Bool(setting));
  return ToBool(call.PutValue(), setting);
}

}  // namespace

WorkbookModel& SpreadsheetApplication::AddWorkbook() {
  auto workbook = std::make_unique<WorkbookModel>();
  workbook->name = "Book" + std::to_string(++workbooksMade_);
  workbook->sheets.push_back(std::make_unique<SheetModel>());
  workbook->sheets.back()->name = "Sheet1";
  workbooks_.push_back(std::move(workbook));
  activeWorkbook_ = workbooks_.back().get();
  return *workbooks_.back();
}

Status SpreadsheetApplication::Workbooks(MemberCall& call) {
  return call.Return(Variant::Object(MakeRef<WorkbooksCollection>(*this)));
}

// Nothing (an empty object) before the first workbook.
Status SpreadsheetApplication::ActiveWorkbook(MemberCall& call) {
  return call.Return(Variant::Object(activeWorkbook_ == nullptr
                                         ? ObjectRef()
                                         : MakeRef<WorkbookObject>(*this, *activeWorkbook_)));
}

Status SpreadsheetApplication::Caption(MemberCall& call) {
  if (call.IsGet()) return call.Return(Variant::String(caption_));
  return ToString(call.PutValue(), caption_);
}

Status SpreadsheetApplication::Visible(MemberCall& call) { return GetOrPutFlag(visible_, call); }

Status SpreadsheetApplication::DisplayAlertsMember(MemberCall& call) {
  return GetOrPutFlag(displayAlerts_, call);
}

// Unsaved workbooks are dropped without asking: nothing here can show a question.
Status SpreadsheetApplication::Quit(MemberCall&) {
  quit_ = true;
  return Status::S_OK;
}
