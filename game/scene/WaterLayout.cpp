#include "game/scene/WaterLayout.h"

#include "engine/render/Look.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/core/GameManager.h"
#include "game/core/WaterFrie.h"
#include "game/core/WaterMode.h"
#include "game/scene/SceneSettings.h"

#include <glm/trigonometric.hpp>

#include <cmath>

namespace game {

namespace {

eng::GameObject& Part(eng::World& w, eng::GameObject& parent, const char* look, glm::vec3 at, glm::vec3 euler,
                      glm::vec3 scale) {
  eng::GameObject& o = w.CreateObject(look, &parent.transform());
  o.transform().SetLocalPosition(at);
  o.transform().SetLocalEulerAngles(euler);
  o.transform().SetLocalScale(scale);
  o.AddComponent<eng::Look>().material = look;
  return o;
}

// The nozzle's body: a round white foot on the pad and a blue barrel along the volley's mean rise with a
// white lip at its mouth. The cube waiting on the launcher sits inside the barrel, so each volley cube
// leaves it through the mouth.
void BuildBody(eng::World& w, eng::GameObject& nozzle, const SceneSettings& s) {
  // The push's own rise is 31 ... 37 degrees; the launch point's pitch tilts it.
  const float rise = 34.0f + s.water.firePitch;
  const glm::vec3 axis(0.0f, std::sin(glm::radians(rise)), -std::cos(glm::radians(rise)));
  const glm::vec3 cube(0.0f, s.lane.launcherHeight, 0.0f);
  // A cylinder stands along +Y; turned about X it points up the lane at `rise`.
  const glm::vec3 turn(-(90.0f - rise), 0.0f, 0.0f);
  Part(w, nozzle, "NozzleBase", {0.0f, 0.35f, 0.9f}, glm::vec3(0.0f), {2.8f, 0.7f, 2.8f});
  Part(w, nozzle, "NozzleBarrel", cube - axis * 0.15f, turn, {2.6f, 2.5f, 2.6f});
  Part(w, nozzle, "NozzleRing", cube + axis * 1.1f, turn, {3.05f, 0.34f, 3.05f});
  eng::GameObject& spray = Part(w, nozzle, "NozzleSpray", cube + axis * 1.5f, turn, glm::vec3(1.0f));
  nozzle.GetComponent<WaterFrie>()->spray = spray.ref();
}

}  // namespace

void WaterLayout::Build(eng::World& w, GameManager& gm, const SceneSettings& s) {
  const auto& l = s.lane;
  eng::GameObject& nozzle = w.CreateObject("waterFrie");
  nozzle.transform().SetLocalPosition({0.0f, 0.0f, l.launcherZ});
  auto& frie = nozzle.AddComponent<WaterFrie>();
  frie.max = s.water.nozzleMax;
  BuildBody(w, nozzle, s);
  // The launch point sits where the launcher holds its cube; the volley pushes along its axes (back along
  // its forward, up along its up), so its forward looks back at the launcher end.
  eng::GameObject& fire = w.CreateObject("initFirePoint", &nozzle.transform());
  fire.transform().SetLocalPosition({0.0f, l.launcherHeight, 0.0f});
  fire.transform().SetLocalEulerAngles({s.water.firePitch, 0.0f, 0.0f});
  nozzle.SetActive(false);

  // The volley runs on an object of its own: the nozzle is inactive between volleys.
  auto& mode = w.CreateObject("WaterMode").AddComponent<WaterMode>();
  gm.waterFrie = nozzle.ref();
  gm.initFirePoint = fire.ref();
  gm.hooks.Add(mode);
}

}  // namespace game
