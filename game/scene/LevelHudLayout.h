// The HUD of level mode and the tip bubble, built through eng::ui::PanelBuilder on the game's canvas:
//
//   levelmodeUI   the level title ("第{0}关", top centre), the target cells in a row under it (AimContenct),
//                 the steps left (right, `stepposs` is its badge) and the level's gold counter; hidden
//                 outside level mode
//   tip layer     the HighLightTarget panel: a ring at the point it shows, four bubble variants placed so the
//                 bubble stays on screen whichever quarter the point is in, and the close button "知道了"
//                 (tipCloseBtn); a press anywhere else is caught, so nothing is aimed while a tip is open
//
// and the target-cell template: a card with the target's picture, its count "x{0}" and the tick.
#pragma once

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace game {

class GameManager;

class LevelHudLayout {
 public:
  static constexpr const char* kRoot = "levelmodeUI";
  static constexpr float kCellSize = 132.0f;

  static void Build(eng::World& world, eng::GameObject& canvas, GameManager& gm);
  static void RegisterTargetCell(eng::World& world, const char* name);
};

}  // namespace game
