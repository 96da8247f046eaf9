#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "render/automation/object_ref.h"
#include "render/automation/status.h"

enum class VariantType { Empty, Int32, Double, Bool, String, Object, Error };

// One value passed to or returned from an automation member. Strings are UTF-8, which is the
// system code page here; a null string is a string that was never given, and reads as empty.
// A boolean is stored as automation stores it: true is -1, false is 0. An omitted argument is
// the error value DISP_E_PARAMNOTFOUND.
//
// A text argument may be lent instead of copied (LentString), as a caller lends its string
// to a member for the length of one call: the value only points at the caller's text, which
// must outlive the value and every copy of it. Members read it like any other text.
//
// Every request passes several values along, so a value is a small tagged union rather than
// a std::variant: numbers, flags, errors and lent texts are copied and dropped as plain
// data, and only an owned text or an object needs looking after.
class Variant {
 public:
  Variant() noexcept {}
  Variant(const Variant& other) { CopyFrom(other); }
  Variant(Variant&& other) noexcept { MoveFrom(other); }
  Variant& operator=(const Variant& other) {
    if (this != &other) *this = Variant(other);
    return *this;
  }
  Variant& operator=(Variant&& other) noexcept {
    if (this != &other) {
      Clear();
      MoveFrom(other);
    }
    return *this;
  }
  ~Variant() { Clear(); }

  static Variant Int32(std::int32_t value) {
    Variant v(Kind::Int32);
    v.int32_ = value;
    return v;
  }
  static Variant Double(double value) {
    Variant v(Kind::Double);
    v.double_ = value;
    return v;
  }
  static Variant Bool(bool value) {
    Variant v(Kind::Bool);
    v.bool_ = value ? kTrue : kFalse;
    return v;
  }
  // A copied text is made in place, straight from the caller's string.
  static Variant String(const std::string& text) { return Owned(std::string(text)); }
  static Variant String(std::string&& text) { return Owned(std::move(text)); }
  static Variant String(const char* text) { return Owned(std::string(text)); }
  // `text` lent for as long as this value (and any copy of it) is used; nothing is copied.
  static Variant LentString(std::string_view text) {
    Variant v(Kind::LentString);
    v.lent_ = text;
    return v;
  }
  static Variant NullString() { return Variant(Kind::NullString); }
  static Variant Object(ObjectRef object) {
    Variant v(Kind::Object);
    new (&v.object_) ObjectRef(std::move(object));
    return v;
  }
  static Variant Error(Status code) {
    Variant v(Kind::Error);
    v.error_ = code;
    return v;
  }
  static Variant Missing() { return Error(Status::DISP_E_PARAMNOTFOUND); }

  static constexpr std::int16_t kTrue = -1;
  static constexpr std::int16_t kFalse = 0;

  VariantType Type() const;
  bool IsMissing() const { return kind_ == Kind::Error && error_ == Status::DISP_E_PARAMNOTFOUND; }
  bool IsNullString() const { return kind_ == Kind::NullString; }

  // Each accessor needs the matching Type(); asked for another, it throws
  // std::bad_variant_access.
  std::int32_t AsInt32() const { return Expect(Kind::Int32).int32_; }
  double AsDouble() const { return Expect(Kind::Double).double_; }
  std::int16_t AsBool() const { return Expect(Kind::Bool).bool_; }
  // The text, owned or lent; a null string reads as empty.
  std::string_view AsString() const;
  const ObjectRef& AsObject() const { return Expect(Kind::Object).object_; }
  // Hands the object over to the caller, leaving the value empty: spares taking a reference
  // of one's own only to drop the value's.
  ObjectRef TakeObject() {
    Expect(Kind::Object);
    ObjectRef object(std::move(object_));
    Clear();
    return object;
  }
  Status AsError() const { return Expect(Kind::Error).error_; }

 private:
  // The kinds that own what they hold come last, so one comparison tells them apart.
  enum class Kind : std::uint8_t {
    Empty, Int32, Double, Bool, LentString, NullString, Error, String, Object
  };

