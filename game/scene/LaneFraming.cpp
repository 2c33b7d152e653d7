#include "game/scene/LaneFraming.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/app/Device.h"
#include "game/core/GameManager.h"

#include <glm/common.hpp>

namespace game {

void LaneFraming::Update() {
  const glm::ivec2 screen = eng::Screen::Size();
  if (screen == framedFor) return;
  // The class of the new shape, the camera's size for it (GameManager::SetCamSize's), and the camera moved
  // there by the change at once: a size on its way to a bigger cube's keeps going there.
  eng::Camera* cam = camera.Get();
  GameManager* g = gm.Get();
  if (cam && g) {
    if (Device::instance) Device::instance->OnSceneLoaded();
    const float before = g->camsizef;
    g->camsizef = g->DeviceCamSize() + GameManager::CamBase(g->currentMax);
    if (!g->startwater && !g->oneSceneMode) cam->orthographicSize += g->camsizef - before;
  }
  Frame(screen);
}

void LaneFraming::Frame(glm::ivec2 screen) {
  framedFor = screen;
  eng::Camera* cam = camera.Get();
  GameManager* g = gm.Get();
  if (cam && g) LaneLook::FrameCamera(*cam, settings, screen, GameManager::CamBase(0) + g->DeviceCamSize(), bands);
}

std::optional<glm::vec4> LaneFraming::LaneOnScreen() const {
  const eng::Camera* cam = camera.Get();
  if (!cam) return std::nullopt;
  const auto& l = settings.lane;
  glm::vec2 low(1e9f), high(-1e9f);
  for (const glm::vec3& p : {glm::vec3(-l.halfWidth, 0.0f, l.launcherZ), glm::vec3(l.halfWidth, 0.0f, l.launcherZ),
                             glm::vec3(-l.halfWidth, 0.0f, l.farZ), glm::vec3(l.halfWidth, 0.0f, l.farZ),
                             glm::vec3(-l.halfWidth, settings.look.railHeight, l.farZ),
                             glm::vec3(l.halfWidth, settings.look.railHeight, l.farZ)}) {
    const glm::vec2 at(cam->WorldToScreenPoint(p));
    low = glm::min(low, at);
    high = glm::max(high, at);
  }
  return glm::vec4(low, high);
}

}  // namespace game
