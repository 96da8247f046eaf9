#include "render/spreadsheet_link.h"

#include <array>
#include <optional>
#include <span>

#include "render/automation/call_arguments.h"
#include "render/automation/spreadsheet_type_library.h"
#include "render/automation/type_info.h"
#include "render/automation/variant.h"

namespace {

// SaveAs's arguments after the file name, all omitted so that the application writes its
// default format, or all but the file format; the last parameter (Local) is left out
// altogether.
constexpr int kSaveAsArgumentsAfterFilename = 8;

// A request from a link: made in the neutral locale, as the links always do.
Status Request(const ObjectRef& target, DispatchId member, InvokeKind kind,
               std::span<const Variant> positional, Variant* result,
               ExceptionInfo* exception = nullptr) {
  return target->Invoke(member, kind, CallArguments{positional, nullptr}, result, kNeutralLocale,
                        exception);
}

Status Put(const ObjectRef& target, DispatchId member, const Variant& value) {
  Variant ignored;
  return target->Invoke(member, InvokeKind::PropertyPut, CallArguments{{}, &value}, &ignored,
                        kNeutralLocale, nullptr);
}

// Asks `target` for an object; `handle` takes it only when one comes back, so a refused
// request leaves the handle as it was.
bool RequestObject(const ObjectRef& target, DispatchId member, InvokeKind kind,
                   std::span<const Variant> positional, ObjectRef& handle) {
  Variant result;
  if (Failed(Request(target, member, kind, positional, &result))) return false;
  if (result.Type() != VariantType::Object || !result.AsObject()) return false;
  handle = result.TakeObject();
  return true;
}

// The kinds each by-name operation tries, in its order.
constexpr std::array kGetOrder{InvokeKind::PropertyGet, InvokeKind::Method};
constexpr std::array kSetOrder{InvokeKind::PropertyPut, InvokeKind::PropertyPutRef,
                               InvokeKind::Method};
constexpr std::array kCallOrder{InvokeKind::Method, InvokeKind::PropertyGet,
                                InvokeKind::PropertyPut, InvokeKind::PropertyPutRef};

// Binds `name` on the object's type information, for the first of the kinds in `order`
// that it answers to.
std::optional<MemberDescription> BindByName(const ComObject& object, std::string_view name,
                                            std::span<const InvokeKind> order) {
  if (object.IsEmpty()) return std::nullopt;
  const TypeInfo* type = object.Get()->GetTypeInfo(kUserDefaultLocale);
  if (type == nullptr) return std::nullopt;
  const Binding binding = type->Bind(name, order);
  if (Failed(binding.status)) return std::nullopt;
  return binding.member;
}

bool ArgumentsFit(const MemberDescription& member, int given) {
  return given <= member.parameterCount || member.variableArguments;
}

// Puts `value` by name: a property put, a put by reference, or a method, whichever binds
// first, with the value as the named argument of a put.
bool SetByName(const ComObject& object, std::string_view name, const Variant& value) {
  const auto member = BindByName(object, name, kSetOrder);
  if (!member || !ArgumentsFit(*member, 1)) return false;
  Variant ignored;
  return Succeeded(object.Get()->Invoke(member->id, member->kind, CallArguments{{}, &value},
                                        &ignored, kUserDefaultLocale, nullptr));
}

// The program's text as the application takes it: the system code page is UTF-8 here, so the
// bytes pass unchanged; no text is a null string. The caller's text is lent for the call.
Variant TextArgument(std::string_view text) {
  return text.empty() ? Variant::NullString() : Variant::LentString(text);
}

}  // namespace

ApplicationLink::ApplicationLink(const AutomationRegistry& registry) : registry_(&registry) {}

bool ApplicationLink::StartApplication() {
  ReleaseApplication();
  return Succeeded(registry_->CreateInstance(kSpreadsheetProgrammaticId, application_));
}

void ApplicationLink::SetApplicationCaption(const std::string& text) {
  if (application_) Put(application_, SpreadsheetMember::Caption, Variant::LentString(text));
}

void ApplicationLink::SetApplicationVisible(bool visible) {
  if (application_) Put(application_, SpreadsheetMember::Visible, Variant::Bool(visible));
}

void ApplicationLink::ReleaseApplication() { application_.Reset(); }

bool WorkbookLink::CreateWorkbook(const ApplicationLink& application) {
  ReleaseWorkbook();
  if (!application.application_) return false;
  // One unit: the first refused request ends it, keeping the handles filled before it.
  const std::array templateOmitted{Variant::Missing()};
  const std::array firstSheet{Variant::Int32(1)};
  if (!RequestObject(application.application_, SpreadsheetMember::Workbooks, InvokeKind::PropertyGet, {},
                     workbooks_)) {
    return true;
  }
  if (!RequestObject(workbooks_, SpreadsheetMember::Add, InvokeKind::Method, templateOmitted, workbook_)) return true;
  if (!RequestObject(workbook_, SpreadsheetMember::Sheets, InvokeKind::PropertyGet, {}, sheets_)) return true;
  RequestObject(sheets_, SpreadsheetMember::Item, InvokeKind::PropertyGet, firstSheet, worksheet_);
  return true;
}

