/*
 * Opens, places and closes the tip bubble. OutSetTip turns the anchor into a screen point, picks
 * the side and the zone from it, and locks shooting; HideAndShow fills in the chosen bubble and
 * delays the close button. OnClose undoes this and calls OtherT, which may open the next tip
 * through OutSetTip again, so a chain of tips advances one close at a time, steered by Prefs flags
 * and the controller's holdon and su.
 */
#include "game/level/HighLightTarget.h"

#include "engine/runtime/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/app/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/level/LevelWork.h"
#include "game/level/TargetCell.h"
#include "game/meta/Keys.h"
#include "game/meta/Prefs.h"

#include <algorithm>

namespace game {

namespace {

void SetActive(const eng::ObjectRef& o, bool on) {
  if (eng::GameObject* g = o.Get()) g->SetActive(on);
}

}  // namespace

// All four bubbles are required because DealIndex may pick any of them.
bool HighLightTarget::CanShow() const {
  if (!panel.Get()) return false;
  for (const eng::ObjectRef& t : tups) {
    if (!t.Get()) return false;
  }
  return true;
}

bool HighLightTarget::showing() const {
  const eng::GameObject* p = panel.Get();
  return p && p->activeSelf();
}

void HighLightTarget::OutSetTip(eng::Transform& worldTrs, const std::string& tipStr, bool worldsp) {
  GameManager* gm = GameManager::instance;
  eng::GameObject* layer = panel.Get();
  if (!gm || !layer) return;
  // Taken before HangBubbles and HideAndShow, which both move this button.
  closeBtn = gm->tipCloseBtn;
  // A HUD anchor's place is that of the last layout; laid out now, as it is drawn (nothing may have drawn
  // or hit-tested the UI since it was shown).
  eng::UiSystem::Of(world()).Layout();
  glm::vec3 point = worldTrs.position();
  if (worldsp) {
    if (const eng::Camera* cam = gm->cam.Get()) point = cam->WorldToScreenPoint(point);
  }
  layer->transform().SetPosition({point.x, point.y, 0.0f});
  // On a screen 1920 high the limit is 672, so an anchor at y 500 hangs the bubbles above it.
  HangBubbles(point.y < kLowAnchor * static_cast<float>(eng::Screen::Size().y));
  HideAndShow(DealIndex({point.x, point.y}, static_cast<float>(eng::Screen::Size().x)), tipStr);
  layer->SetActive(true);
  gm->canShoot = false;
}

// At a width of 1000, x = 300 gives 1, 500 gives 2 and 800 gives 3.
int HighLightTarget::DealIndex(glm::vec2 point, float screenWidth) {
  if (point.x <= 0.15f * screenWidth) return 0;
  if (point.x <= 0.35f * screenWidth) return 1;
  if (point.x <= 0.75f * screenWidth) return 2;
  return 3;
}

void HighLightTarget::HangBubbles(bool above) {
  // Mirroring negates y, so it must run once per change of side: a second run would put the
  // bubbles back. above_ records the side they are on now.
  if (above == above_) return;
  above_ = above;
  // Through the anchored position: a bubble that has never been shown has not been laid out yet, and its
  // Transform does not hold its place.
  auto mirror = [](eng::Transform& t) {
    if (auto* rt = t.gameObject().GetComponent<eng::RectTransform>()) {
      glm::vec2 a = rt->anchoredPosition();
      a.y = -a.y;
      rt->SetAnchoredPosition(a);
      return;
    }
    glm::vec3 p = t.localPosition();
    p.y = -p.y;
    t.SetLocalPosition(p);
  };
  for (const eng::ObjectRef& ref : tups) {
    eng::GameObject* bubble = ref.Get();
    if (!bubble) continue;
    mirror(bubble->transform());
    for (eng::Transform* child : bubble->transform().children()) mirror(*child);
  }
  if (eng::GameObject* close = closeBtn.Get()) mirror(close->transform());
}

void HighLightTarget::HideAndShow(int index, const std::string& tip) {
  for (const eng::ObjectRef& t : tups) SetActive(t, false);
  const std::size_t i = static_cast<std::size_t>(std::clamp(index, 0, 3));
  SetActive(tups[i], true);
  // The close button stands under the bubble shown.
  eng::GameObject* bubble = tups[i].Get();
  if (eng::GameObject* close = closeBtn.Get(); close && bubble) {
    auto* at = close->GetComponent<eng::RectTransform>();
    const auto* under = bubble->GetComponent<eng::RectTransform>();
    if (at && under) {
      at->SetAnchoredPosition({under->anchoredPosition().x, at->anchoredPosition().y});
    } else {
      glm::vec3 p = close->transform().localPosition();
      p.x = bubble->transform().localPosition().x;
      close->transform().SetLocalPosition(p);
    }
  }
  if (eng::Text* t = texts[i].Get()) t->SetText(tip);
  tip_ = tip;
  SetActive(closeBtn, false);
  // Restarts the delay when a tip replaces another within 0.5 s, so the earlier call can't show
  // the button too soon.
  CancelInvoke(kShowClose);
  Invoke(kShowClose, kCloseDelay, [this] { ShowClose(); });
}

void HighLightTarget::ShowClose() { SetActive(closeBtn, true); }

void HighLightTarget::OnClose() {
  GameManager* gm = GameManager::instance;
  if (AudioManager::instance) AudioManager::instance->OnClickBtn();
  // The layer is hidden and tip_ cleared before OtherT, which may show both again for the next
  // tip.
  SetActive(panel, false);
  SetActive(closeBtn, false);
  CancelInvoke(kShowClose);
  tip_.clear();
  if (!gm) return;
  gm->canShoot = true;
  OtherT();
  // Runs outside level mode on one close: shootwan goes from 0 to 1 and, while it stays 1, blocks
  // this on later closes.
  if (!gm->levelMode && Prefs::GetInt(keys::shootwan) == 0 && Prefs::GetInt(keys::wanyd) == 1) {
    Prefs::SetInt(keys::shootwan, 1);
    gm->canShoot = true;
    gm->ChangeBoxToWanNeng1();
  }
}

void HighLightTarget::OtherT() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  TargetCell* last = gm->targetCellList.empty() ? nullptr : gm->targetCellList.back().Get();
  // Returning from here leaves holdon and su as they are, so a held-back success is taken up when
  // this second tip closes; wcmb2 is then 1 and the branch is passed over.
  if (Prefs::GetInt(keys::wcmb1) == 1 && Prefs::GetInt(keys::wcmb2) == 0 && last) {
    Prefs::SetInt(keys::wcmb2, 1);
    OutSetTip(last->transform(), "完成所有目标即可通关呦~", false);
    gm->canShoot = false;
    return;
  }
  if (!gm->holdon || !gm->su) {
    gm->holdon = false;
    return;
  }
  eng::GameObject* steps = gm->stepposs.Get();
  if (Prefs::GetInt(keys::sybs) != 0 || !steps) {
    if (LevelWork* work = level.Get()) work->HoldOnSuccess(*gm);
    gm->holdon = false;
    return;
  }
  // holdon stays set while the steps tip is open; closing it comes back here with sybs at 1 and
  // goes on to HoldOnSuccess.
  Prefs::SetInt(keys::sybs, 1);
  OutSetTip(steps->transform(), "剩余步数越多，奖励越丰厚呦~", false);
  gm->canShoot = false;
}

void HighLightTarget::Update() {
  if (!showing()) return;
  if (GameManager* gm = GameManager::instance) gm->canShoot = false;
}

void HighLightTarget::OnDisable() { CancelInvoke(kShowClose); }

}  // namespace game
