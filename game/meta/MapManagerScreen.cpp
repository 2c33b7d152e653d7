// The scene screen of MapManager: opening and closing with the camera's move and the canvases' cross-fade,
// choosing, browsing with the row's slide and the zoom pulse, the arrows and page markers, the bars, the
// admin key.
#include "game/meta/MapManager.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiImage.h"
#include "game/meta/Keys.h"
#include "game/meta/MapUnlock.h"
#include "game/meta/MetaServices.h"
#include "game/meta/Prefs.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

void Show(const eng::ObjectRef& o, bool on) {
  if (eng::GameObject* g = o.Get()) g->SetActive(on);
}

eng::Camera* CameraOf(const eng::ObjectRef& o) {
  eng::GameObject* g = o.Get();
  return g ? g->GetComponent<eng::Camera>() : nullptr;
}

// Stops exactly at the goal: from 0.9 towards 1 with a step of 0.3 gives 1, not 1.2.
float Toward(float from, float to, float step) {
  return from < to ? std::min(to, from + step) : std::max(to, from - step);
}

void Takes(eng::CanvasGroup* group, bool on) {
  if (!group) return;
  group->interactable = on;
  group->blocksRaycasts = on;
}

}  // namespace

// ---- open, close, choose ----

void MapManager::OnGetInMapPanel() {
  if (tiyanNow) return;
  Services().ClearLauncher();
  Services().MenuFading(false);
  StartMove(true);
  Services().Click();
  Services().Haptic(1);
  if (admin) {
    Prefs::SetInt(keys::currentMap, currentSelect);
  } else {
    // Browsing may have left another scene selected; without admin the screen opens on the one in
    // use.
    currentSelect = currentMap;
  }
  Services().Theme(currentSelect);
  // The empty check comes first because std::clamp needs mapCount to be at least 1.
  if (eng::Text* name = map_nameText.Get()) name->SetText(mapNameStr.empty() ? "" : mapNameStr[static_cast<std::size_t>(std::clamp(currentSelect, 1, mapCount) - 1)]);
  DealBuildProgress(currentSelect);
  ShowArrows();
  Show(redLine_obj, false);
  Show(infoPanel, true);
  if (eng::UiAnimator* a = infoAnim.Get()) a->SetTrigger("show");
  ShowPointers(true);
  Show(locker, false);
  Show(backBtn, true);
  Show(chooseBtn, false);
  FullColour(currentSelect);
  Show(unlockItBtn, false);
  Show(addUnlockBtn, false);
  Show(tiyanBtn, false);
}

void MapManager::OnGetOutMapPanel() {
  // Closing waits for the zoom pulse to end, since StepCamera gives the pulse control of the
  // camera's size while dooo is set.
  if (dooo) return;
  StartMove(false);
  Services().Click();
  Services().Haptic(1);
  // Compared before currentSelect is set back to currentMap below; afterwards the two would be
  // equal and the browsed scene's theme would stay on.
  if (currentSelect != currentMap && !tiyanNow) Services().Theme(currentMap);
  if (admin) {
    Prefs::SetInt(keys::currentMap, currentSelect);
  } else {
    currentSelect = currentMap;
    JumpTo(currentSelect);
  }
  Show(redLine_obj, true);
  Show(infoPanel, false);
  ShowPointers(false);
  // Every scene shown on the screen was in full colour: each shows its own building again.
  if (!tiyanNow) RefreshDisplays();
  DealIfShake();
}

void MapManager::OnClickChoose() {
  // Tests dooo here too: OnGetOutMapPanel returns early during a pulse, which would leave the
  // choice stored with the screen still open.
  if (dooo || !Unlocked(currentSelect)) return;
  currentMap = currentSelect;
  Prefs::SetInt(keys::currentMap, currentMap);
  OnGetOutMapPanel();
}

// ---- browsing ----

void MapManager::Click_Nextmap() { Browse(1); }

void MapManager::Click_Lastmap() { Browse(-1); }

