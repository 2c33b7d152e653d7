// The score and combo part of the HUD, placed and styled on a UI canvas: the running score and the best
// score at the top, the combo group (count, multiplier line that pulses, timer bar), the floating score
// texts of merges with their template, and the sound and vibration switches with their labels.
//
// The game writes TextLabel texts; each of these objects also carries the UI text that draws it, kept in
// step once a frame. Existing objects of the controller (score lines, combo group, float parent) are taken
// over and moved onto the canvas, so every reference the scene already wired stays valid.
#pragma once

namespace eng {
class World;
}

namespace game {

class AudioManager;
class GameManager;

class HudTexts {
 public:
  static constexpr const char* kFloatValue = "FloatValue";  // template of the floating score text

  static void Build(eng::World& world, GameManager& gm, AudioManager* audio);
};

}  // namespace game
