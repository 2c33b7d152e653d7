#include "game/scene/MenuScene.h"

#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/PanelBuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimator.h"
#include "game/app/AdVideoPanel.h"
#include "game/app/AudioManager.h"
#include "game/app/MakeBeauty.h"
#include "game/app/MenuManager.h"
#include "game/app/ModeManager.h"
#include "game/app/UIManager.h"
#include "game/core/GameManager.h"
#include "game/meta/MapManager.h"
#include "game/meta/SaveManager.h"
#include "game/scene/LevelHudLayout.h"
#include "game/scene/MenuDialogs.h"
#include "game/scene/LaneFraming.h"
#include "game/scene/MenuLayout.h"
#include "game/scene/MenuRig.h"

#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <memory>

namespace game {

namespace {

using eng::GameObject;

using Pose = MenuRig::Pose;

Pose Between(const Pose& a, const Pose& b, float t) {
  return {glm::mix(a.position, b.position, t), glm::slerp(a.rotation, b.rotation, t), glm::mix(a.size, b.size, t)};
}

// The rig glides from where it is to `target`, read afresh every frame (the play camera still settles while
// the rig moves onto it).
eng::UiAnimation GlideTo(std::function<Pose()> target) {
  return [target = std::move(target)](GameObject& rig) {
    eng::Camera* camera = rig.GetComponent<eng::Camera>();
    const Pose from = camera ? MenuRig::PoseOf(*camera) : Pose{};
    auto progress = std::make_shared<float>(0.0f);
    const eng::ObjectRef ref(rig);
    return eng::tween::To<float>(
               ref, [progress] { return *progress; },
               [progress, from, target, ref](float t) {
                 *progress = t;
                 GameObject* o = ref.Get();
                 if (eng::Camera* c = o ? o->GetComponent<eng::Camera>() : nullptr) MenuRig::Apply(*c, Between(from, target(), t));
               },
               1.0f, MenuScene::kMoveSeconds)
        .SetEase(eng::Ease::InOutSine);
  };
}

// cam1: a camera of its own at the menu pose, which the "in" move carries onto the play camera.
GameObject& BuildRig(eng::World& w, eng::Camera& play) {
  GameObject& o = w.CreateObject("MenuCameraRig");
  // The main camera while the menu shows: the play camera, made first, is the main one once it is shown.
  o.SetTag("MainCamera");
  auto& cam = o.AddComponent<eng::Camera>();
  cam.orthographic = true;
  cam.nearClipPlane = play.nearClipPlane;
  cam.farClipPlane = play.farClipPlane;
  cam.backgroundColor = play.backgroundColor;
  cam.skyTopColor = play.skyTopColor;
  cam.clearFlags = play.clearFlags;
  auto& rig = o.AddComponent<MenuRig>();
  rig.play = eng::Ref<eng::Camera>(&play);
  if (GameObject* f = w.Find("LaneFraming")) rig.framing = eng::Ref<LaneFraming>(f->GetComponent<LaneFraming>());
  rig.firstSize = play.orthographicSize;
  rig.TakeMenuPose();
  MenuRig::Apply(cam, rig.menuPose());

  auto& anim = o.AddComponent<eng::UiAnimator>();
  anim.useRealTime = false;
  const eng::ObjectRef playRef(play.gameObject());
  const eng::Ref<MenuRig> menu(&rig);
  auto menuPose = [menu] {
    const MenuRig* r = menu.Get();
    return r ? r->menuPose() : Pose{};
  };
  anim.AddBool(
      "in", GlideTo([playRef, menuPose] {
        GameObject* p = playRef.Get();
        const eng::Camera* c = p ? p->GetComponent<eng::Camera>() : nullptr;
        return c ? MenuRig::PoseOf(*c) : menuPose();
      }),
      GlideTo(menuPose));
  return o;
}

}  // namespace

MenuManager& MenuScene::Build(eng::World& w, GameObject& canvas, GameManager& gm, ModeManager& mode,
                              const SceneSettings& /*settings*/, GameObject& red) {
  eng::Camera& play = *gm.cam.Get();
  GameObject& rig = BuildRig(w, play);
  mode.cam1 = rig.ref();
  mode.cam1anim = eng::Ref<eng::UiAnimator>(rig.GetComponent<eng::UiAnimator>());
  mode.cam2 = play.gameObject().ref();
  mode.redline = red.ref();
  mode.iManager = gm.uIManager;
  // Level mode's HUD hangs under the canvas; it takes the place of the in-game HUD's score lines.
  for (eng::Transform* child : canvas.transform().children()) {
    if (child->gameObject().name() == LevelHudLayout::kRoot) mode.levelmodeUI = child->gameObject().ref();
  }
  for (const eng::Ref<eng::Text>* line : {&gm.currentSourceText, &gm.bestSourceText, &gm.shootCountText}) {
    if (line->Get()) mode.scoreLines.push_back(line->Object());
  }
  if (GameObject* save = w.Find("SaveManager")) mode.saveManager = eng::Ref<SaveManager>(save->GetComponent<SaveManager>());

  AudioManager* audio = nullptr;
  if (GameObject* o = w.Find("AudioManager")) audio = o->GetComponent<AudioManager>();
  GameObject& menuObject = w.CreateObject("MenuManager");
  MenuManager& menu = menuObject.AddComponent<MenuManager>();
  GameObject& menuRoot = MenuLayout::Build(w, canvas, gm, mode, menu, audio);
  // The scene screen moves the menu's camera, the rig, and cross-fades the menu's canvas with its own.
  if (GameObject* o = gm.mapManager.Get()) {
    if (auto* map = o->GetComponent<MapManager>()) {
      map->cam = rig.ref();
      map->camAnim = mode.cam1anim;
      map->main_canvs = mode.menuui;
    }
  }

  eng::ui::PanelBuilder panels(w, canvas);
  if (auto* beauty = menuRoot.GetComponent<MakeBeauty>()) beauty->skillBtn = gm.skillPanel;
  MenuDialogs::Build(panels, mode);

  // The ads' full-screen video stays over everything, the menu's dialogs included.
  const std::vector<eng::Transform*> roots = canvas.transform().children();
  for (eng::Transform* root : roots) {
    if (root->gameObject().GetComponentInChildren<AdVideoPanel>(true)) root->SetAsLastSibling();
  }

  gm.hooks.Add(mode);
  gm.hooks.Add(menu);
  menu.OnSceneLoaded();
  return menu;
}

}  // namespace game
