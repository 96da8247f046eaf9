// The equivalents of compat/standard_library.h for what Emscripten's libc++ lacks, held to
// fixed answers and, where the standard library has them (the native build), to its own
// answers for many doubles.

#include "compat/standard_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/support/case_names.h"

namespace {

std::string Shortest(double value) {
  char text[64];
  const auto result = compat::ShortestDecimal(text, text + sizeof text, value);
  EXPECT_EQ(result.ec, std::errc());
  return std::string(text, result.ptr);
}

struct ShortestCase {
  std::string label;
  double value;
  std::string text;
};

class ShortestDecimalTable : public ::testing::TestWithParam<ShortestCase> {};

TEST_P(ShortestDecimalTable, WritesTheFewestDigitsThatReadBack) {
  EXPECT_EQ(Shortest(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ShortestDecimalTable,
    ::testing::Values(
        ShortestCase{"zero", 0.0, "0"}, ShortestCase{"negative_zero", -0.0, "-0"},
        ShortestCase{"one_digit", 3.0, "3"}, ShortestCase{"row_height", 0.75, "0.75"},
        ShortestCase{"column_width", 2.7109375, "2.7109375"}, ShortestCase{"tenth", 0.1, "0.1"},
        ShortestCase{"sum_of_tenths", 0.1 + 0.2, "0.30000000000000004"},
        ShortestCase{"negative", -12.5, "-12.5"}, ShortestCase{"whole", 123456789.0, "123456789"},
        ShortestCase{"whole_written_exactly", 1152921504606846976.0, "1152921504606846976"},
        ShortestCase{"scientific_when_shorter", 1e15, "1e+15"},
        ShortestCase{"tie_goes_to_fixed", 1e4, "10000"},
        ShortestCase{"small_fixed", 0.001, "0.001"}, ShortestCase{"small_scientific", 1e-5, "1e-05"},
        ShortestCase{"seventeen_digits", 1.0000000000000002, "1.0000000000000002"},
        ShortestCase{"largest", std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        ShortestCase{"smallest_subnormal", std::numeric_limits<double>::denorm_min(), "5e-324"},
        ShortestCase{"power_of_two_closer_below", 9007199254740992.0, "9007199254740992"},
        ShortestCase{"infinity", -std::numeric_limits<double>::infinity(), "-inf"}),
    CaseLabel());

TEST(ShortestDecimal, RefusesTooSmallARoom) {
  char text[3];
  EXPECT_EQ(compat::ShortestDecimal(text, text + sizeof text, 0.125).ec, std::errc::value_too_large);
}

struct ReadCase {
  std::string label;
  std::string text;
  std::size_t read;  // characters taken
  std::errc error;
  double value;  // when read
};

class ReadDecimalTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadDecimalTable, ReadsWhatFromCharsReads) {
  const ReadCase& c = GetParam();
  double value = -7;
  const auto result = compat::ReadDecimal(c.text.data(), c.text.data() + c.text.size(), value);
  EXPECT_EQ(static_cast<std::size_t>(result.ptr - c.text.data()), c.read);
  EXPECT_EQ(result.ec, c.error);
  if (std::isnan(c.value)) {
    EXPECT_TRUE(std::isnan(value));
  } else {
    EXPECT_EQ(value, c.value);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadDecimalTable,
    ::testing::Values(
        ReadCase{"whole", "42", 2, std::errc(), 42}, ReadCase{"fraction", "0.75", 4, std::errc(), 0.75},
        ReadCase{"point_first", ".5", 2, std::errc(), 0.5}, ReadCase{"point_last", "5.", 2, std::errc(), 5},
        ReadCase{"negative", "-1.5e3", 6, std::errc(), -1500},
        ReadCase{"exponent_without_digits_stays", "2e+", 1, std::errc(), 2},
        ReadCase{"stops_at_other_text", "12px", 2, std::errc(), 12},
        ReadCase{"hexadecimal_is_a_zero", "0x10", 1, std::errc(), 0},
        ReadCase{"no_plus", "+1", 0, std::errc::invalid_argument, -7},
        ReadCase{"no_blanks", " 1", 0, std::errc::invalid_argument, -7},
        ReadCase{"lone_point", ".", 0, std::errc::invalid_argument, -7},
        ReadCase{"lone_minus", "-", 0, std::errc::invalid_argument, -7},
        ReadCase{"empty", "", 0, std::errc::invalid_argument, -7},
        ReadCase{"infinity", "-Infinity", 9, std::errc(), -std::numeric_limits<double>::infinity()},
        ReadCase{"inf", "inf", 3, std::errc(), std::numeric_limits<double>::infinity()},
        ReadCase{"nan_with_payload", "nan(x1)", 7, std::errc(), std::numeric_limits<double>::quiet_NaN()},
        ReadCase{"too_large", "1e999", 5, std::errc::result_out_of_range, -7},
        ReadCase{"too_small", "1e-999", 6, std::errc::result_out_of_range, -7}),
    CaseLabel());

// Doubles of every kind: random bit patterns, powers of two and their neighbours, and short
// decimals as people and spreadsheets write them.
std::vector<double> ManyDoubles() {
  std::vector<double> values;
  std::mt19937_64 random(20240601);
  for (int i = 0; i < 5000; ++i) {
    const double value = compat::BitCast<double>(random());
    if (std::isfinite(value)) values.push_back(value);
  }
  for (int exponent = -1074; exponent <= 1023; ++exponent) {
    const double power = std::ldexp(1.0, exponent);
    values.insert(values.end(), {power, std::nextafter(power, 0.0), std::nextafter(power, INFINITY)});
  }
  for (int i = 0; i < 5000; ++i) values.push_back(static_cast<double>(random() % 100000) / 64.0);
  for (int i = 0; i < 5000; ++i) values.push_back(static_cast<double>(random() % 1000000) / 1000.0);
  return values;
}

#if defined(__cpp_lib_to_chars)
TEST(ShortestDecimal, WritesWhatTheStandardLibraryWrites) {
  int differing = 0;
  for (const double value : ManyDoubles()) {
    char expected[64];
    const auto end = std::to_chars(expected, expected + sizeof expected, value).ptr;
    const std::string text = Shortest(value);
    if (text != std::string(expected, end) && ++differing <= 5) {
      ADD_FAILURE() << "for " << std::string(expected, end) << " wrote " << text;
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST(ReadDecimal, ReadsWhatTheStandardLibraryReads) {
  for (const double value : ManyDoubles()) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
    double read = 0;
    const auto result = compat::ReadDecimal(text, end, read);
    ASSERT_EQ(result.ec, std::errc()) << std::string(text, end);
    ASSERT_EQ(read, value) << std::string(text, end);
  }
}
#endif

// The texts written read back as the doubles they came from, in every build.
TEST(ShortestDecimal, ReadsBackThroughReadDecimal) {
  for (const double value : ManyDoubles()) {
    const std::string text = Shortest(value);
    double read = 0;
    const auto result = compat::ReadDecimal(text.data(), text.data() + text.size(), read);
    ASSERT_EQ(result.ptr, text.data() + text.size()) << text;
    ASSERT_EQ(read, value) << text;
  }
}

TEST(BitCast, ReadsTheBitsOfAnotherType) {
  static_assert(compat::BitCast<std::uint32_t>(1.0f) == 0x3F800000u);
  EXPECT_EQ(compat::BitCast<float>(0x40490FDBu), 3.14159274f);
}

}  // namespace
