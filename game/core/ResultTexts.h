// The lines of the results screen: the shots and the game's length, the combo bonus with the
// continuous-merge rate, and the score. Pure functions of the session's numbers, so every rounding and
// colour rule can be tried alone.
//
//   ShotsAndTime(12, 9.4f)
//     "共发射<color=#FF0000>12</color>次       用时<color=#FF0000>0</color>分<color=#FF0000>09</color>秒."
//   ShotsAndTime(80, 3661.0f) the hour in #FFE900 while the seconds are below 10, in red from 10 on
#pragma once

#include <string>

namespace game {

class ResultTexts {
 public:
  // `seconds` of real time since the session started. Under an hour: minutes and the seconds with no
  // decimals (a leading zero below 9.5); from an hour on: hours, minutes and whole seconds.
  static std::string ShotsAndTime(int shootCount, float seconds);
  // The points gained from combos (no decimals) and the continuous-merge rate in percent (one decimal).
  static std::string Bonus(float jiachengSource, float conRate);
  // The final score, crimson in the projectile mode and yellow in the others, with "分".
  static std::string Score(int score, bool projectile);
};

}  // namespace game
