// The main menu's canvas, built through eng::ui::PanelBuilder under the UIRoot canvas, just above the
// in-game HUD (the game's panels and the ads draw over it). Its root "menuui" carries the canvas group the
// mode switch fades.
//
//   top          the gold counter (coin and gm.goldText, left), the sound and vibration switches (right)
//   title        the logo "Menu/Title" under them
//   entries      round buttons at the sides: the skin shop and the lucky wheel (left, shown once unlocked,
//                the wheel with its attention dot), the scenes (right, with the scene screen's dot)
//   buttons      a container at the bottom holding the four button groups by local Y (MenuManager):
//                mainBtns       经典模式 (opens the next group), 闯关模式 with "第{0}关", 在线对战
//                chooseBaseBtn  无尽模式, 喷射模式 (the projectile mode), 返回
//                chooseLevelBtn "[第{0}关]", 开始闯关, 返回
//                chooseNetBtn   双人对战 (the two-scene match), 同屏对战, 返回
//
// Buttons are named for scripts ("BaseBtn", "EndlessBtn", "WaterBtn", ...; docs/menu.md lists them).
#pragma once

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace game {

class AudioManager;
class GameManager;
class MenuManager;
class ModeManager;

class MenuLayout {
 public:
  // The local Y of the button container above the bottom of the screen: a group at MenuManager::uppos
  // below it shows whole on every phone shape, one at downpos lies below the screen.
  static constexpr float kButtonsY = 1100.0f;

  // Builds the menu under `canvas` and wires `gm` (goldText), `mode` (menuui, levelText, the entries) and
  // `menu` (its groups and level label). Returns the menu's root.
  static eng::GameObject& Build(eng::World& world, eng::GameObject& canvas, GameManager& gm, ModeManager& mode,
                                MenuManager& menu, AudioManager* audio);
};

}  // namespace game
