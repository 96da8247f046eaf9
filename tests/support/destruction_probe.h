#pragma once

#include "render/automation/automation_object.h"
#include "render/automation/call_arguments.h"

// An automation object that notes its own end, so a test sees exactly when the last
// reference to it went. It answers no member.
class DestructionProbe final : public AutomationObject {
 public:
  explicit DestructionProbe(bool* destroyed) : destroyed_(destroyed) {}
  ~DestructionProbe() override { *destroyed_ = true; }
  const TypeInfo* GetTypeInfo(LocaleId) const override { return nullptr; }
  Status Invoke(DispatchId, InvokeKind, const CallArguments&, Variant*, LocaleId,
                ExceptionInfo*) override {
    return Status::E_NOTIMPL;
  }

 private:
  bool* destroyed_;
};