  explicit Variant(Kind kind) noexcept : kind_(kind) {}
  static Variant Owned(std::string&& text) {
    Variant v(Kind::String);
    new (&v.string_) std::string(std::move(text));
    return v;
  }

  bool Owns() const { return kind_ >= Kind::String; }
  const Variant& Expect(Kind kind) const {
    if (kind_ != kind) ThrowWrongType();
    return *this;
  }
  [[noreturn]] static void ThrowWrongType();

  void Clear() noexcept {
    if (Owns()) DestroyOwned();
    kind_ = Kind::Empty;
  }
  void DestroyOwned() noexcept {
    if (kind_ == Kind::Object) {
      object_.~Ref();
    } else {
      string_.~basic_string();
    }
  }
  // Both fill a value that holds nothing; MoveFrom leaves `other` empty.
  void CopyFrom(const Variant& other);
  void MoveFrom(Variant& other) noexcept;
  // The value of a kind that owns nothing (all but String and Object), kind_ left as it is.
  void CopyUnownedFrom(const Variant& other) noexcept;

  union {
    std::int32_t int32_;
    double double_;
    std::int16_t bool_;
    Status error_;
    std::string_view lent_;
    std::string string_;
    ObjectRef object_;
  };
  Kind kind_ = Kind::Empty;
};

inline VariantType Variant::Type() const {
  switch (kind_) {
    case Kind::Empty: return VariantType::Empty;
    case Kind::Int32: return VariantType::Int32;
    case Kind::Double: return VariantType::Double;
    case Kind::Bool: return VariantType::Bool;
    case Kind::LentString:
    case Kind::NullString:
    case Kind::String: return VariantType::String;
    case Kind::Object: return VariantType::Object;
    case Kind::Error: break;
  }
  return VariantType::Error;
}

inline std::string_view Variant::AsString() const {
  switch (kind_) {
    case Kind::LentString: return lent_;
    case Kind::String: return string_;
    case Kind::NullString: return {};
    default: ThrowWrongType();
  }
}

inline void Variant::CopyFrom(const Variant& other) {
  switch (other.kind_) {
    case Kind::String: new (&string_) std::string(other.string_); break;
    case Kind::Object: new (&object_) ObjectRef(other.object_); break;
    default: CopyUnownedFrom(other); break;
  }
  kind_ = other.kind_;
}

inline void Variant::MoveFrom(Variant& other) noexcept {
  switch (other.kind_) {
    case Kind::String: new (&string_) std::string(std::move(other.string_)); break;
    case Kind::Object: new (&object_) ObjectRef(std::move(other.object_)); break;
    default: CopyUnownedFrom(other); break;
  }
  kind_ = other.kind_;
  other.Clear();
}

inline void Variant::CopyUnownedFrom(const Variant& other) noexcept {
  switch (other.kind_) {
    case Kind::LentString: lent_ = other.lent_; break;
    case Kind::Double: double_ = other.double_; break;
    case Kind::Int32: int32_ = other.int32_; break;
    case Kind::Bool: bool_ = other.bool_; break;
    case Kind::Error: error_ = other.error_; break;
    case Kind::Empty:
    case Kind::NullString:
    case Kind::String:
    case Kind::Object: break;
  }
}

// Conversions by automation's coercion rules: an empty value reads as 0, "" or false; a
// boolean as -1 or 0; a string must hold a number (surrounding blanks allowed) to become one,
// read the same in every locale; a double becomes an integer by rounding half to even. An
// object, an error value or an unparsable string is DISP_E_TYPEMISMATCH, a number out of
// range DISP_E_OVERFLOW. On failure `out` is left as it was.
Status ToInt32(const Variant& value, std::int32_t& out);
Status ToDouble(const Variant& value, double& out);
Status ToBool(const Variant& value, bool& out);
Status ToString(const Variant& value, std::string& out);