void WorkbookLink::ActivateWorkbook() {
  if (workbook_) Request(workbook_, SpreadsheetMember::Activate, InvokeKind::Method, {}, nullptr);
}

void WorkbookLink::SelectSheet(std::int32_t index) {
  if (!sheets_) return;
  const std::array sheetIndex{Variant::Int32(index)};
  RequestObject(sheets_, SpreadsheetMember::Item, InvokeKind::PropertyGet, sheetIndex, worksheet_);
}

namespace {

// Every cell stores two addresses, nearly always as long as the ones before: resized (which
// then changes nothing) and copied in place.
void StoreText(std::string& text, std::string_view from) {
  text.resize(from.size());
  std::char_traits<char>::copy(text.data(), from.data(), from.size());
}

}  // namespace

void WorkbookLink::SetRangeCell1(std::string_view address) { StoreText(cell1_, address); }

void WorkbookLink::SetRangeCell2(std::string_view address) {
  if (!worksheet_) return;
  StoreText(cell2_, address);
  // Both corners are lent for the request, as a caller lends its strings to a call.
  const std::array corners{Variant::LentString(cell1_), Variant::LentString(cell2_)};
  RequestObject(worksheet_, SpreadsheetMember::Range, InvokeKind::PropertyGet, corners, range_);
}

SheetSaveResult WorkbookLink::SaveSheetAs(const std::string& fileName, SaveFormat format) {
  if (!workbook_ || !worksheet_) return {false, Status::E_FAIL, "there is no worksheet to save"};
  std::array<Variant, 1 + kSaveAsArgumentsAfterFilename> arguments;
  arguments[0] = Variant::LentString(fileName);
  for (std::size_t i = 1; i < arguments.size(); ++i) arguments[i] = Variant::Missing();
  if (format == SaveFormat::kOpenDocumentSpreadsheet) arguments[1] = Variant::Int32(kOpenDocumentSpreadsheetFormat);
  Variant ignored;
  ExceptionInfo exception;
  const Status status = Request(worksheet_, SpreadsheetMember::SaveAs, InvokeKind::Method,
                                arguments, &ignored, &exception);
  if (Succeeded(status)) return {true, Status::S_OK, {}};
  // The application's own reason when it gave one, else the request's failure.
  if (status == Status::DISP_E_EXCEPTION && Failed(exception.code)) {
    return {false, exception.code, std::move(exception.description)};
  }
  return {false, status, "the spreadsheet application refused to save (" + StatusName(status) + ")"};
}

void WorkbookLink::ReleaseWorkbook() {
  workbook_.Reset();
  workbooks_.Reset();
  range_.Reset();
  worksheet_.Reset();
  sheets_.Reset();
  cell1_.clear();
  cell2_.clear();
}

ComObject GetObjectProperty(const ComObject& object, std::string_view name) {
  const auto member = BindByName(object, name, kGetOrder);
  if (!member) return {};
  Variant result;
  if (Failed(object.Get()->Invoke(member->id, member->kind, CallArguments{}, &result,
                                  kUserDefaultLocale, nullptr))) {
    return {};
  }
  if (result.Type() != VariantType::Object) return {};
  return ComObject(result.TakeObject());
}

bool SetObjectProperty(const ComObject& object, std::string_view name, std::int32_t value) {
  return SetByName(object, name, Variant::Int32(value));
}

bool SetObjectProperty(const ComObject& object, std::string_view name, const std::string& text) {
  return SetByName(object, name, TextArgument(text));
}

bool SetObjectProperty(const ComObject& object, std::string_view name, const char* text) {
  return SetByName(object, name, TextArgument(text == nullptr ? std::string_view() : text));
}

bool SetObjectProperty(const ComObject& object, std::string_view name, double value) {
  return SetByName(object, name, Variant::Double(value));
}

bool SetObjectProperty(const ComObject& object, std::string_view name, bool value) {
  return SetByName(object, name, Variant::Bool(value));
}

void CallObjectMethod(const ComObject& object, std::string_view name) {
  const auto member = BindByName(object, name, kCallOrder);
  if (!member) return;
  Variant ignored;
  object.Get()->Invoke(member->id, member->kind, CallArguments{}, &ignored, kUserDefaultLocale,
                       nullptr);
}

void ClearObject(ComObject& object) { object.object_.Reset(); }
