#include "render/automation/variant.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "render/automation/call_arguments.h"
#include "tests/support/destruction_probe.h"

namespace {

// A value that the conversions must not touch when they fail.
constexpr double kUntouched = 1234.5;

// One row of a numeric conversion table, shared by the double and the int32 tests. The int32 test
// casts expected back to an integer. Both tests read expected only when status succeeds, so
// failing rows carry 0.
struct NumberCase {
  const char* label;
  Variant value;
  Status status;
  double expected;  // when the conversion succeeds
};

// Text must be a whole number, with blanks allowed only around it. '3px', '3,5', the words for
// infinity and NaN, and empty text all give DISP_E_TYPEMISMATCH. '1e999' is well formed but lies
// past the double range, so it gives DISP_E_OVERFLOW instead.
TEST(VariantConversion, ToDoubleFollowsCoercionRules) {
  const std::vector<NumberCase> cases = {
      {"int", Variant::Int32(-7), Status::S_OK, -7},
      {"true is -1", Variant::Bool(true), Status::S_OK, -1},
      {"false is 0", Variant::Bool(false), Status::S_OK, 0},
      {"empty is 0", Variant(), Status::S_OK, 0},
      {"text with blanks", Variant::String(" 3 "), Status::S_OK, 3},
      {"text with exponent", Variant::String("3.5e1"), Status::S_OK, 35},
      {"text signed", Variant::String("-0.25"), Status::S_OK, -0.25},
      {"text plus", Variant::String("+2"), Status::S_OK, 2},
      {"text leading point", Variant::String(".5"), Status::S_OK, 0.5},
      {"text not a number", Variant::String("abc"), Status::DISP_E_TYPEMISMATCH, 0},
      {"text number then junk", Variant::String("3px"), Status::DISP_E_TYPEMISMATCH, 0},
      {"decimal comma", Variant::String("3,5"), Status::DISP_E_TYPEMISMATCH, 0},
      {"infinity word", Variant::String("inf"), Status::DISP_E_TYPEMISMATCH, 0},
      {"nan word", Variant::String("nan"), Status::DISP_E_TYPEMISMATCH, 0},
      {"empty text", Variant::String(""), Status::DISP_E_TYPEMISMATCH, 0},
      {"null string", Variant::NullString(), Status::DISP_E_TYPEMISMATCH, 0},
      {"huge text", Variant::String("1e999"), Status::DISP_E_OVERFLOW, 0},
      {"omitted", Variant::Missing(), Status::DISP_E_TYPEMISMATCH, 0},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Starting at the sentinel lets the second check catch a failing conversion that still wrote
    // to out.
    double out = kUntouched;
    EXPECT_EQ(ToDouble(c.value, out), c.status);
    // After a failure out must still hold kUntouched, and the row's expected value is ignored.
    EXPECT_EQ(out, Succeeded(c.status) ? c.expected : kUntouched);
  }
}

TEST(VariantConversion, ToInt32RoundsHalfToEvenAndChecksRange) {
  const std::vector<NumberCase> cases = {
      {"2.5 down to even", Variant::Double(2.5), Status::S_OK, 2},
      {"3.5 up to even", Variant::Double(3.5), Status::S_OK, 4},
      {"-2.5 to even", Variant::Double(-2.5), Status::S_OK, -2},
      {"2.6 nearest", Variant::Double(2.6), Status::S_OK, 3},
      {"largest", Variant::Double(2147483647.4), Status::S_OK, 2147483647},
      {"past largest", Variant::Double(2147483648.0), Status::DISP_E_OVERFLOW, 0},
      {"below smallest", Variant::Double(-2147483649.0), Status::DISP_E_OVERFLOW, 0},
      {"text", Variant::String("255"), Status::S_OK, 255},
      {"text with fraction", Variant::String("255.5"), Status::S_OK, 256},
      {"hex text", Variant::String("0x10"), Status::DISP_E_TYPEMISMATCH, 0},
      {"true", Variant::Bool(true), Status::S_OK, -1},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.label);
    // 99 is this test's sentinel for the unchanged-on-failure check.
    std::int32_t out = 99;
    EXPECT_EQ(ToInt32(c.value, out), c.status);
    EXPECT_EQ(out, Succeeded(c.status) ? static_cast<std::int32_t>(c.expected) : 99);
  }
}

// The words match True and False in any letter case with blanks around them. Numbers and numeric
// text give false only for zero. Any other word, such as 'yes', fails.
TEST(VariantConversion, ToBoolReadsWordsAndNumbers) {
  struct BoolCase {
    const char* label;
    Variant value;
    Status status;
    bool expected;
  };
  const std::vector<BoolCase> cases = {
      {"word true", Variant::String("True"), Status::S_OK, true},
      {"word false any case", Variant::String(" fALSE "), Status::S_OK, false},
      {"zero", Variant::Int32(0), Status::S_OK, false},
      {"non-zero", Variant::Double(0.5), Status::S_OK, true},
      {"numeric text", Variant::String("0"), Status::S_OK, false},
      {"other word", Variant::String("yes"), Status::DISP_E_TYPEMISMATCH, false},
  };
  for (const BoolCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Starting at the opposite of the expected result catches a success that never writes out.
    // After a failure out is not checked here.
    bool out = !c.expected;
    EXPECT_EQ(ToBool(c.value, out), c.status);
    if (Succeeded(c.status)) {
      EXPECT_EQ(out, c.expected);
    }
  }
}