// Refused while a video is awaited, so the shown scene stays the one the video was asked for. A
// mapCount of at least 1 also keeps the name lookup further down in range. Stepping past either
// end wraps round: with 8 scenes, next from 8 shows 1.
void MapManager::Browse(int step) {
  if (unlockAready || addUnlocking || addBuilding || mapCount < 1) return;
  Services().Click();
  Services().Haptic(1);
  // Cleared so that StepBars stops pulling the build bars towards the previous scene's fraction.
  buildProcess = 0.0f;
  const int from = currentSelect;
  currentSelect += step;
  Services().Theme(currentSelect);  // the number before wrapping: past the last scene, the theme of "8"
  if (currentSelect > mapCount) currentSelect = 1;
  if (currentSelect < 1) currentSelect = mapCount;

  if (eng::GameObject* row = maps_Parent.Get()) {
    eng::tween::Kill(maps_Parent);
    // Taken as a range because a wrap slides across the whole row: from 8 to 1, islands 1 to 8 are
    // all active until the slide ends.
    ShowIslands(std::min(from, currentSelect), std::max(from, currentSelect));
    const int shown = currentSelect;
    // Scene 3 ends at 40 - 120 = -80. The callback holds a Ref rather than a bare pointer, so it
    // does nothing if the manager is gone by then.
    eng::tween::LocalMoveX(row->transform(), kMapSpacing - kMapSpacing * static_cast<float>(shown), kBrowseSeconds)
        .SetLink(maps_Parent)
        .OnComplete([self = eng::Ref<MapManager>(this), shown] {
          if (MapManager* m = self.Get()) m->ShowIslands(shown, shown);
        });
  }
  StartPulse();
  if (eng::Text* name = map_nameText.Get()) name->SetText(mapNameStr[static_cast<std::size_t>(currentSelect - 1)]);

  const int n = currentSelect;
  if (!Unlocked(n)) {
    SetState(0);
    Show(locker, true);
    const MapUnlock* unlock = mapUnlock.Get();
    if (eng::Text* info = map_infoText.Get()) {
      info->SetText("<color=#FFFFFF><size=35>" + (unlock ? unlock->GetMapUnlockInfo(n - 1) : std::string("null")) + "</size></color>");
    }
    Show(backBtn, true);
    Show(chooseBtn, false);
    if (eng::UiImage* fill = fillBuildAmount.Get()) fill->SetFillAmount(0.0f);
    Show(unlockProgressBar, true);
    Show(buildProgressBar, false);
    DealUnlockState(n);
  } else {
    SetState(1);
    Show(locker, false);
    Show(unlockProgressBar, false);
    Show(unlockItBtn, false);
    Show(addUnlockBtn, false);
    Show(tiyanBtn, false);
    DealBuildProgress(n);
    const bool inUse = Prefs::GetInt(keys::currentMap) == n;
    Show(backBtn, inUse);
    Show(chooseBtn, !inUse);
  }
  // Locked scenes are shown in full colour as well, as a preview of the finished building.
  FullColour(n);
  ShowArrows();
  ShowPointers(true);
}

void MapManager::ShowArrows() {
  Show(left_Arrow, currentSelect > 1);
  Show(right_Arrow, currentSelect < mapCount);
}

void MapManager::ShowPointers(bool on) {
  for (std::size_t i = 0; i < pointList.size(); ++i) {
    eng::GameObject* marker = pointList[i].Get();
    eng::UiAnimator* a = marker ? marker->GetComponent<eng::UiAnimator>() : nullptr;
    if (a) a->SetBool("show", on && static_cast<int>(i) == currentSelect - 1);
  }
}

void MapManager::SetState(int colour) {
  if (eng::UiImage* circle = circelImg.Get()) circle->color = stateColor[static_cast<std::size_t>(colour)];
}

// ---- the zoom pulse ----

void MapManager::StartPulse() {
  CancelInvoke(kPulseBack);
  Show(infoPanel, false);
  showAnim = true;
  dooo = true;
  Invoke(kPulseBack, kPulseOut, [this] {
    Show(infoPanel, true);
    if (eng::UiAnimator* a = infoAnim.Get()) a->SetTrigger("show");
    showAnim = false;
  });
}

// Cancelling the delayed call also cancels its showing of the panel, so that is done here.
void MapManager::EndPulse() {
  if (!dooo) return;
  CancelInvoke(kPulseBack);
  showAnim = false;
  dooo = false;
  Show(infoPanel, true);
}

// ---- the camera ----

void MapManager::StartMove(bool in) {
  eng::Camera* c = CameraOf(cam);
  // The pose is taken once per opening. If the screen is reopened while the camera is still on its
  // way back, a second capture would make that halfway pose the menu's.
  if (c && !menuPoseKept_) {
    menuPosition_ = c->transform().position();
    menuSize_ = c->orthographicSize;
    menuPoseKept_ = true;
  }
  getIn = in;
  dealMove = true;
  if (eng::UiAnimator* a = camAnim.Get()) a->SetEnabled(false);
  // Input changes sides at once, before the fade, so the canvas that is fading out no longer takes
  // clicks.
  Takes(main_canvs.Get(), !in);
  Takes(mapInfo_canvs.Get(), in);
}

