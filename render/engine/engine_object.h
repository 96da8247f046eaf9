#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "render/automation/automation_object.h"
#include "render/automation/call_arguments.h"
#include "render/automation/object_ref.h"
#include "render/automation/spreadsheet_type_library.h"
#include "render/automation/type_info.h"
#include "render/automation/variant.h"
#include "render/engine/recycled_blocks.h"

class SpreadsheetApplication;

// One request on its way to the member that answers it: how it was invoked, its arguments,
// where its value goes, and where a failure may say why.
class MemberCall {
 public:
  MemberCall(InvokeKind kind, const CallArguments& arguments, Variant* result,
             ExceptionInfo* exception)
      : kind_(kind), arguments_(arguments), result_(result), exception_(exception) {}

  InvokeKind Kind() const { return kind_; }
  bool IsGet() const { return kind_ == InvokeKind::PropertyGet; }
  // The positional argument at `index`, or an omitted one past the end.
  const Variant& Argument(std::size_t index) const {
    return index < arguments_.positional.size() ? arguments_.positional[index] : kOmitted;
  }
  const CallArguments& Arguments() const { return arguments_; }
  // The value of a put; the member table has already checked that a put carries one.
  const Variant& PutValue() const { return *arguments_.propertyValue; }

  // Hands `value` to the caller when it asked for a result.
  Status Return(Variant&& value) {
    if (result_ != nullptr) *result_ = std::move(value);
    return Status::S_OK;
  }
  // Fails with DISP_E_EXCEPTION, saying why to a caller that asked.
  Status Raise(Status code, std::string description);

 private:
  static const Variant kOmitted;

  InvokeKind kind_;
  const CallArguments& arguments_;
  Variant* result_;
  ExceptionInfo* exception_;
};

// The common part of every object of the embedded spreadsheet engine. Its members are those
// of its class in the spreadsheet's type library. A request is first checked against that
// table (the member exists, answers to the kind, and has its arguments), then answered by
// the object's handler for the member; "Application" is answered here for every class. Once
// the application has quit, every object is disconnected and refuses all requests.
class EngineObject : public AutomationObject {
 public:
  const TypeInfo* GetTypeInfo(LocaleId locale) const final;
  Status Invoke(DispatchId member, InvokeKind kind, const CallArguments& arguments, Variant* result,
                LocaleId locale, ExceptionInfo* exception) final;

  // The type library's description of this object's class.
  const TypeInfo& Type() const { return type_; }
  // Whether the object has a handler for every member of its class but "Application".
  virtual bool HandlesEveryMember() const = 0;

  // Two objects are made and released for every cell a conversion fills, so their memory
  // is recycled rather than taken from the heap each time.
  static void* operator new(std::size_t size) { return TakeRecycledBlock(size); }
  static void operator delete(void* block, std::size_t size) noexcept {
    ReturnRecycledBlock(block, size);
  }

 protected:
  // `application` is the application the object belongs to; the application passes itself.
  EngineObject(const TypeInfo& type, SpreadsheetApplication& application)
      : type_(type), application_(&application) {}

  // Every request asks whether the application has quit, so it is a plain pointer, not a
  // virtual function.
  SpreadsheetApplication& Application() const { return *application_; }
  // Runs the handler of the member in `row` of the class's member table, whose request
  // already passed that table's checks.
  virtual Status RunMember(const MemberInfo& row, MemberCall& call) = 0;

 private:
  const TypeInfo& type_;
  SpreadsheetApplication* application_;
};

// One row of an engine class's handler table: the member and the function that answers it.
template <class Object>
struct MemberHandler {
  DispatchId member;
  Status (Object::*handler)(MemberCall& call);
};

// Answers requests from `Object`'s handler table, `Object::kHandlers`, for the members of its
// class in the type library, `Object::kType`: adding a member to a class is adding its row to
// the type library and a row to the class's handler table. The two tables are matched at
// compile time, row for row, so a request finds its handler by the row of the member table
// it was checked against, without a search.
template <class Object, class Base>
class HandledBy : public Base {
 public:
  bool HandlesEveryMember() const final {
    const std::span<const MemberInfo> rows = Object::kType.Members();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const bool handled = HandlersByRow()[i] != nullptr;
      if (!handled && rows[i].id != SpreadsheetMember::Application) return false;
    }
    return true;
  }

 protected:
  // Every object of the class has the class's type information.
  template <class... Arguments>
  explicit HandledBy(Arguments&... arguments) : Base(Object::kType, arguments...) {}

  Status RunMember(const MemberInfo& row, MemberCall& call) final {
    const auto index = static_cast<std::size_t>(&row - Object::kType.Members().data());
    const Handler handler = HandlersByRow()[index];
    if (handler == nullptr) return Status::DISP_E_MEMBERNOTFOUND;
    return (static_cast<Object*>(this)->*handler)(call);
  }

 private:
  using Handler = Status (Object::*)(MemberCall& call);

  static const auto& HandlersByRow() {
    static constexpr auto kByRow = MatchRows();
    return kByRow;
  }

  // For each row of the member table, the handler of its member, or none.
  static constexpr auto MatchRows() {
    constexpr std::span<const MemberInfo> rows = Object::kType.Members();
    std::array<Handler, rows.size()> byRow{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
      for (const MemberHandler<Object>& row : Object::kHandlers) {
        if (row.member == rows[i].id) byRow[i] = row.handler;
      }
    }
    return byRow;
  }
};

// An engine object below the application. It keeps the application alive while it lives, as
// every object of the model leads back to its application.
class ApplicationChild : public EngineObject {
 protected:
  ApplicationChild(const TypeInfo& type, SpreadsheetApplication& application);

 private:
  ObjectRef keepApplication_;
};