// In the cases shown, numbers come out without padding or exponent: 0.08 in its shortest form and
// 3.0 as '3'. True becomes 'True', a null string becomes empty text, and UTF-8 text passes through
// unchanged. Only the omitted argument fails.
TEST(VariantConversion, ToStringWritesNumbersPlainly) {
  struct TextCase {
    const char* label;
    Variant value;
    const char* expected;  // nullptr: DISP_E_TYPEMISMATCH
  };
  const std::vector<TextCase> cases = {
      {"negative int", Variant::Int32(-12), "-12"},
      {"double shortest", Variant::Double(0.08), "0.08"},
      {"whole double", Variant::Double(3), "3"},
      {"bool", Variant::Bool(true), "True"},
      {"null string", Variant::NullString(), ""},
      {"text", Variant::String("作品 1"), "作品 1"},
      {"omitted", Variant::Missing(), nullptr},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Sentinel, checked when the conversion must fail.
    std::string out = "untouched";
    const Status status = ToString(c.value, out);
    if (c.expected == nullptr) {
      EXPECT_EQ(status, Status::DISP_E_TYPEMISMATCH);
      EXPECT_EQ(out, "untouched");
    } else {
      EXPECT_EQ(status, Status::S_OK);
      EXPECT_EQ(out, c.expected);
    }
  }
}

// AsBool gives the stored integer form, so true is -1, not 1. A null string has type String and
// reads as empty text, yet only IsNullString tells it from a real empty string. Missing is a state
// of its own, and an Error value such as E_FAIL is not Missing.
TEST(Variant, KeepsBooleansAsMinusOneAndNullStringsApart) {
  EXPECT_EQ(Variant::Bool(true).AsBool(), -1);
  EXPECT_EQ(Variant::Bool(false).AsBool(), 0);
  const Variant null = Variant::NullString();
  EXPECT_EQ(null.Type(), VariantType::String);
  EXPECT_TRUE(null.IsNullString());
  EXPECT_EQ(null.AsString(), "");
  EXPECT_FALSE(Variant::String("").IsNullString());
  EXPECT_TRUE(Variant::Missing().IsMissing());
  EXPECT_FALSE(Variant::Error(Status::E_FAIL).IsMissing());
}

// A value holding an object owns one reference of its own: copies take another, moving or
// handing the object over takes none, and the object goes with the last value that held it.
TEST(Variant, OwnsOneReferenceToItsObject) {
  bool destroyed = false;
  {
    Variant first = Variant::Object(MakeRef<DestructionProbe>(&destroyed));
    // A raw pointer, kept only to compare identity after the object has passed through a copy and
    // a take; it holds no reference.
    const AutomationObject* object = first.AsObject().Get();
    Variant copy = first;
    first = Variant::Int32(7);  // the copy still holds the object
    EXPECT_FALSE(destroyed);
    // Moving hands the reference over without adding one and leaves copy Empty.
    Variant moved = std::move(copy);
    EXPECT_EQ(copy.Type(), VariantType::Empty);  // NOLINT: the moved-from value is empty
    const Variant& itself = moved;
    // Self-assignment goes through a const reference. moved holds the only reference here, so the
    // probe must not be destroyed by it.
    moved = itself;  // assigning a value to itself keeps its object
    ASSERT_EQ(moved.Type(), VariantType::Object);
    // TakeObject gives the reference to the caller and leaves moved Empty. The object then lives
    // on through taken alone.
    ObjectRef taken = moved.TakeObject();
    EXPECT_EQ(taken.Get(), object);
    EXPECT_EQ(moved.Type(), VariantType::Empty);
    EXPECT_FALSE(destroyed);
    Variant again = Variant::Object(std::move(taken));
    again = Variant::String("text");  // storing a text releases the object
    // again held the last reference, so replacing its contents destroys the probe at once, before
    // the scope ends.
    EXPECT_TRUE(destroyed);
  }
}

// A lent text is read from the caller's string, copies included; an owned one is the
// value's own, whatever becomes of the string it was made from.
TEST(Variant, ReadsLentTextsFromTheCallerAndKeepsOwnedOnes) {
  std::string caller = "ADT600";
  const Variant lent = Variant::LentString(caller);
  // Copies of a lent value stay lent: after the edit, lentCopies[1] also reads the caller's
  // current text.
  const std::vector<Variant> lentCopies(2, lent);
  std::string source = "B7";
  const Variant owned = Variant::String(source);
  Variant ownedCopy;
  ownedCopy = owned;
  // Both strings are changed after the values and their copies exist. The lent values then show
  // 'ZDT600', and the owned ones still show 'B7'.
  caller[0] = 'Z';
  source.assign("changed");
  EXPECT_EQ(lent.Type(), VariantType::String);
  EXPECT_FALSE(lent.IsNullString());
  EXPECT_EQ(lent.AsString(), "ZDT600");
  EXPECT_EQ(lentCopies[1].AsString(), "ZDT600");
  EXPECT_EQ(owned.AsString(), "B7");
  EXPECT_EQ(ownedCopy.AsString(), "B7");
  std::string converted;
  // ToString on a lent value yields the caller's text as it is now.
  EXPECT_EQ(ToString(lent, converted), Status::S_OK);
  EXPECT_EQ(converted, "ZDT600");
}

// Accessors never convert. Reading a type the value does not hold throws std::bad_variant_access,
// including Missing read as text and an Empty value read as an object.
TEST(Variant, AnAccessorOfAnotherTypeThrows) {
  EXPECT_THROW(static_cast<void>(Variant::Int32(1).AsDouble()), std::bad_variant_access);
  EXPECT_THROW(static_cast<void>(Variant::Missing().AsString()), std::bad_variant_access);
  EXPECT_THROW(static_cast<void>(Variant().AsObject()), std::bad_variant_access);
}

}  // namespace
