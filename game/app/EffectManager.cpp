/*
 * Steps an index through the theme's colour list and eases the floor, circle and camera background
 * toward the colour it points at. RandomOneColor and NextColor move aimIndex and raise changeTime;
 * Update then runs Blend until floor_ is close enough to target() and the flag drops. floor_ holds
 * the blended value whether or not a floor mesh exists, and the material just shows it.
 */
#include "game/app/EffectManager.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/UiImage.h"
#include "game/app/EffectManagerFly.h"

#include <glm/common.hpp>
#include <glm/vector_relational.hpp>
#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Rounds to the nearest byte and drops alpha: (1, 0.5, 0) gives #FF8000, as 127.5 rounds up to
// 128.
std::string Hex(const glm::vec4& c) {
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return fmt::format("#{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b));
}

}  // namespace

// Alpha counts too. An eased blend closes in without landing exactly, so Blend needs this
// tolerance to finish.
bool EffectManager::SameColour(const glm::vec4& a, const glm::vec4& b) {
  return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec4(kColourTolerance)));
}

const EffectManager::Colours* EffectManager::ThemeOf(int map) const {
  switch (map) {
    case 1: return &randomColorList;
    case 2: return &Map4;
    case 3: return &Map3;
    case 4: return &Map1;
    case 5: return &Map2;
    case 6: return &Map5;
    case 7: return &Map6;
    case 8: return &Map7;
    case 9: return &Map8;
    default: return nullptr;
  }
}

void EffectManager::OnSceneLoaded() {
  BindInstance();
  currentColorList = randomColorList;
  TakeFloorMaterial();
}

void EffectManager::TakeFloorMaterial() {
  // Blend calls this at each step, and the early return avoids a fresh clone every time. The first
  // take also restarts floor_ from the material's own colour.
  if (floorMat) return;
  eng::GameObject* floor = floorMesh.Get();
  eng::MeshRenderer* mr = floor ? floor->GetComponent<eng::MeshRenderer>() : nullptr;
  if (!mr) return;
  // Its own copy, so the colour changes on this floor only.
  floorMat = mr->material().Clone();
  mr->sharedMaterial = floorMat;
  floor_ = floorMat->colour;
}

void EffectManager::RandomOneColor(int map) {
  if (const Colours* list = ThemeOf(map)) {
    currentColorList = *list;
    theme_ = map;
  }
  // A scene without colours has nothing to step to (and an index into an empty list would be a fault).
  if (currentColorList.empty()) return;
  const int n = static_cast<int>(currentColorList.size());
  // With five colours the first call aims at index 4, the next at 0, then 1. The modulo also
  // brings an index left from a longer theme back into range.
  aimIndex = firstin ? (aimIndex + 1) % n : n - 1;
  firstin = true;
  changeTime = true;
}

void EffectManager::NextColor() {
  if (currentColorList.empty()) return;
  aimIndex = (aimIndex + 1) % static_cast<int>(currentColorList.size());
  changeTime = true;
}

// OnSceneLoaded swaps the list without touching aimIndex, so the clamp keeps an old index inside a
// shorter list.
glm::vec4 EffectManager::target() const {
  if (currentColorList.empty()) return floor_;
  return currentColorList[static_cast<std::size_t>(std::clamp(aimIndex, 0, static_cast<int>(currentColorList.size()) - 1))];
}

void EffectManager::ShowPart() {
  if (eng::GameObject* p = partc.Get()) {
    p->SetActive(false);
    p->SetActive(true);
  }
}

void EffectManager::Update() {
  if (eng::Input::Of(world()).GetKeyDown(eng::Key::C)) NextColor();
  // Real time keeps the blend independent of the game's time scale; at 60 frames a second t is
  // 0.11, so a step closes 11% of the gap.
  if (changeTime) Blend(kBlendRate * time().unscaledDeltaTime);
}

void EffectManager::Blend(float t) {
  // A floor that is drawn only from the first frame on (a window's art) is taken when it appears.
  TakeFloorMaterial();
  const glm::vec4 aim = target();
  floor_ = glm::mix(floor_, aim, t);
  Show(floor_);
  if (eng::UiImage* c = crricle.Get()) c->color = glm::mix(c->color, aim, t);
  if (eng::Camera* c = cam.Get()) {
    const glm::vec4 sky(aim.r * kBackground, aim.g * kBackground, aim.b * kBackground, 1.0f);
    c->backgroundColor = glm::mix(c->backgroundColor, sky, t);
  }
  // The floor alone decides when to stop; the circle and the background stay wherever their own
  // blends have got to.
  if (SameColour(floor_, aim)) changeTime = false;
}

void EffectManager::Show(const glm::vec4& floor) {
  if (floorMat) floorMat->colour = floor;
}

void EffectManager::OnSessionEnd(GameManager& /*gm*/) {
  if (EffectManagerFly* fly = EffectManagerFly::instance) fly->StopAll();
}

void EffectManager::Report(const GameManager& /*gm*/, nlohmann::json& out) const {
  nlohmann::json colours = nlohmann::json::array();
  for (const glm::vec4& c : currentColorList) colours.push_back(Hex(c));
  out["theme"] = theme_;
  out["colours"] = colours;
  out["aimIndex"] = aimIndex;
  out["target"] = Hex(target());
  out["floor"] = Hex(floor_);
  out["changeTime"] = changeTime;
  out["firstin"] = firstin;
  const EffectManagerFly* fly = EffectManagerFly::instance;
  out["flights"] = fly ? fly->flights() : 0;
  out["flyingItems"] = fly ? fly->flyingItems() : 0;
}

}  // namespace game
