#include "render/engine/interior_object.h"

#include <array>

Status InteriorObject::Color(MemberCall& call) {
  std::int32_t colour = 0;
  const Status status = ToInt32(call.PutValue(), colour);
  if (Failed(status)) return status;
  // A value outside the colour cube is the member's own error; the cells keep their fill.
  if (colour < 0 || colour > kMaxColour) return Status::DISP_E_EXCEPTION;
  if (!sheet_->cells.Fill(area_, static_cast<std::uint32_t>(colour))) return Status::E_OUTOFMEMORY;
  return Status::S_OK;
}
