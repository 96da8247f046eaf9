#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "render/automation/status.h"

class Variant;
class TypeInfo;
struct CallArguments;

// A member's number within its object; the value is part of the object's published interface.
using DispatchId = std::int32_t;

// The locale a request is made in. Links pass the neutral locale, by-name requests the user's.
using LocaleId = std::uint32_t;
inline constexpr LocaleId kNeutralLocale = 0;
inline constexpr LocaleId kUserDefaultLocale = 0x0400;

// How a member is invoked. The values are bits so that a member can answer to several.
enum class InvokeKind : unsigned {
  Method = 1,
  PropertyGet = 2,
  PropertyPut = 4,
  PropertyPutRef = 8,
};

// What a member that failed with DISP_E_EXCEPTION says about the failure, for a caller that
// asks for it, as an exception-information record does: what went wrong as a code (for
// example STG_E_MEDIUMFULL for a full disk) and a description in plain English.
struct ExceptionInfo {
  Status code = Status::S_OK;
  std::string description;
};

// An object reachable through automation: it describes its members and performs them by
// dispatch id. Its life is a count of references (AddRef/Release); it deletes itself when the
// last one is released. Everything runs on the one thread that made the object (a
// single-threaded apartment), so the counts are plain integers. Several threads may each
// have objects of their own; no object is shared between threads.
class AutomationObject {
 public:
  AutomationObject(const AutomationObject&) = delete;
  AutomationObject& operator=(const AutomationObject&) = delete;

  void AddRef() noexcept { ++references_; }
  // Every request takes and lets go of several references, so counting down is inline; the
  // object is deleted out of line.
  void Release() noexcept {
    if (--references_ == 0) DeleteThis();
  }

  // The description of this object's members for `locale`, or nullptr when it has none.
  virtual const TypeInfo* GetTypeInfo(LocaleId locale) const = 0;

  // Performs member `member` as `kind`. The member's value, if any, goes to `*result` when
  // `result` is not null. A failure changes nothing and is reported by the status; when it
  // is DISP_E_EXCEPTION and `exception` is not null, the member also says why there.
  virtual Status Invoke(DispatchId member, InvokeKind kind, const CallArguments& arguments,
                        Variant* result, LocaleId locale, ExceptionInfo* exception) = 0;

 protected:
  AutomationObject() noexcept;
  virtual ~AutomationObject();

 private:
  void DeleteThis() noexcept;

  std::uint32_t references_ = 0;
};

// How many automation objects this thread has made that exist right now; zero once every
// reference is released.
std::size_t LiveAutomationObjects();