void MapManager::FinishMove() {
  dealMove = false;
  if (getIn) return;
  // The eased move only comes close to its goal, so the last bit is set exactly, before the
  // animator takes the camera over again.
  if (eng::Camera* c = CameraOf(cam); c && menuPoseKept_) {
    c->transform().SetPosition(menuPosition_);
    c->orthographicSize = menuSize_;
  }
  menuPoseKept_ = false;
  if (eng::CanvasGroup* menu = main_canvs.Get()) menu->alpha = 1.0f;
  if (eng::CanvasGroup* screen = mapInfo_canvs.Get()) screen->alpha = 0.0f;
  if (eng::UiAnimator* a = camAnim.Get()) a->SetEnabled(true);
  Services().MenuFading(true);
}

void MapManager::StepCamera(float dt) {
  // At the default speed of 5 this is 9 alpha per second, a full fade in about 0.11 s.
  const float fade = kFadeRate * speed * dt;
  if (eng::CanvasGroup* menu = main_canvs.Get()) menu->alpha = Toward(menu->alpha, getIn ? 0.0f : 1.0f, fade);
  if (eng::CanvasGroup* screen = mapInfo_canvs.Get()) screen->alpha = Toward(screen->alpha, getIn ? 1.0f : 0.0f, fade);
  eng::Camera* c = CameraOf(cam);
  // With no camera there is nothing to wait for: closing finishes in this frame, and a pulse ends
  // once its delayed call has cleared showAnim.
  if (!c) {
    if (dooo && !showAnim) dooo = false;
    if (!getIn) FinishMove();
    return;
  }
  glm::vec3 target = menuPosition_;
  float size = menuSize_;
  if (getIn) {
    // Seen from the menu camera's own angle, at the screen's height, with the focus point in the middle.
    const glm::vec3 forward = c->transform().forward();
    target.y = screenHeight;
    // Follows the view ray from the screen's height down to height 0. With forward (0, -0.6, 0.8)
    // and height 34.5 the ray is 57.5 long and covers 46 in z, so the camera goes to -50 - 46 =
    // -96. A view that is level or upward never gets there, and keeps the menu's z.
    if (forward.y < -0.01f) target.z = screenFocusZ - forward.z * (screenHeight / -forward.y);
    size = screenSize;
  }
  // Capped at 1 so that a long frame lands on the target instead of beyond it.
  const float k = std::min(1.0f, speed * dt);
  const glm::vec3 at = glm::mix(c->transform().position(), target, k);
  c->transform().SetPosition(at);
  // At speed 5 the size grows by 15 a second, from 27 to 30 in 0.2 s, holds there until the 0.45 s
  // are over, then shrinks by 10 a second and is back 0.3 s later.
  if (dooo) {
    // The pulse: out towards pulseSize while the panel is away, then back to the screen's size.
    c->orthographicSize = showAnim ? std::min(pulseSize, c->orthographicSize + 3.0f * speed * dt)
                                   : std::max(screenSize, c->orthographicSize - 2.0f * speed * dt);
    if (!showAnim && c->orthographicSize <= screenSize) dooo = false;
  } else {
    c->orthographicSize = glm::mix(c->orthographicSize, size, k);
  }
  // Only the way back ends the move. While the screen is open dealMove stays true, so Update keeps
  // calling StepCamera, which the pulses of later browsing depend on.
  if (!getIn && glm::distance(at, target) <= kArrived) FinishMove();
}

// ---- every frame ----

void MapManager::StepBars() {
  // The bars settle faster the longer the game has run, never past their fraction.
  const float k = std::min(1.0f, kBarRate * static_cast<float>(time().unscaledTime));
  auto step = [k](const eng::Ref<eng::UiImage>& image, float fraction) {
    if (eng::UiImage* i = image.Get()) i->SetFillAmount(glm::mix(i->fillAmount(), std::clamp(fraction, 0.0f, 1.0f), k));
  };
  step(progressImg, unlockProcess);
  step(buildProgressImg, buildProcess);
  step(fillBuildAmount, buildProcess);
}

void MapManager::Update() {
  const float dt = time().deltaTime;
  if (dealMove) StepCamera(dt);
  else if (dooo) dooo = false;  // a pulse without the screen's camera ends at once
  StepBars();
  // The admin key: build points for the shown scene.
  if (currentSelect > 1 && eng::Input::Of(world()).GetKeyDown(eng::Key::B)) {
    // Stored before the display call, which reads the points back from the store.
    AddBuildPoints(currentSelect, world().random().Range(kAdminPointsMin, kAdminPointsMax));
    DealTargetSelectShow(currentSelect - 1);
  }
}

}  // namespace game
