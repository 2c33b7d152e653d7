// Number formats of the match texts: what the readers take and refuse, and that no locale changes them.
#include "game/net/WireText.h"

#include "NetFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

namespace game::test {
namespace {

// A leading zero does not switch the base ("007" is 7), and "-0" reads as plain 0. The limits are
// tested on both sides: 2147483647 is taken and 2147483648, one more, is refused rather than
// wrapped or clamped.
TEST(WireText, IntegersAreAnOptionalMinusAndDigitsInThirtyTwoBits) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  };
  const Case cases[] = {
      {"0", 0},
      {"120", 120},
      {"-35", -35},
      {"-0", 0},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"1 000", std::nullopt},
      {"1.000", std::nullopt},
      {"1'000", std::nullopt},
      {"5.0", std::nullopt},
      {"0x10", std::nullopt},
      {"5e2", std::nullopt},
      {"--5", std::nullopt},
      {"5-", std::nullopt},
      {"\xef\xbc\x95", std::nullopt},  // a full-width digit
  };
  // The quotes around the text in the message make an empty text or a stray space visible when a
  // case fails.
  for (const Case& c : cases) EXPECT_EQ(wire::ReadInt(c.text), c.value) << '"' << c.text << '"';
}

// Three outcomes must stay apart: 1 is true, another integer such as 2 or -1 is false, and a text
// that is no integer gives no value, so a caller can tell a cleared flag from an unreadable one.
TEST(WireText, OnlyOneSetsAFlag) {
  EXPECT_EQ(wire::ReadFlag("1"), true);
  EXPECT_EQ(wire::ReadFlag("0"), false);
  EXPECT_EQ(wire::ReadFlag("2"), false);
  EXPECT_EQ(wire::ReadFlag("-1"), false);
  EXPECT_EQ(wire::ReadFlag("true"), std::nullopt);
  EXPECT_EQ(wire::ReadFlag(""), std::nullopt);
}

TEST(WireText, RealsAreFiniteDecimalsWithAPoint) {
  struct Case {
    std::string text;
    std::optional<float> value;
  };
  // The text is a std::string here because the last case is built at run time: a 1 with sixty
  // zeros is 1e60, while a float ends near 3.4e38.
  const Case cases[] = {
      {"-1.50", -1.5f},
      {"0.07", 0.07f},
      {"-0.00", -0.0f},
      {"82", 82.0f},
      {"-82.00", -82.0f},
      {"", std::nullopt},
      {"1,50", std::nullopt},
      {"+1.50", std::nullopt},
      {" 1.50", std::nullopt},
      {"1.50 ", std::nullopt},
      {"1.5.0", std::nullopt},
      {"1e3", std::nullopt},
      {"0x1p3", std::nullopt},
      {"nan", std::nullopt},
      {"-nan", std::nullopt},
      {"NAN", std::nullopt},
      {"inf", std::nullopt},
      {"-inf", std::nullopt},
      {"infinity", std::nullopt},
      {"1" + std::string(60, '0'), std::nullopt},  // beyond the largest float
  };
  for (const Case& c : cases) {
    const auto v = wire::ReadReal(c.text);
    // This must be an ASSERT: once both sides agree on having a value, checking `v` alone is
    // enough to dereference `c.value` below.
    ASSERT_EQ(v.has_value(), c.value.has_value()) << '"' << c.text << '"';
    if (v) {
      EXPECT_EQ(*v, *c.value) << c.text;
      // -0.0f == 0.0f holds, so the comparison above cannot notice a lost minus on "-0.00"; the
      // sign bit can.
      EXPECT_EQ(std::signbit(*v), std::signbit(*c.value)) << c.text;
    }
  }
}

TEST(WireText, RealsAreWrittenWithTwoDecimalsAndAPoint) {
  // The float, not the decimal in the source, is what gets rounded: 1.005f lies just below 1.005
  // and gives "1.00", 0.995f lies just above 0.995 and gives "1.00". A small negative keeps its
  // minus, so -0.001f becomes "-0.00".
  const std::pair<float, const char*> cases[] = {
      {-1.5f, "-1.50"}, {0.07f, "0.07"}, {-0.001f, "-0.00"}, {0.0f, "0.00"},
      {-82.0f, "-82.00"}, {1.005f, "1.00"}, {0.995f, "1.00"}, {123456.78f, "123456.78"},
  };
  for (const auto& [value, text] : cases) {
    std::string out;
    wire::AppendFixed2(out, value);
    EXPECT_EQ(out, text) << value;
  }
}

// The size of `parts` sets the wanted count. A closing separator opens one more, empty part, so
// "a|b|" has three; an empty text counts as one part, not none, and is refused here.
TEST(WireText, SplitExactWantsTheExactNumberOfParts) {
  std::string_view parts[3];
  EXPECT_TRUE(wire::SplitExact("a|b|", '|', parts));
  EXPECT_EQ(parts[0], "a");
  EXPECT_EQ(parts[2], "");
  EXPECT_FALSE(wire::SplitExact("a|b", '|', parts));
  EXPECT_FALSE(wire::SplitExact("a|b|c|d", '|', parts));
  EXPECT_FALSE(wire::SplitExact("", '|', parts));
}

// The C library's own formatting switches to a decimal comma under such a locale (so the test below would
// catch a writer that used it); the texts' numbers do not change.
TEST(WireText, ADecimalCommaLocaleChangesNothing) {
  DecimalCommaLocale locale;
  if (!locale.ok()) GTEST_SKIP() << "no decimal-comma locale installed (scripts/setup.sh generates de_DE.UTF-8)";
  char printed[32];
  std::snprintf(printed, sizeof printed, "%.2f", -1.5);
  ASSERT_STREQ(printed, "-1,50") << locale.name();
  ASSERT_EQ(std::to_string(-1.5), "-1,500000") << locale.name();

  std::string out;
  wire::AppendFixed2(out, -1.5f);
  out.push_back('|');
  wire::AppendInt(out, -1234567);
  EXPECT_EQ(out, "-1.50|-1234567");
  EXPECT_EQ(wire::ReadReal("-1.50"), -1.5f);
  EXPECT_EQ(wire::ReadReal("-1,50"), std::nullopt);
  // In a locale such as de_DE the point groups thousands, so a locale-aware reader could take this
  // as 1234.
  EXPECT_EQ(wire::ReadInt("1.234"), std::nullopt);
}

}  // namespace
}  // namespace game::test
