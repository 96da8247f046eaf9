#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "render/automation/ascii_case.h"
#include "render/automation/automation_object.h"
#include "render/automation/call_arguments.h"
#include "render/automation/status.h"

constexpr unsigned KindBit(InvokeKind kind) { return static_cast<unsigned>(kind); }
constexpr unsigned operator|(InvokeKind a, InvokeKind b) { return KindBit(a) | KindBit(b); }
constexpr unsigned operator|(unsigned a, InvokeKind b) { return a | KindBit(b); }

// One row of an object class's member table.
struct MemberInfo {
  constexpr MemberInfo(std::string_view memberName, DispatchId memberId, unsigned memberKinds,
                       int parameters = 0, int optional = 0, bool variable = false)
      : name(memberName),
        id(memberId),
        kinds(memberKinds),
        parameterCount(parameters),
        optionalCount(optional),
        variableArguments(variable),
        nameKey(ascii_case::NameKey(memberName.substr(0, 8))),
        tailKey(memberName.size() > 8 ? ascii_case::NameKey(memberName.substr(8, 8)) : 0) {}

  std::string_view name;
  DispatchId id;
  unsigned kinds;      // the InvokeKind bits the member answers to
  int parameterCount;  // declared parameters, not counting the value of a put
  int optionalCount;   // how many of those, at the end, may be omitted
  bool variableArguments;
  // The keys (ascii_case::NameKey) of the name's first eight letters and of the eight after
  // them, made with the table, so that binding a name compares a word or two per row.
  std::uint64_t nameKey;
  std::uint64_t tailKey;

  // Whether `other`, whose first eight letters have the key `otherKey`, is this member's
  // name in any case. Only a name longer than sixteen letters is compared letter by letter.
  bool HasName(std::string_view other, std::uint64_t otherKey) const {
    if (nameKey != otherKey || name.size() != other.size()) return false;
    if (name.size() <= 8) return true;
    if (tailKey != ascii_case::NameKey(other.substr(8, 8))) return false;
    return name.size() <= 16 ||
           ascii_case::EqualFolded(name.data() + 16, other.data() + 16, name.size() - 16);
  }
};

// A member bound for one invocation kind. For a put the parameter count includes the value,
// as the member's description gives it.
struct MemberDescription {
  DispatchId id = 0;
  InvokeKind kind = InvokeKind::Method;
  int parameterCount = 0;
  bool variableArguments = false;
};

struct Binding {
  Status status = Status::DISP_E_UNKNOWNNAME;
  MemberDescription member;
};

// The type information of one class of automation object: its name and its member table.
class TypeInfo {
 public:
  constexpr TypeInfo(std::string_view typeName, std::span<const MemberInfo> members)
      : typeName_(typeName), members_(members) {}

  constexpr std::string_view Name() const { return typeName_; }
  constexpr std::span<const MemberInfo> Members() const { return members_; }

  // Binds `memberName` (any case) for `kind`: DISP_E_UNKNOWNNAME when no member has that
  // name, DISP_E_MEMBERNOTFOUND when it does not answer to `kind`.
  Binding Bind(std::string_view memberName, InvokeKind kind) const;
  // Binds `memberName` for the first of `kinds` it answers to, as trying Bind with each kind
  // in turn would, but finds the name once. DISP_E_MEMBERNOTFOUND when the name answers to
  // none of them.
  Binding Bind(std::string_view memberName, std::span<const InvokeKind> kinds) const;

  const MemberInfo* FindMember(DispatchId id) const;

  // Checks an invocation against the table, as the standard dispatch does before a member
  // runs: the member exists and answers to `kind`, a put has its value and nothing else
  // does, and the positional arguments fit the parameters (an omitted required one is
  // DISP_E_PARAMNOTOPTIONAL). On success `*member` is the member's row.
  Status CheckInvocation(DispatchId id, InvokeKind kind, const CallArguments& arguments,
                         const MemberInfo** member) const;

 private:
  static Binding Bound(const MemberInfo& member, InvokeKind kind);
  // Bind past its first try: `named` is the first row with the name, whose key is `key`.
  Binding BindOtherwise(std::string_view memberName, std::uint64_t key, const MemberInfo& named,
                        std::span<const InvokeKind> kinds) const;

  std::string_view typeName_;
  std::span<const MemberInfo> members_;
};

// Every request binds a name or checks its invocation here, so these are inline.

namespace type_info {

constexpr bool IsPut(InvokeKind kind) {
  return kind == InvokeKind::PropertyPut || kind == InvokeKind::PropertyPutRef;
}

}  // namespace type_info

inline Binding TypeInfo::Bind(std::string_view memberName, InvokeKind kind) const {
  return Bind(memberName, std::span<const InvokeKind>(&kind, 1));
}

inline Binding TypeInfo::Bound(const MemberInfo& member, InvokeKind kind) {
  return {Status::S_OK,
          {member.id, kind, member.parameterCount + (type_info::IsPut(kind) ? 1 : 0),
           member.variableArguments}};
}

inline Binding TypeInfo::Bind(std::string_view memberName,
                              std::span<const InvokeKind> kinds) const {
  const std::uint64_t key = ascii_case::NameKey(memberName.substr(0, 8));
  const MemberInfo* named = members_.data();
  const MemberInfo* const end = named + members_.size();
  while (named != end && !named->HasName(memberName, key)) ++named;
  if (named == end) return {};
  // Nearly always the name's first row answers to the first kind tried.
  if (!kinds.empty() && (named->kinds & KindBit(kinds.front())) != 0) {
    return Bound(*named, kinds.front());
  }
  return BindOtherwise(memberName, key, *named, kinds);
}

inline const MemberInfo* TypeInfo::FindMember(DispatchId id) const {
  for (const MemberInfo& member : members_) {
    if (member.id == id) return &member;
  }
  return nullptr;
}

inline Status TypeInfo::CheckInvocation(DispatchId id, InvokeKind kind,
                                        const CallArguments& arguments,
                                        const MemberInfo** member) const {
  const MemberInfo* found = FindMember(id);
  if (found == nullptr || (found->kinds & KindBit(kind)) == 0) {
    return Status::DISP_E_MEMBERNOTFOUND;
  }
  if (type_info::IsPut(kind) != (arguments.propertyValue != nullptr)) {
    return Status::DISP_E_PARAMNOTFOUND;
  }
  const auto given = static_cast<int>(arguments.positional.size());
  if (given > found->parameterCount && !found->variableArguments) {
    return Status::DISP_E_BADPARAMCOUNT;
  }
  const int required = found->parameterCount - found->optionalCount;
  if (given < required) return Status::DISP_E_BADPARAMCOUNT;
  for (int i = 0; i < required; ++i) {
    if (arguments.positional[static_cast<std::size_t>(i)].IsMissing()) {
      return Status::DISP_E_PARAMNOTOPTIONAL;
    }
  }
  *member = found;
  return Status::S_OK;
}
