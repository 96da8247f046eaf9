#include "render/engine/worksheet_object.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "render/automation/ascii_case.h"
#include "render/engine/range_object.h"
#include "render/engine/spreadsheet_application.h"
#include "render/workbook/ods_writer.h"
#include "render/workbook/xlsx_writer.h"

namespace {

// Two file formats are written: the default workbook and the OpenDocument spreadsheet. None
// of the other options (passwords, backups, code pages) is modelled: anything but an omitted
// argument is refused rather than ignored, as is any other format.
Status ReadSaveOptions(const CallArguments& arguments, std::int32_t& format) {
  format = kOpenXmlWorkbookFormat;
  const auto& given = arguments.positional;
  for (std::size_t i = 1; i < given.size(); ++i) {
    if (given[i].IsMissing()) continue;
    const bool namesAWrittenFormat = i == 1 && Succeeded(ToInt32(given[i], format)) &&
                                     (format == kOpenXmlWorkbookFormat || format == kOpenDocumentSpreadsheetFormat);
    if (!namesAWrittenFormat) return Status::E_NOTIMPL;
  }
  return Status::S_OK;
}

// Whether two texts are the same, byte for byte. Cell addresses fit a word, which is
// compared whole rather than through a call to memcmp.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.size() > 8) return a == b;
  return ascii_case::LoadShort(a.data(), a.size()) == ascii_case::LoadShort(b.data(), b.size());
}

SheetContent ContentOf(SheetModel& sheet) {
  SheetContent content;
  content.name = sheet.name;
  content.fills = sheet.cells.PackedFills();
  content.rows = sheet.cells.Rows();
  content.columns = sheet.cells.Columns();
  content.rowHeight = sheet.rowHeight;
  content.columnWidth = sheet.columnWidth;
  return content;
}

// The storage code that names why a save failed, from the system's error number.
Status SaveFailureCode(int systemError) {
  switch (systemError) {
    case ENOSPC:
    case EDQUOT: return Status::STG_E_MEDIUMFULL;
    case EACCES:
    case EPERM: return Status::E_ACCESSDENIED;
    case ENOENT:
    case ENOTDIR: return Status::STG_E_PATHNOTFOUND;
    case EROFS: return Status::STG_E_DISKISWRITEPROTECTED;
    case EFBIG: return Status::STG_E_DOCFILETOOLARGE;
    case EISDIR:
    case EINVAL:
    case ENAMETOOLONG: return Status::STG_E_INVALIDNAME;
    case ENOMEM: return Status::E_OUTOFMEMORY;
    case 0: return Status::E_FAIL;
    default: return Status::STG_E_WRITEFAULT;
  }
}

}  // namespace

Status WorksheetObject::Name(MemberCall& call) { return call.Return(Variant::String(sheet_->name)); }

// A corner of Range is a reference text or a range of this same sheet.
std::optional<CellRect> WorksheetObject::AreaOf(const Variant& corner) const {
  if (corner.Type() == VariantType::String) return ParseCellReference(corner.AsString());
  if (corner.Type() == VariantType::Object) {
    const auto* range = dynamic_cast<const RangeObject*>(corner.AsObject().Get());
    if (range != nullptr && &range->Sheet() == sheet_) return range->Area();
  }
  return std::nullopt;
}

// A reference the sheet cannot read fails as the spreadsheet's Range does: with an error
// raised by the member, not a type mismatch.
Status WorksheetObject::Range(MemberCall& call) {
  const Variant& firstCorner = call.Argument(0);
  const Variant& secondCorner = call.Argument(1);
  // Nearly always a text: read here, without a call.
  auto area = firstCorner.Type() == VariantType::String ? ParseCellReference(firstCorner.AsString())
                                                        : AreaOf(firstCorner);
  if (!area) return Status::DISP_E_EXCEPTION;
  // A second corner written as the first (a one-cell range, as a conversion asks for every
  // cell) names the same area, so it is not read again.
  const bool sameText = firstCorner.Type() == VariantType::String &&
                        secondCorner.Type() == VariantType::String &&
                        SameText(firstCorner.AsString(), secondCorner.AsString());
  if (!secondCorner.IsMissing() && !sameText) {
    const auto second = AreaOf(secondCorner);
    if (!second) return Status::DISP_E_EXCEPTION;
    area = BoundingRect(*area, *second);
  }
  return call.Return(Variant::Object(MakeRef<RangeObject>(Application(), *sheet_, *area)));
}

Status WorksheetObject::Cells(MemberCall& call) {
  return call.Return(Variant::Object(MakeRef<RangeObject>(Application(), *sheet_, kWholeSheet)));
}

// Saves the workbook, which holds this one sheet, under exactly the name given, in the format
// given (the default workbook when none is). With alerts on, an existing file would need
// someone to confirm its replacement; nobody can, so the save is refused as if the
// replacement had been declined. A failure says why to a caller that asks: a storage code and
// the writer's own words.
Status WorksheetObject::SaveAs(MemberCall& call) {
  std::string fileName;
  const Status read = ToString(call.Argument(0), fileName);
  if (Failed(read)) return read;
  if (fileName.empty()) return call.Raise(Status::STG_E_INVALIDNAME, "no file name was given");
  std::int32_t format = 0;
  const Status options = ReadSaveOptions(call.Arguments(), format);
  if (Failed(options)) return options;
  std::error_code ignored;
  if (Application().DisplayAlerts() && std::filesystem::exists(fileName, ignored)) {
    return call.Raise(Status::STG_E_FILEALREADYEXISTS,
                      "a file of that name exists, and replacing it needs a confirmation");
  }
  const SaveOutcome saved = format == kOpenDocumentSpreadsheetFormat
                                ? WriteOpenDocumentSpreadsheet(fileName, ContentOf(*sheet_))
                                : WriteWorkbook(fileName, ContentOf(*sheet_));
  if (saved.written) return Status::S_OK;
  return call.Raise(SaveFailureCode(saved.systemError), saved.reason);
}
