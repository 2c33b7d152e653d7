/*
 * Turns the session's numbers into rich-text lines for the results. Lengths under an hour are
 * rounded to the nearest second, while lengths from an hour on go to WithHours, which cuts the
 * fraction off. A length that rounds up to a full hour crosses from the first path to the second.
 */
#include "game/core/ResultTexts.h"

#include "engine/ui/TextFormat.h"

namespace game {

namespace {

using eng::TextFormat;

// Each cast drops the fraction: 3661.9 s gives 1 hour, leaves 61.9 s, then 1 minute and 1 second,
// written "01" by the second layout.
std::string WithHours(int shootCount, float seconds) {
  const int hours = static_cast<int>(seconds) / 3600;
  const float r = seconds - static_cast<float>(hours * 3600);
  const int minutes = static_cast<int>(r) / 60;
  const int secs = static_cast<int>(r - static_cast<float>(minutes * 60));
  if (secs >= 10) {
    return TextFormat::Format(
        "共发射<color=#FF0000>{0}</color>次       用时<color=#FF0000>{1}</color>小时<color=#FF0000>{2}</color>分"
        "<color=#FF0000>{3}</color>秒.",
        shootCount, hours, minutes, secs);
  }
  // Below ten seconds the hour is written in yellow.
  return TextFormat::Format(
      "共发射<color=#FF0000>{0}</color>次       用时<color=#FFE900>{1}</color>小时<color=#FF0000>{2}</color>分"
      "<color=#FF0000>0{3}</color>秒.",
      shootCount, hours, minutes, secs);
}

}  // namespace

std::string ResultTexts::ShotsAndTime(int shootCount, float seconds) {
  if (seconds >= 3600.0f) return WithHours(shootCount, seconds);
  int minutes = static_cast<int>(seconds / 60.0f);
  float secs = seconds - static_cast<float>(minutes) * 60.0f;
  // 59.5 s and more round up to a whole minute: "1分00秒", not "0分60秒".
  if (TextFormat::Fixed(secs, 0) == "60") {
    minutes += 1;
    secs = 0.0f;
    // 3599.7 s splits into 59 minutes and 59.7 s, which rounds up to 60 minutes. WithHours gets
    // exactly 3600, since it would cut the real length down to 0 hours 59 minutes 59 seconds.
    if (minutes == 60) return WithHours(shootCount, 3600.0f);
  }
  // The limit is 9.5 and not 10 because the text is rounded: 9.7 prints as "10" and needs no
  // leading zero, while 9.4 prints as "9" and takes the zero from the layout below.
  if (secs >= 9.5f) {
    return TextFormat::Format(
        "共发射<color=#FF0000>{0}</color>次       用时<color=#FF0000>{1}</color>分<color=#FF0000>{2}</color>秒.",
        shootCount, minutes, TextFormat::Fixed(secs, 0));
  }
  return TextFormat::Format(
      "共发射<color=#FF0000>{0}</color>次       用时<color=#FF0000>{1}</color>分<color=#FF0000>0{2}</color>秒.",
      shootCount, minutes, TextFormat::Fixed(secs, 0));
}

std::string ResultTexts::Bonus(float jiachengSource, float conRate) {
  return TextFormat::Format("加成<color=#FF0000>{0}</color>分    连续合成率<color=#FF0000>{1}</color>%.",
                            TextFormat::Fixed(jiachengSource, 0), TextFormat::Fixed(conRate, 1));
}

std::string ResultTexts::Score(int score, bool projectile) {
  if (projectile) return TextFormat::Format("<color=#DC143C>{0}</color><color=black><size=45>分</size></color>", score);
  return TextFormat::Format("<color=#FFE900>{0}</color><color=black><size=45>分</size></color>", score);
}

}  // namespace game
