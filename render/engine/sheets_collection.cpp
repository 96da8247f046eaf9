#include "render/engine/sheets_collection.h"

#include <array>

#include "render/automation/ascii_case.h"
#include "render/engine/worksheet_object.h"

SheetModel* SheetsCollection::FindSheet(const Variant& index, Status& status) const {
  auto& sheets = workbook_->sheets;
  if (index.Type() == VariantType::String) {
    for (auto& sheet : sheets) {
      if (EqualsIgnoringAsciiCase(sheet->name, index.AsString())) return sheet.get();
    }
    status = Status::DISP_E_BADINDEX;
    return nullptr;
  }
  std::int32_t number = 0;
  status = ToInt32(index, number);
  if (Failed(status)) return nullptr;
  if (number < 1 || static_cast<std::size_t>(number) > sheets.size()) {
    status = Status::DISP_E_BADINDEX;
    return nullptr;
  }
  return sheets[static_cast<std::size_t>(number - 1)].get();
}

Status SheetsCollection::Count(MemberCall& call) {
  return call.Return(Variant::Int32(static_cast<std::int32_t>(workbook_->sheets.size())));
}

Status SheetsCollection::Item(MemberCall& call) {
  Status status = Status::S_OK;
  SheetModel* sheet = FindSheet(call.Argument(0), status);
  if (sheet == nullptr) return status;
  return call.Return(Variant::Object(MakeRef<WorksheetObject>(Application(), *sheet)));
}
