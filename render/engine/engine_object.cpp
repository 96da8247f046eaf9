#include "render/engine/engine_object.h"

#include <new>
#include <utility>

#include "render/engine/spreadsheet_application.h"

const Variant MemberCall::kOmitted = Variant::Missing();

Status MemberCall::Raise(Status code, std::string description) {
  if (exception_ != nullptr) *exception_ = ExceptionInfo{code, std::move(description)};
  return Status::DISP_E_EXCEPTION;
}

const TypeInfo* EngineObject::GetTypeInfo(LocaleId) const { return &type_; }

Status EngineObject::Invoke(DispatchId member, InvokeKind kind, const CallArguments& arguments,
                            Variant* result, LocaleId, ExceptionInfo* exception) {
  if (Application().HasQuit()) return Status::RPC_E_DISCONNECTED;
  const MemberInfo* row = nullptr;
  const Status checked = type_.CheckInvocation(member, kind, arguments, &row);
  if (Failed(checked)) return checked;
  MemberCall call(kind, arguments, result, exception);
  if (member == SpreadsheetMember::Application) {
    return call.Return(Variant::Object(ObjectRef(&Application())));
  }
  // Running out of memory is a result like any other failure: nothing is thrown to callers.
  try {
    return RunMember(*row, call);
  } catch (const std::bad_alloc&) {
    return Status::E_OUTOFMEMORY;
  }
}

ApplicationChild::ApplicationChild(const TypeInfo& type, SpreadsheetApplication& application)
    : EngineObject(type, application), keepApplication_(&application) {}
