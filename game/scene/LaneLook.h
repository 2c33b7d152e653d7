// The lane's look in one place, for the game and for every program that shows the lane (the presentation
// demo, the render demo, the render benchmarks): the play camera and where it stands, the launch pad, the
// lane's art (ground, tiled lane, rails, red line), the render settings (fog, vignette, shadow floor) and
// the cubes' gloss. The values are SceneSettings::look and ::camera (data/scene.json); the geometry is
// SceneSettings::lane.
//
// Framing: the camera keeps its height and pitch and stands along the lane so that everything from the
// launch pad and the next-cube preview to the pile at the far wall is seen between the HUD's top and bottom
// bands, centred in the free height; if it cannot all fit, the far end stays clear of the top band. Framed
// at the session's first (smallest) camera size, it stays clear as the size grows.
#pragma once

#include "game/scene/SceneSettings.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string_view>

namespace eng {
class Camera;
class Transform;
class GameObject;
struct Material;
class World;
struct RenderSettings;
}  // namespace eng

namespace game {

class LaneLook {
 public:
  // Heights of the screen covered by a HUD at the top and at the bottom, in canvas units of a 1080-wide
  // canvas (eng::Canvas).
  struct Bands {
    float top = 0.0f;
    float bottom = 0.0f;
  };

  // The play camera "Main Camera" (label "MainCamera"): orthographic, at the settings' size, height, pitch,
  // clip planes and sky colours, framed for `screen` (pixels) and `bands`.
  static eng::Camera& MakeCamera(eng::World& world, const SceneSettings& s, glm::ivec2 screen, Bands bands);
  // Moves `camera` along the lane so the lane is framed for `screen` at orthographic size `size`.
  static void FrameCamera(eng::Camera& camera, const SceneSettings& s, glm::ivec2 screen, float size, Bands bands);
  // The camera's z for that framing (its height and pitch as in the settings).
  static float CameraZ(const SceneSettings& s, glm::ivec2 screen, float size, Bands bands);

  // The launch pad "LaunchPool" at the launcher, its look "PoolLow" (PoolMid, PoolHigh as the pools rise).
  static eng::GameObject& MakeLaunchPad(eng::World& world, const SceneSettings& s);
  static glm::vec4 PoolColour(const SceneSettings& s, std::string_view material);

  // The art of the lane and the render settings that go with it (drawn worlds only). The lane's art goes
  // under the scene's root "selfScene" when it has one, and a copy under "enemyScene" and (as long as the
  // shared board of the same-scene match) "bothScene", so each shows with its root.
  static void MakeArt(eng::World& world, const SceneSettings& s);
  // The lane from the back wall to `farZ` under `parent` (null: the world): tiles, rails, the red line.
  static void MakeLaneArt(eng::World& world, const SceneSettings& s, eng::Transform* parent, float farZ, bool redLine);
  // The root object (no parent) of this name, active or not.
  static eng::Transform* Root(eng::World& world, std::string_view name);
  static void ApplyRenderSettings(const SceneSettings& s, eng::RenderSettings& out);
  // A numbered cube's material: its gloss.
  static void CubeMaterial(const SceneSettings& s, eng::Material& out);
};

}  // namespace game
