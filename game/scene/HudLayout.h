// The in-game HUD on the canvas of the object tagged "UIRoot", built through eng::ui::PanelBuilder: every
// text, image and button field of the controller and the audio manager refers to an element made here.
//
//   top band     sound and vibration switches (left), the score with the best score and the shot counter
//                under it (centre), the combo group — count, the pulsing multiplier line, its timer bar
//                (right); kTopBand canvas units high, so the camera frames the lane below it
//   bottom band  the aiming hint with the first-shot tip, the frame-rate line; kBottomBand units high
//   over 3D      "下一个" over the next-cube preview (follows it as the camera moves), floating score texts
//   parked       elements of panels that later screens open (quitBtn) sit
//                in groups kept above the top of the screen, as panels that slide in are
#pragma once

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace game {

class AudioManager;
class GameManager;

class HudLayout {
 public:
  static constexpr const char* kFloatValue = "FloatValue";  // template of the floating score text
  // Heights of the two bands in canvas units (a 1080-wide canvas): nothing of the lane is meant to be under
  // them.
  static constexpr float kTopBand = 228.0f;
  static constexpr float kBottomBand = 88.0f;
  // Where parked groups wait, above the top of the tallest canvas (2340 high, origin at its centre).
  static constexpr float kParkedY = 1500.0f;

  // Builds the HUD under `canvas` (a canvas object) and wires the fields of `gm` and `audio` (may be null).
  // Returns the in-game HUD's root ("ingameUI"), which holds the top and bottom bands.
  static eng::GameObject& Build(eng::World& world, eng::GameObject& canvas, GameManager& gm, AudioManager* audio);
};

}  // namespace game
