#include "compat/standard_library.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace compat {

namespace {

// A decimal of `count` significant digits: digits[0].digits[1..] × 10^exponent.
struct Decimal {
  char digits[24] = {};
  int count = 0;
  int exponent = 0;
};

// `magnitude` (finite, positive) correctly rounded to `precision` significant digits.
Decimal Rounded(double magnitude, int precision) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*e", precision - 1, magnitude);
  Decimal decimal;
  const char* c = text;
  for (; *c != 'e'; ++c) {
    if (*c != '.') decimal.digits[decimal.count++] = *c;
  }
  decimal.exponent = std::atoi(c + 1);
  return decimal;
}

// The decimal one unit in its last digit larger.
Decimal NextUp(Decimal decimal) {
  int i = decimal.count - 1;
  while (i >= 0 && decimal.digits[i] == '9') decimal.digits[i--] = '0';
  if (i >= 0) {
    ++decimal.digits[i];
  } else {  // 9.99 became 10.0
    decimal.digits[0] = '1';
    ++decimal.exponent;
  }
  return decimal;
}

void DropTrailingZeros(Decimal& decimal) {
  while (decimal.count > 1 && decimal.digits[decimal.count - 1] == '0') --decimal.count;
}

bool ReadsBackAs(const Decimal& decimal, double magnitude) {
  char text[48];
  std::snprintf(text, sizeof text, "%c.%.*se%d", decimal.digits[0], decimal.count - 1, decimal.digits + 1,
                decimal.exponent);
  return std::strtod(text, nullptr) == magnitude;
}

// The fewest significant digits that read back as `magnitude`, the closest to it of those.
// The correctly rounded digits are the closest; where they do not read back, the decimal
// above them still may, for the doubles next to a power of two lie closer below than above.
Decimal ShortestDigits(double magnitude) {
  for (int precision = 1; precision < 17; ++precision) {
    const Decimal rounded = Rounded(magnitude, precision);
    if (ReadsBackAs(rounded, magnitude)) return rounded;
    Decimal above = NextUp(rounded);
    if (ReadsBackAs(above, magnitude)) {
      DropTrailingZeros(above);
      return above;
    }
  }
  return Rounded(magnitude, 17);  // 17 digits always read back
}

std::string Scientific(const Decimal& decimal) {
  std::string text(1, decimal.digits[0]);
  if (decimal.count > 1) text.append(".").append(decimal.digits + 1, decimal.count - 1);
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "e%c%02d", decimal.exponent < 0 ? '-' : '+', std::abs(decimal.exponent));
  return text + exponent;
}

// A whole number in fixed notation is written exactly, as the standard library writes it
// (2^60 as 1152921504606846976, not 1152921504606847000): as many characters either way.
std::string Fixed(const Decimal& decimal, double magnitude) {
  const std::string digits(decimal.digits, decimal.count);
  const int integerDigits = decimal.exponent + 1;
  if (integerDigits <= 0) return "0." + std::string(-integerDigits, '0') + digits;
  if (integerDigits >= decimal.count) {
    char whole[320];
    std::snprintf(whole, sizeof whole, "%.0f", magnitude);
    return whole;
  }
  return digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
}

std::to_chars_result Copied(const std::string& text, char* first, char* last) {
  if (last - first < static_cast<std::ptrdiff_t>(text.size())) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether [first, last) starts with `word`, in any case.
bool StartsWithWord(const char* first, const char* last, const char* word) {
  for (; *word != '\0'; ++word, ++first) {
    if (first == last || Lower(*first) != *word) return false;
  }
  return true;
}

// The end of the longest number at the start of [first, last), as from_chars reads it:
// digits with an optional point (at least one digit), then an exponent if digits follow its
// sign; or inf, infinity, nan, nan(letters, digits and underscores). `first` when none.
const char* EndOfNumber(const char* first, const char* last) {
  if (StartsWithWord(first, last, "infinity")) return first + 8;
  if (StartsWithWord(first, last, "inf")) return first + 3;
  if (StartsWithWord(first, last, "nan")) {
    const char* end = first + 3;
    if (end != last && *end == '(') {
      const char* c = end + 1;
      while (c != last && (IsDigit(*c) || *c == '_' || (Lower(*c) >= 'a' && Lower(*c) <= 'z'))) ++c;
      if (c != last && *c == ')') end = c + 1;
    }
    return end;
  }
  const char* c = first;
  bool digits = false;
  while (c != last && IsDigit(*c)) ++c, digits = true;
  if (c != last && *c == '.') {
    ++c;
    while (c != last && IsDigit(*c)) ++c, digits = true;
  }
  if (!digits) return first;
  if (c != last && (*c == 'e' || *c == 'E')) {
    const char* exponent = c + 1;
    if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
    if (exponent != last && IsDigit(*exponent)) {
      while (exponent != last && IsDigit(*exponent)) ++exponent;
      c = exponent;
    }
  }
  return c;
}

}  // namespace

std::to_chars_result ShortestDecimal(char* first, char* last, double value) {
  if (std::isnan(value)) return Copied(std::signbit(value) ? "-nan" : "nan", first, last);
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) return Copied(sign + "inf", first, last);
  if (value == 0) return Copied(sign + "0", first, last);
  const Decimal digits = ShortestDigits(std::fabs(value));
  const std::string fixed = Fixed(digits, std::fabs(value));
  const std::string scientific = Scientific(digits);
  return Copied(sign + (fixed.size() <= scientific.size() ? fixed : scientific), first, last);
}

std::from_chars_result ReadDecimal(const char* first, const char* last, double& value) {
  const char* start = first != last && *first == '-' ? first + 1 : first;
  const char* end = EndOfNumber(start, last);
  if (end == start) return {first, std::errc::invalid_argument};
  // strtod reads the same forms (and more, which EndOfNumber has left out) in the C locale,
  // the only one the web edition has; the native build uses std::from_chars.
  const std::string text(first, end);
  errno = 0;
  const double read = std::strtod(text.c_str(), nullptr);
  if (errno == ERANGE && (std::isinf(read) || read == 0)) return {end, std::errc::result_out_of_range};
  value = read;
  return {end, std::errc()};
}

}  // namespace compat
