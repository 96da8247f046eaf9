#include "render/engine/workbook_object.h"

#include <array>

#include "render/engine/sheets_collection.h"
#include "render/engine/spreadsheet_application.h"

Status WorkbookObject::Name(MemberCall& call) { return call.Return(Variant::String(workbook_->name)); }

Status WorkbookObject::Activate(MemberCall&) {
  Application().ActivateWorkbook(*workbook_);
  return Status::S_OK;
}

Status WorkbookObject::Sheets(MemberCall& call) {
  return call.Return(Variant::Object(MakeRef<SheetsCollection>(Application(), *workbook_)));
}
