#include "render/engine/range_object.h"

#include <array>
#include <optional>

#include "render/engine/interior_object.h"

namespace {

// Reads a size put (a number, or a text that holds one) and checks it against 0..limit.
// Out of range is the member's own error, as the spreadsheet raises it.
Status PutSize(const Variant& value, double limit, std::optional<double>& size) {
  double number = 0;
  const Status status = ToDouble(value, number);
  if (Failed(status)) return status;
  if (!(number >= 0 && number <= limit)) return Status::DISP_E_EXCEPTION;
  size = number;
  return Status::S_OK;
}

}  // namespace

Status RangeObject::Interior(MemberCall& call) {
  return call.Return(Variant::Object(MakeRef<InteriorObject>(Application(), *sheet_, area_)));
}

// Every row has the sheet's one height, so any range reads it.
Status RangeObject::RowHeight(MemberCall& call) {
  if (call.IsGet()) return call.Return(Variant::Double(sheet_->rowHeight.value_or(kDefaultRowHeight)));
  if (!area_.SpansAllRows()) return Status::E_NOTIMPL;
  return PutSize(call.PutValue(), kMaxRowHeight, sheet_->rowHeight);
}

Status RangeObject::ColumnWidth(MemberCall& call) {
  if (call.IsGet()) {
    return call.Return(Variant::Double(sheet_->columnWidth.value_or(kDefaultColumnWidth)));
  }
  if (!area_.SpansAllColumns()) return Status::E_NOTIMPL;
  return PutSize(call.PutValue(), kMaxColumnWidth, sheet_->columnWidth);
}
