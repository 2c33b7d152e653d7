// Numbers in texts: fixed decimals round half-way values away from zero (where fmt rounds them to even),
// padding keeps the sign in front, and what is not a number still gives a readable text.
#include "engine/ui/TextFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace eng {
namespace {

TEST(TextFormat, FixedRoundsHalfWayAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {9.4, 0, "9"},         {9.5, 0, "10"},         {10.5, 0, "11"},    {2.5, 0, "3"},
      {0.5, 0, "1"},         {0.49, 0, "0"},         {-2.5, 0, "-3"},    {-0.4, 0, "0"},
      {0.25, 1, "0.3"},      {33.3333, 1, "33.3"},   {100.0, 1, "100.0"}, {0.0, 1, "0.0"},
      {1.125, 2, "1.13"},    {1.01, 2, "1.01"},      {3.0, 2, "3.00"},   {-0.001, 2, "0.00"},
      {12.8f, 1, "12.8"},    {1e20, 0, "100000000000000000000"},        {nan, 1, "NaN"},
      {inf, 0, "Infinity"},  {-inf, 2, "-Infinity"}, {7.0, 12, "7.000000000"}, {7.6, -1, "8"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextFormat::Fixed(c.value, c.decimals), c.text) << c.value << " F" << c.decimals;
  }
}

TEST(TextFormat, PaddedAndPatterns) {
  EXPECT_EQ(TextFormat::Padded(5, 2), "05");
  EXPECT_EQ(TextFormat::Padded(123, 2), "123");
  EXPECT_EQ(TextFormat::Padded(-5, 2), "-05");
  EXPECT_EQ(TextFormat::Padded(0, 2), "00");
  EXPECT_EQ(TextFormat::Format("共发射<color=#FF0000>{0}</color>次 {1}分", 12, TextFormat::Fixed(9.5, 0)),
            "共发射<color=#FF0000>12</color>次 10分");
  EXPECT_EQ(TextFormat::Format("{1}{0}{1}", "a", 2), "2a2");
}

}  // namespace
}  // namespace eng
