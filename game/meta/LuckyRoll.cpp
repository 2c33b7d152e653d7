/*
 * Runs a prize wheel whose result is drawn before it turns. StartSpin draws and stores the prize,
 * Update turns the wheel by a timed speed schedule until it meets the prize's angle, and after a
 * short delay ShowPrize pays it out through Grant. The stored rollPrize links these steps across
 * restarts: it is set with the spin and cleared with the payment, and OnSceneLoaded pays whatever
 * is still pending.
 */
#include "game/meta/LuckyRoll.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiImage.h"
#include "game/meta/MapManager.h"
#include "game/meta/MetaServices.h"
#include "game/meta/NetworkTime.h"
#include "game/meta/Prefs.h"

#include <spdlog/spdlog.h>

#include <cmath>

namespace game {

namespace {

void Show(const eng::ObjectRef& o, bool on) {
  if (eng::GameObject* g = o.Get()) g->SetActive(on);
}

}  // namespace

LuckyRoll::LuckyRoll() : services(MetaServices::None()) {}

// A null services pointer falls back to the shared None object, so the calls below need no test.
MetaServices& LuckyRoll::Services() const { return services ? *services : *MetaServices::None(); }

// The second field is a running upper bound, not a chance of its own: prize 2 covers draws above
// 34 up to 60, a width of 26. Bounds must keep rising, and each number must equal its position
// plus one, because other methods index with number - 1.
const std::array<LuckyPrize, 8>& LuckyRoll::Prizes() {
  static const std::array<LuckyPrize, 8> prizes{{
      {1, 34.0f, keys::tiyan, 1, "场景体验卡x1\n快到场景商店体验吧!"},
      {2, 60.0f, keys::gold, 200, "金币x200"},
      {3, 75.9f, keys::gold, 500, "金币x500"},
      {4, 88.9f, keys::bomb, 2, "炸弹x2"},
      {5, 93.4f, keys::wan, 2, "万能块x2"},
      {6, 96.4f, keys::card248, 1, "清除卡x1"},
      {7, 98.5f, keys::gold, 1000, "金币x1000"},
      {8, 100.0f, keys::bomb, 5, "炸弹x5"},
  }};
  return prizes;
}

// The bound itself belongs to the lower prize: 60.0 gives 2 and 60.1 gives 3. A draw above the
// last bound falls through to 8.
int LuckyRoll::PrizeOf(float t) {
  for (const LuckyPrize& p : Prizes())
    if (t <= p.upTo) return p.number;
  return 8;
}

// Replays the schedule from its start on each call, so the result depends on the elapsed time
// alone and not on the frame rate.
float LuckyRoll::SpeedAt(float elapsed, float startSpeed) {
  // Steps begin at the sums of the waits; sums of decimal seconds are not exact in binary, so a step
  // begins within a tenth of a millisecond of its time.
  constexpr float kSlack = 1e-4f;
  float at = 0.0f, speedNow = startSpeed;
  for (const SpeedStep& step : kSpeedSchedule) {
    if (elapsed + kSlack < at) break;
    // A negative speed marks a step that only waits and keeps the speed before it.
    if (step.speed >= 0.0f) speedNow = step.speed;
    at += step.wait;
  }
  return speedNow;
}

// The sum of all the waits, which is when Update begins to look for the stopping angle.
float LuckyRoll::StopPhaseAt() {
  float at = 0.0f;
  for (const SpeedStep& step : kSpeedSchedule) at += step.wait;
  return at;
}

bool LuckyRoll::Stops(float current, float target, float tolerance) { return std::abs(current - target) <= tolerance; }

// Segments are 45 degrees wide and numbered from 1: 100 gives 3, and -10 wraps to 350 and gives 8.
// The min covers a tiny negative angle that rounds to 360 and would otherwise give 9.
int LuckyRoll::SegmentAt(float angle) {
  float a = std::fmod(angle, 360.0f);
  if (a < 0.0f) a += 360.0f;
  return std::min(8, static_cast<int>(a / 45.0f) + 1);
}

void LuckyRoll::OnSceneLoaded() {
  BindInstance();
  random_.Seed(world().seed() * 0x9E3779B97F4A7C15ull + 0x51D0u);  // the wheel's own stream
  if (!Prefs::HasKey(keys::roll)) {
    Prefs::SetInt(keys::roll, 1);
    Marker(true);
  } else {
    Invoke("CheckIfHaveFree", kFreeCheckDelay, [this] { CheckIfHaveFree(); });
  }
  // A network day that comes after the check above gives the free spin too.
  if (NetworkTime* time = NetworkTime::instance) {
    // The callback holds a Ref and not a bare pointer, as the date may arrive after this wheel is
    // gone.
    time->OnDateRead([self = eng::Ref<LuckyRoll>(this)] {
      if (LuckyRoll* wheel = self.Get()) wheel->CheckIfHaveFree();
    });
  }
  const int pending = Prefs::GetInt(keys::rollPrize);
  if (pending >= 1 && pending <= 8) {
    spdlog::info("wheel: prize {} of an interrupted spin is granted now", pending);
    // ShowPrize reads finalTarget, so the stored number has to be put there first.
    finalTarget = pending;
    ShowPrize();
  } else if (pending != 0) {
    // A number outside 1 to 8 names no prize and is dropped.
    Prefs::SetInt(keys::rollPrize, 0);
  }
}

void LuckyRoll::CheckIfHaveFree() {
  NetworkTime* time = NetworkTime::instance;
  // rollChecked is set on the shared time object, so the delayed check and the date callback
  // together give one free spin, not two.
  if (!time || !time->isNextday || time->rollChecked) return;
  time->rollChecked = true;
  Prefs::SetInt(keys::roll, 1);
  Marker(true);
}

// Also covers the delay between the wheel's stop and ShowPrize, when rot is already false but the
// prize is not yet paid.
bool LuckyRoll::busy() const { return rot || IsInvoking("ShowPrize"); }

void LuckyRoll::ShowLabels() {
  const bool free = Prefs::GetInt(keys::roll) > 0;
  Show(adOrFree[0], !free);
  Show(adOrFree[1], free);
}

void LuckyRoll::OnClickLuckyRoll() {
  CheckIfHaveFree();
  ShowLabels();
  if (Prefs::GetInt(keys::roll) > 0) Marker(false);
  Services().Haptic(1);
  Services().Click();
  Show(closeBtn, !busy());
  Show(panel, true);
  if (eng::UiAnimator* a = anim.Get()) a->SetTrigger("open");
}

void LuckyRoll::OnClose() {
  if (busy()) return;  // the prize of a turning wheel is shown where it was won
  Show(panel, false);
  Services().Haptic(1);
  Services().Click();
}

void LuckyRoll::GetIt() {
  Services().Haptic(1);
  Services().Click();
  Show(tipPanel, false);
}

void LuckyRoll::OnClickRot() {
  if (busy()) return;
  Services().Haptic(1);
  Services().Click();
  if (Prefs::GetInt(keys::roll) > 0) {
    StartSpin(true);
    ShowLabels();
  } else {
    // Without a free spin nothing turns yet; AdBackRot is the entry that starts the paid-for spin.
    Services().RewardedVideo(kVideoEvent);
  }
}

void LuckyRoll::AdBackRot() {
  if (!busy()) StartSpin(false);
}

void LuckyRoll::StartSpin(bool free) {
  // The prize is settled here, and the turning only acts it out. targetAngle is indexed by prize
  // number - 1.
  finalTarget = PrizeOf(DrawT());
  targetz = targetAngle[static_cast<std::size_t>(finalTarget - 1)];
  ck = false;
  rot = true;
  elapsed_ = 0.0f;
  // Update overwrites speed each frame, so the starting value is kept apart for SpeedAt.
  startSpeed_ = speed;
  // The spin is spent and its prize kept in one go: from here a kill cannot lose the prize.
  {
    Prefs::Transaction both;
    if (free) Prefs::SetInt(keys::roll, 0);
    Prefs::SetInt(keys::rollPrize, finalTarget);
  }
  Show(closeBtn, false);
}

void LuckyRoll::Update() {
  if (!rot) return;
  elapsed_ += time().deltaTime;
  speed = SpeedAt(elapsed_, startSpeed_);
  ck = elapsed_ >= StopPhaseAt();
  // Clockwise: the angle about the facing axis goes down.
  angle_ = std::fmod(angle_ - speed * time().unscaledDeltaTime, 360.0f);
  if (angle_ < 0.0f) angle_ += 360.0f;
  if (eng::GameObject* wheel = rotObj.Get()) {
    glm::vec3 e = wheel->transform().localEulerAngles();
    e.z = angle_;
    wheel->transform().SetLocalEulerAngles(e);
  }
  if (!ck) return;
  currentz = angle_;
  // The tolerance is drawn again each frame, so the wheel does not rest at one fixed distance from
  // the target angle.
  if (Stops(currentz, targetz, random_.Range(kToleranceMin, kToleranceMax))) {
    ck = false;
    rot = false;
    Invoke("ShowPrize", kShowDelay, [this] { ShowPrize(); });
  }
}

void LuckyRoll::ShowPrize() {
  if (finalTarget < 1 || finalTarget > 8) return;
  // Paid before anything is shown, so the popup and the onPrizeShown callback see the new balance.
  Grant(finalTarget);
  const std::size_t k = static_cast<std::size_t>(finalTarget - 1);
  if (eng::Text* text = infoText.Get()) text->SetText(std::string(Prizes()[k].text));
  if (eng::UiImage* icon = prizeIcon.Get(); icon && !prizeSprite[k].empty()) icon->SetSprite(prizeSprite[k]);
  Services().Success();
  Services().Particles();
  Show(tipPanel, true);
  if (eng::UiAnimator* a = anim2.Get()) a->SetTrigger("open");
  Show(closeBtn, true);
  if (onPrizeShown) onPrizeShown(finalTarget);
}

void LuckyRoll::Grant(int prize) {
  if (prize < 1 || prize > 8) return;
  const LuckyPrize& p = Prizes()[static_cast<std::size_t>(prize - 1)];
  {
    // Payment and marker change together: a marker left behind would pay the prize again at the
    // next load, and one cleared early could lose it.
    Prefs::Transaction once;
    Prefs::Add(p.key, p.amount);
    Prefs::SetInt(keys::rollPrize, 0);
  }
  // Gold refreshes the gold display and the trial card neither display; the remaining prizes
  // refresh the props.
  if (p.key.name == keys::gold.name) Services().ShowGold();
  else if (p.key.name != keys::tiyan.name) Services().ShowProps();
  if (MapManager* map = mapManager.Get(); map && p.key.name == keys::tiyan.name) map->DealIfShake();
}

void LuckyRoll::Marker(bool on) {
  markerOn_ = on;
  if (eng::GameObject* marker = shake.Get()) marker->SetActive(on);
}

}  // namespace game
