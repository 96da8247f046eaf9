#include "render/engine/workbooks_collection.h"

#include <array>

#include "render/engine/spreadsheet_application.h"
#include "render/engine/workbook_object.h"

Status WorkbooksCollection::Count(MemberCall& call) {
  return call.Return(Variant::Int32(static_cast<std::int32_t>(Application().WorkbookCount())));
}

// Only a blank workbook can be made: there are no template files to open.
Status WorkbooksCollection::Add(MemberCall& call) {
  if (!call.Argument(0).IsMissing()) return Status::E_NOTIMPL;
  WorkbookModel& workbook = Application().AddWorkbook();
  return call.Return(Variant::Object(MakeRef<WorkbookObject>(Application(), workbook)));
}
