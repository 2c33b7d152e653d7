#include "game/scene/MenuRig.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiAnimator.h"
#include "game/core/GameManager.h"
#include "game/meta/MapManager.h"
#include "game/scene/LaneFraming.h"
#include "game/scene/MenuScene.h"

namespace game {

MenuRig::Pose MenuRig::PoseOf(const eng::Camera& camera) {
  return {camera.transform().position(), camera.transform().rotation(), camera.orthographicSize};
}

void MenuRig::Apply(eng::Camera& camera, const Pose& pose) {
  camera.transform().SetPositionAndRotation(pose.position, pose.rotation);
  camera.orthographicSize = pose.size;
}

void MenuRig::TakeMenuPose() {
  const eng::Camera* cam = play.Get();
  if (!cam) return;
  const eng::Transform& t = cam->transform();
  menu_ = {t.position() + t.up() * MenuScene::kLift,
           glm::angleAxis(glm::radians(MenuScene::kTilt), t.right()) * t.rotation(), firstSize * MenuScene::kZoom};
  framedFor_ = eng::Screen::Size();
}

void MenuRig::Update() {
  const glm::ivec2 screen = eng::Screen::Size();
  if (screen == framedFor_) return;
  // The play camera is framed for the new shape first (LaneFraming's step of this or the next frame).
  const LaneFraming* f = framing.Get();
  if (f && f->framedFor != screen) return;
  if (const GameManager* gm = GameManager::instance) firstSize = GameManager::CamBase(0) + gm->DeviceCamSize();
  TakeMenuPose();
  // Resting on the menu: there at once. In a mode, or gliding, the way back reads the new pose; the scene
  // screen, which moves the rig itself, brings it back to where it found it.
  const auto* anim = gameObject().GetComponent<eng::UiAnimator>();
  eng::Camera* rig = gameObject().GetComponent<eng::Camera>();
  if (!rig || (anim && anim->GetBool("in")) || eng::tween::IsTweening(gameObject().ref())) return;
  const GameManager* gm = GameManager::instance;
  const eng::GameObject* mapObject = gm ? gm->mapManager.Get() : nullptr;
  const MapManager* map = mapObject ? mapObject->GetComponent<MapManager>() : nullptr;
  if (map && (map->getIn || map->dealMove)) return;
  Apply(*rig, menu_);
}

}  // namespace game
