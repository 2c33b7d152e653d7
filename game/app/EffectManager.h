// The play scene's colour theme and its celebration particles.
//
// A theme is a list of colours for one scene (the building game's scene number): each game start, restart
// and scene change steps to the theme's next colour (RandomOneColor), and every frame the floor, the
// circle image and the camera's background (at 0.4 of its brightness) blend toward it until the floor
// reaches it. The first step after launch goes to the list's last colour, later ones to the next, wrapping
// round. Key C steps to the next colour of the theme in use. ShowPart replays the celebration burst.
//
// The blend is kept here (floorColour), so it runs the same headless; the floor's own material, the circle
// and the camera only show it, each when present. The colour lists are scene data.
//
// It is a session part for one reason: the report's "effects" section (the theme, its colours, and the
// award flights in progress), and at every session end it stops the flights (EffectManagerFly) that would
// otherwise fly into the next game's or the menu's counters.
#pragma once

#include "engine/render/Material.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/ProcessInstance.h"
#include "game/core/SessionPart.h"

#include <glm/vec4.hpp>

#include <vector>

namespace eng {
class Camera;
class UiImage;
}  // namespace eng

namespace game {

class EffectManager : public eng::ProcessInstance<EffectManager>, public SessionPart {
 public:
  using Colours = std::vector<glm::vec4>;

  // The themes (scene data): scene 1 uses randomColorList, 2 Map4, 3 Map3, 4 Map1, 5 Map2, 6 Map5, 7 Map6,
  // 8 Map7, 9 Map8.
  Colours randomColorList, Map1, Map2, Map3, Map4, Map5, Map6, Map7, Map8;
  eng::ObjectRef floorMesh;   // the floor; its own material is taken on first use
  eng::MaterialPtr floorMat;
  eng::Ref<eng::UiImage> crricle;
  eng::Ref<eng::Camera> cam;
  eng::ObjectRef partc;       // celebration particles: they play when shown

  Colours currentColorList;
  int aimIndex = 0;
  bool firstin = false;
  bool changeTime = false;

  static constexpr float kBlendRate = 6.6f;    // per second of real time
  static constexpr float kBackground = 0.4f;   // the camera's background is this much of the colour
  // Two colours are the same when no channel differs by half a step of an 8-bit screen.
  static constexpr float kColourTolerance = 0.5f / 255.0f;

  // The scene-load step: the first theme list and the floor's own material.
  void OnSceneLoaded();
  // Chooses the theme of scene `map` (any other number keeps the theme in use) and steps to its next colour.
  void RandomOneColor(int map);
  // The next colour of the theme in use (key C).
  void NextColor();
  void ShowPart();
  void Update() override;

  // The scene number of the theme in use (0 before the first choice); the colour being blended toward; the
  // floor's colour now.
  int theme() const { return theme_; }
  glm::vec4 target() const;
  glm::vec4 floorColour() const { return floor_; }
  // The list of scene `map`, null for a number without one.
  const Colours* ThemeOf(int map) const;
  static bool SameColour(const glm::vec4& a, const glm::vec4& b);

  // Session part: the flights stop with the session; the report's section.
  void OnSessionEnd(GameManager& gm) override;
  const char* ReportSection() const override { return "effects"; }
  void Report(const GameManager& gm, nlohmann::json& out) const override;

 private:
  void Blend(float t);
  void TakeFloorMaterial();
  void Show(const glm::vec4& floor);

  int theme_ = 0;
  glm::vec4 floor_{1.0f};
};

}  // namespace game
