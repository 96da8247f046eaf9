/*
 * Tests a constant member table and the lookups built on it. Each row holds a name, a dispatch id,
 * the invoke kinds it offers as bits, and optional parameter counts. Bind turns a name, matched
 * ignoring ASCII case, and one or several kinds into a member and a status. The status tells an
 * unknown name apart from a known name that lacks the kind. CheckInvocation takes an id and a kind
 * and checks a call's arguments and put value against the member's counts. EqualsIgnoringAsciiCase
 * is checked byte pair by byte pair against a plain letter-folding rule.
 */
#include "render/automation/type_info.h"

#include "render/automation/ascii_case.h"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

namespace {

// Color offers both get and put, so its mask ORs the two kinds; the other rows take a single
// kind's bit from KindBit.
constexpr unsigned kGetPut = InvokeKind::PropertyGet | InvokeKind::PropertyPut;
// Range lists two parameters and the tests accept one or two arguments for it. Union's last field
// lets it take more than its one listed parameter.
constexpr std::array kMembers{
    MemberInfo{"Color", 0x63, kGetPut},
    MemberInfo{"Range", 0xC5, KindBit(InvokeKind::PropertyGet), 2, 1},
    MemberInfo{"Quit", 0x12E, KindBit(InvokeKind::Method)},
    MemberInfo{"Union", 0x30B, KindBit(InvokeKind::Method), 1, 0, true},
};
constexpr TypeInfo kType{"Sample", kMembers};

// A known name asked for with a kind it lacks gives DISP_E_MEMBERNOTFOUND, while an unknown or
// empty name gives DISP_E_UNKNOWNNAME.
TEST(TypeInfoBind, FindsMembersByNameInAnyCaseForTheirKinds) {
  struct BindCase {
    const char* name;
    InvokeKind kind;
    Status status;
    DispatchId id;
    int parameterCount;
  };
  // Color's put reports parameterCount 1 though the row lists none, because the value being put
  // counts; Range's get reports its 2.
  const std::vector<BindCase> cases = {
      {"Color", InvokeKind::PropertyGet, Status::S_OK, 0x63, 0},
      {"color", InvokeKind::PropertyPut, Status::S_OK, 0x63, 1},  // the put's value counts
      {"COLOR", InvokeKind::Method, Status::DISP_E_MEMBERNOTFOUND, 0, 0},
      {"Color", InvokeKind::PropertyPutRef, Status::DISP_E_MEMBERNOTFOUND, 0, 0},
      {"Range", InvokeKind::PropertyGet, Status::S_OK, 0xC5, 2},
      {"Quit", InvokeKind::Method, Status::S_OK, 0x12E, 0},
      {"Colour", InvokeKind::PropertyGet, Status::DISP_E_UNKNOWNNAME, 0, 0},
      {"", InvokeKind::Method, Status::DISP_E_UNKNOWNNAME, 0, 0},
  };
  for (const BindCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Binding binding = kType.Bind(c.name, c.kind);
    EXPECT_EQ(binding.status, c.status);
    // Only a successful binding carries a member whose fields mean anything.
    if (Succeeded(c.status)) {
      EXPECT_EQ(binding.member.id, c.id);
      EXPECT_EQ(binding.member.kind, c.kind);
      EXPECT_EQ(binding.member.parameterCount, c.parameterCount);
    }
  }
}

// Binding over several kinds takes the first kind the name answers to, on whichever of its
// rows answers it, exactly as binding each kind in turn does.
TEST(TypeInfoBind, OverKindsTakesTheFirstKindTheNameAnswersTo) {
  constexpr unsigned kMethod = KindBit(InvokeKind::Method);
  constexpr unsigned kGet = KindBit(InvokeKind::PropertyGet);
  constexpr unsigned kPut = KindBit(InvokeKind::PropertyPut);
  // "Value" and "VALUE" are one name ignoring case, so "value" binds to row 1 as a get and to row
  // 3 as a put. The put reports 2, its listed 1 plus the value.
  static constexpr std::array kRows{
      MemberInfo{"Value", 1, kGet},
      MemberInfo{"Other", 2, kMethod},
      MemberInfo{"VALUE", 3, kPut, 1},  // the same name once more, with another kind
  };
  static constexpr TypeInfo kTwice{"Twice", kRows};
  constexpr std::array kGetThenPut{InvokeKind::PropertyGet, InvokeKind::PropertyPut};
  constexpr std::array kPutThenGet{InvokeKind::PropertyPut, InvokeKind::PropertyGet};
  constexpr std::array kMethodThenPut{InvokeKind::Method, InvokeKind::PropertyPut};
  constexpr std::array kMethodOnly{InvokeKind::Method};
  struct KindsCase {
    const char* label;
    std::span<const InvokeKind> kinds;
    Status status;
    DispatchId id;
    InvokeKind kind;
    int parameterCount;
  };
  // Kinds are tried in the order given, not row order: put-then-get returns row 3 even though row
  // 1 comes first.
  const std::vector<KindsCase> cases = {
      {"first kind, first row", kGetThenPut, Status::S_OK, 1, InvokeKind::PropertyGet, 0},
      {"first kind, second row", kPutThenGet, Status::S_OK, 3, InvokeKind::PropertyPut, 2},
      {"second kind, second row", kMethodThenPut, Status::S_OK, 3, InvokeKind::PropertyPut, 2},
      {"no kind answers", kMethodOnly, Status::DISP_E_MEMBERNOTFOUND, 0, InvokeKind::Method, 0},
  };
  for (const KindsCase& c : cases) {
    SCOPED_TRACE(c.label);
    const Binding binding = kTwice.Bind("value", c.kinds);
    EXPECT_EQ(binding.status, c.status);
    if (Failed(c.status)) continue;
    EXPECT_EQ(binding.member.id, c.id);
    EXPECT_EQ(binding.member.kind, c.kind);
    EXPECT_EQ(binding.member.parameterCount, c.parameterCount);
    // Cross-check: the first kind that binds on its own must give the same id as binding over the
    // whole list.
    for (const InvokeKind kind : c.kinds) {  // the same as trying each kind alone
      const Binding alone = kTwice.Bind("value", kind);
      if (Failed(alone.status)) continue;
      EXPECT_EQ(alone.member.id, binding.member.id);
      break;
    }
  }
  // A name on no row stays DISP_E_UNKNOWNNAME however many kinds are asked for.
  EXPECT_EQ(kTwice.Bind("Valu", kGetThenPut).status, Status::DISP_E_UNKNOWNNAME);
}

// Names are found through a key made from their first eight letters when the table is
// built. Names of every length, asked in another case, must still be found; names that
// share the key's letters but differ after them, or in length, must not.
TEST(TypeInfoBind, FindsNamesOfEveryLengthAndNothingThatOnlySharesTheirStart) {
  // The lengths sit around the eight-letter key: under it, exactly eight, one past it, and well
  // past it.
  static constexpr std::array kRows{
      MemberInfo{"A", 1, KindBit(InvokeKind::Method)},
      MemberInfo{"Abc", 2, KindBit(InvokeKind::Method)},
      MemberInfo{"Abcd", 3, KindBit(InvokeKind::Method)},
      MemberInfo{"Abcdefg", 4, KindBit(InvokeKind::Method)},
      MemberInfo{"Abcdefgh", 5, KindBit(InvokeKind::Method)},
      MemberInfo{"AbcdefghI", 6, KindBit(InvokeKind::Method)},
      MemberInfo{"AbcdefghIjklmnop", 7, KindBit(InvokeKind::Method)},
      MemberInfo{"AbcdefghIjklmnopQrs", 8, KindBit(InvokeKind::Method)},
  };
  static constexpr TypeInfo kLengths{"Lengths", kRows};
  struct NameCase {
    const char* name;
    DispatchId id;  // 0: not found
  };
  // The misses change a letter before, at or after the eighth, or cut or lengthen a name by one.
  // '@' and '`' sit just before 'A' and 'a', outside the letters that fold.
  const std::vector<NameCase> cases = {
      {"a", 1},         {"ABC", 2},          {"aBCD", 3},
      {"ABCDEFG", 4},   {"abcdefgh", 5},     {"ABCDEFGHi", 6},
      {"abcdefghijklmnop", 7},               {"ABCDEFGHIJKLMNOPQRS", 8},
      {"Ab", 0},        {"Abce", 0},         {"Abcdefgi", 0},
      {"AbcdefghJ", 0}, {"AbcdefghIjklmnoq", 0},
      {"AbcdefghIjklmnopQrt", 0},            {"AbcdefghIjklmnopQr", 0},
      {"Abc@", 0},      {"Abc`", 0},         {"", 0},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Binding binding = kLengths.Bind(c.name, InvokeKind::Method);
    if (c.id == 0) {
      EXPECT_EQ(binding.status, Status::DISP_E_UNKNOWNNAME);
    } else {
      EXPECT_EQ(binding.status, Status::S_OK);
      EXPECT_EQ(binding.member.id, c.id);
    }
  }
}

// Each case breaks one rule. A put needs its value and a get must not have one. An unknown id or a
// kind not offered gives MEMBERNOTFOUND. Range takes one or two arguments, and Missing in its
// required first place is refused. Union accepts three.
TEST(TypeInfoCheckInvocation, RefusesWhatTheMemberTableDoesNotAllow) {
  const Variant value = Variant::Int32(1);
  const std::array one{Variant::String("A1")};
  const std::array two{Variant::String("A1"), Variant::String("B2")};
  const std::array three{Variant::String("A1"), Variant::String("B2"), Variant::String("C3")};
  const std::array omittedFirst{Variant::Missing()};
  struct CheckCase {
    const char* label;
    DispatchId id;
    InvokeKind kind;
    // Built from braces as positional arguments plus a pointer to the put value; {} means neither
    // is given.
    CallArguments arguments;
    Status status;
  };
  const std::vector<CheckCase> cases = {
      {"put with its value", 0x63, InvokeKind::PropertyPut, {{}, &value}, Status::S_OK},
      {"put without a value", 0x63, InvokeKind::PropertyPut, {}, Status::DISP_E_PARAMNOTFOUND},
      {"get given a put value",
       0x63,
       InvokeKind::PropertyGet,
       {{}, &value},
       Status::DISP_E_PARAMNOTFOUND},
      {"unknown id", 0x999, InvokeKind::PropertyGet, {}, Status::DISP_E_MEMBERNOTFOUND},
      {"kind not offered", 0x12E, InvokeKind::PropertyGet, {}, Status::DISP_E_MEMBERNOTFOUND},
      {"optional omitted", 0xC5, InvokeKind::PropertyGet, {one}, Status::S_OK},
      {"all given", 0xC5, InvokeKind::PropertyGet, {two}, Status::S_OK},
      {"too many", 0xC5, InvokeKind::PropertyGet, {three}, Status::DISP_E_BADPARAMCOUNT},
      {"too few", 0xC5, InvokeKind::PropertyGet, {}, Status::DISP_E_BADPARAMCOUNT},
      {"required omitted",
       0xC5,
       InvokeKind::PropertyGet,
       {omittedFirst},
       Status::DISP_E_PARAMNOTOPTIONAL},
      {"variable list takes more", 0x30B, InvokeKind::Method, {three}, Status::S_OK},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.label);
    const MemberInfo* member = nullptr;
    // member is an out-parameter, filled with the matched row when the check succeeds.
    EXPECT_EQ(kType.CheckInvocation(c.id, c.kind, c.arguments, &member), c.status);
    if (Succeeded(c.status)) {
      ASSERT_NE(member, nullptr);
      EXPECT_EQ(member->id, c.id);
    }
  }
}

