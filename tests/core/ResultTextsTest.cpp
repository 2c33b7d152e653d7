// The results screen's lines, exactly as they are shown: the seconds' leading zero under 9.5 s, the hour's
// colour rule, the carry of a rounded-up minute, the bonus and rate decimals, the score's colour by mode.
#include "game/core/ResultTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

std::string Red(const std::string& s) { return "<color=#FF0000>" + s + "</color>"; }

TEST(ResultTexts, ShotsAndTimeUnderAnHour) {
  struct Case {
    float seconds;
    const char* minutes;
    const char* secs;  // as written, leading zero included
  };
  const Case cases[] = {
      {9.4f, "0", "09"},   {9.5f, "0", "10"},   {0.0f, "0", "00"},  {0.4f, "0", "00"},
      {59.4f, "0", "59"},  {59.5f, "1", "00"},  {60.0f, "1", "00"}, {125.2f, "2", "05"},
      {129.49f, "2", "09"}, {129.5f, "2", "10"}, {3599.4f, "59", "59"},
  };
  for (const Case& c : cases) {
    const std::string expected = "共发射" + Red("12") + "次       用时" + Red(c.minutes) + "分" + Red(c.secs) + "秒.";
    EXPECT_EQ(ResultTexts::ShotsAndTime(12, c.seconds), expected) << c.seconds << " s";
  }
}

TEST(ResultTexts, ShotsAndTimeFromAnHourOnWritesTheHourYellowBelowTenSeconds) {
  const std::string yellow = "<color=#FFE900>";
  EXPECT_EQ(ResultTexts::ShotsAndTime(80, 3661.0f),
            "共发射" + Red("80") + "次       用时" + yellow + "1</color>小时" + Red("1") + "分" + Red("01") + "秒.");
  EXPECT_EQ(ResultTexts::ShotsAndTime(80, 3670.0f),
            "共发射" + Red("80") + "次       用时" + Red("1") + "小时" + Red("1") + "分" + Red("10") + "秒.");
  // Whole seconds from an hour on: 7199.9 s is 1 hour, 59 minutes, 59 seconds.
  EXPECT_EQ(ResultTexts::ShotsAndTime(3, 7199.9f),
            "共发射" + Red("3") + "次       用时" + Red("1") + "小时" + Red("59") + "分" + Red("59") + "秒.");
  // A last half second before the hour rounds up into it.
  EXPECT_EQ(ResultTexts::ShotsAndTime(3, 3599.6f),
            "共发射" + Red("3") + "次       用时" + yellow + "1</color>小时" + Red("0") + "分" + Red("00") + "秒.");
}

TEST(ResultTexts, BonusAndScore) {
  EXPECT_EQ(ResultTexts::Bonus(12.5f, 33.25f), "加成" + Red("13") + "分    连续合成率" + Red("33.3") + "%.");
  EXPECT_EQ(ResultTexts::Bonus(517.9f, 66.666f), "加成" + Red("518") + "分    连续合成率" + Red("66.7") + "%.");
  EXPECT_EQ(ResultTexts::Bonus(0.0f, 0.0f), "加成" + Red("0") + "分    连续合成率" + Red("0.0") + "%.");
  EXPECT_EQ(ResultTexts::Score(4096, false), "<color=#FFE900>4096</color><color=black><size=45>分</size></color>");
  EXPECT_EQ(ResultTexts::Score(517, true), "<color=#DC143C>517</color><color=black><size=45>分</size></color>");
}

}  // namespace
}  // namespace game
