/*
 * Draws the local network's test ad and animates it. Open resets the state that ShowCountdown and
 * ShowCloseButton then fill in, and Update moves the clip by the real time passed since Open.
 * PressClose goes the other way, from the panel to the network, and does not hide the panel
 * itself. A missing part is skipped, but without screen nothing opens or moves.
 */
#include "game/app/AdVideoPanel.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

namespace {

bool Rewarded(eng::AdKind kind) { return kind == eng::AdKind::kRewarded; }

}  // namespace

void AdVideoPanel::PressClose() {
  if (network_) network_->PressClose();
}

bool AdVideoPanel::isOpen() const {
  const eng::GameObject* s = screen.Get();
  return s && s->activeSelf();
}

void AdVideoPanel::Open(eng::AdKind kind, const std::string& /*placement*/) {
  eng::GameObject* s = screen.Get();
  if (!s) return;
  kind_ = kind;
  openedAt_ = time().unscaledTime;
  totalSeconds_ = 0;
  ended_ = false;
  // 0 is no face value, so the SetHero(2) below sets the sprite even if the last ad ended on 2.
  heroValue_ = 0;
  // Above every other panel of the canvas.
  s->transform().SetAsLastSibling();
  s->SetActive(true);
  if (eng::GameObject* badge = rewardBadge.Get()) badge->SetActive(false);
  if (eng::Text* hint = hintText.Get()) {
    hint->SetText(Rewarded(kind) ? "看完视频即可获得奖励，中途关闭将没有奖励" : "广告结束后继续游戏");
  }
  if (eng::UiImage* fill = progressFill.Get()) fill->SetFillAmount(0.0f);
  // Taken once, at the first opening, before Update has moved a cube. Reading them again later
  // would take a cube in mid-hop as resting and let it drift. A bouncer without a RectTransform
  // gets a zero entry, so the indices of both lists stay matched.
  if (rest_.empty()) {
    for (const eng::ObjectRef& b : bouncers) {
      const eng::RectTransform* r = b ? b->GetComponent<eng::RectTransform>() : nullptr;
      rest_.push_back(r ? r->anchoredPosition() : glm::vec2(0.0f));
    }
  }
  SetHero(2);
}

void AdVideoPanel::ShowCountdown(int secondsLeft) {
  // The first value after Open is taken as the clip's length: if it is 15, the bar stands at 6 /
  // 15 = 0.4 after six seconds.
  if (totalSeconds_ == 0) totalSeconds_ = secondsLeft;
  eng::Text* t = countdownText.Get();
  if (!t) return;
  t->SetText(Rewarded(kind_) ? fmt::format("<color=#FFE900>{0}</color> 秒后可领取奖励", secondsLeft)
                             : fmt::format("<color=#FFE900>{0}</color> 秒", secondsLeft));
}

void AdVideoPanel::ShowCloseButton(bool rewardEarned) {
  ended_ = true;
  if (eng::UiImage* fill = progressFill.Get()) fill->SetFillAmount(1.0f);
  if (eng::Text* t = countdownText.Get()) t->SetText(rewardEarned ? "奖励已获得" : "广告已结束");
  if (eng::Text* hint = hintText.Get()) hint->SetText(rewardEarned ? "点击右上角 × 关闭并领取奖励" : "点击右上角 × 关闭");
  if (eng::GameObject* badge = rewardBadge.Get()) badge->SetActive(rewardEarned);
}

void AdVideoPanel::Hide() {
  if (eng::GameObject* s = screen.Get()) s->SetActive(false);
}

void AdVideoPanel::SetHero(int value) {
  // Update calls this every frame; the check limits sprite changes to one per new value.
  if (value == heroValue_) return;
  heroValue_ = value;
  if (eng::UiImage* h = hero.Get()) h->SetSprite(facePrefix + std::to_string(value));
}

void AdVideoPanel::Update() {
  if (!isOpen()) return;
  const float t = static_cast<float>(time().unscaledTime - openedAt_);
  // Until the first countdown value the length is 0 and cannot be divided by; after the end the
  // bar is left full.
  if (!ended_ && totalSeconds_ > 0) {
    if (eng::UiImage* fill = progressFill.Get()) fill->SetFillAmount(t / static_cast<float>(totalSeconds_));
  }
  // The climbing cube: 2, 4, ... 2048, then again, with a pop each time it doubles.
  const int step = static_cast<int>(t / kFaceSeconds) % 11;
  // The step runs from 0 to 10, as 2 << 10 is 2048. At t = 3 s, 3 / 0.9 gives step 3 and the face
  // 16; the cycle restarts after 11 * 0.9 = 9.9 s.
  SetHero(2 << step);
  if (eng::UiImage* h = hero.Get()) {
    const float phase = std::fmod(t, kFaceSeconds) / kFaceSeconds;
    // The scale falls from 1.22 to 1 in the first fifth of each face, 0.18 s, and then stays at 1.
    h->transform().SetLocalScale(1.0f + 0.22f * std::max(0.0f, 1.0f - phase * 5.0f));
  }
  for (std::size_t i = 0; i < bouncers.size() && i < rest_.size(); ++i) {
    eng::GameObject* b = bouncers[i].Get();
    eng::RectTransform* r = b ? b->GetComponent<eng::RectTransform>() : nullptr;
    if (!r) continue;
    // The absolute value keeps each cube at or above its resting place, at most 70 units up; the
    // 0.9 per index keeps neighbours from hopping in step.
    const float hop = 70.0f * std::abs(std::sin(3.2f * t + 0.9f * static_cast<float>(i)));
    r->SetAnchoredPosition(rest_[i] + glm::vec2(0.0f, hop));
  }
}

}  // namespace game
