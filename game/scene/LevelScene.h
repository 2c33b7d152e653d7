// Level mode's part of the scene, as an editor would hold it: the obstacle cube templates (add-steps,
// question-mark, ice, vortex, sealed), the binding template (the decoration of bound cubes and the loose
// binding), the target-cell template; the 14 column bases at the far end of the lane and the column work
// lists; the level HUD, the tip bubble and the result panels (LevelHudLayout, LevelPanels); and the level
// work and results as session parts of the controller. It also reads the level table and starts level
// mode the way the menu's level entry does.
//
//     game::GameManager& gm = game::GameScene::Build(world, settings);   // builds this part too
//     game::LevelScene::LoadTable(gm, settings, "data/levels.json");   // errors: logged, no levels
//     game::LevelScene::StartLevel(gm);
#pragma once

#include "game/level/LevelLoader.h"
#include "game/scene/SceneSettings.h"

#include <string>

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace game {

class GameManager;

class LevelScene {
 public:
  // Template names.
  static constexpr const char* kAddStepBox = "AddStepBox";
  static constexpr const char* kWenHaoBox = "WenHaoBox";
  static constexpr const char* kCellIceBox = "CellIceBox";
  static constexpr const char* kXuanWoBox = "XuanWoBox";
  static constexpr const char* kKunBnagBox = "KunBnagBox";
  static constexpr const char* kKunBangItem = "KunBangItem";
  static constexpr const char* kTargetCell = "TargetCell";

  static void RegisterTemplates(eng::World& world, const SceneSettings& settings);
  // Builds the level's objects and UI under `canvas` and wires them to `gm`.
  static void Build(eng::World& world, eng::GameObject& canvas, GameManager& gm, const SceneSettings& settings);

  // What a table must hold in this scene: the stacks under the lid, a launcher value left.
  static LevelRules RulesFor(const SceneSettings& settings, const GameManager& gm);
  // Reads a table for `gm` (the errors are logged; without a table level mode has no data).
  static LevelLoad LoadTable(GameManager& gm, const SceneSettings& settings, const std::string& path);
  static void UseTable(GameManager& gm, LevelData table);
  // The table a program reads by default: $CUBESHOT_SOURCE_DIR/data/levels.json when that is set, else
  // levels.json in `dataDir`.
  static std::string DefaultTableFile(const std::string& dataDir);

  // Starts level mode straight from the scene's load, as the menu's level entry does (ModeManager): the
  // level flags, the red line hidden, a fresh start of the level "mlevel" names, the level HUD shown.
  static void StartLevel(GameManager& gm);
};

}  // namespace game