// Names are compared a word at a time. Every pair of bytes, at the start, the middle and
// the end of names of every length the word loads treat differently, must compare as the
// letter-by-letter rule says: only A-Z and a-z are the same letter in two cases.
TEST(NamesIgnoringCase, CompareAsLetterByLetterFolding) {
  // The reference rule: only 'A'-'Z' move, by 32, to 'a'-'z'. Every other byte, including those
  // above 127, stays as it is.
  const auto fold = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; };
  // The sizes straddle 4, 8 and 16, so the differing byte lands both inside whole words and in
  // leftover tail bytes.
  for (const std::size_t size : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 12u, 16u, 17u, 23u}) {
    for (const std::size_t at : {std::size_t{0}, size / 2, size - 1}) {
      // The 'q' and 'Q' elsewhere are equal only under folding, so the result depends on the byte
      // at `at` alone.
      std::string a(size, 'q'), b(size, 'Q');  // equal but for case everywhere else
      // That is 65,536 pairs per position and size; FAIL ends the test at the first mismatch, so
      // one bad pair is not reported thousands of times.
      for (int x = 0; x < 256; ++x) {
        for (int y = 0; y < 256; ++y) {
          a[at] = static_cast<char>(x);
          b[at] = static_cast<char>(y);
          const bool expected = fold(static_cast<unsigned char>(x)) == fold(static_cast<unsigned char>(y));
          if (EqualsIgnoringAsciiCase(a, b) != expected) {
            FAIL() << "size " << size << ", byte " << at << ": " << x << " against " << y;
          }
        }
      }
    }
  }
  // A prefix is not equal to the whole name, and two empty strings are equal.
  EXPECT_FALSE(EqualsIgnoringAsciiCase("Color", "Colo"));
  EXPECT_TRUE(EqualsIgnoringAsciiCase("", ""));
}

}  // namespace
