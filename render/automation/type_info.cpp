#include "render/automation/type_info.h"

// The kinds in turn, each on every row with the name: a name may appear once more with
// other kinds.
Binding TypeInfo::BindOtherwise(std::string_view memberName, std::uint64_t key,
                                const MemberInfo& named, std::span<const InvokeKind> kinds) const {
  const MemberInfo* const end = members_.data() + members_.size();
  for (const InvokeKind kind : kinds) {
    for (const MemberInfo* member = &named; member != end; ++member) {
      if ((member->kinds & KindBit(kind)) != 0 && member->HasName(memberName, key)) {
        return Bound(*member, kind);
      }
    }
  }
  return {Status::DISP_E_MEMBERNOTFOUND, {}};
}
