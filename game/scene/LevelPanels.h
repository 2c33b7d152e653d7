// The result panels of level mode, built through eng::ui::PanelBuilder on the game's canvas, each a
// full-screen group whose first child (the dim backdrop) plays "open":
//
//   levelSuccessPanel     "恭喜过关": the step reward, the pass reward and the total counting up; the
//                         multiplier dial with its swinging needle (selectGet) and the button "额外+..."
//                         (getBtn, OnSelectGetGold); "下一关" (levelSuccessOtherbtn, Level_NextLevel); the
//                         multiplier's result line (levelEndObj, levelEndText, its animator `aa`)
//   levelFailedPanel      "步数用完了": 8 more steps for a video (Level_More5Steps), 5 for 1200 gold
//                         (Level_More5StepsGold), the close button (OnCloseLewvFailed)
//   levelFailedPanelReal  "挑战失败": try again (Level_TryAgain)
#pragma once

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace game {

class GameManager;
class LevelResults;

class LevelPanels {
 public:
  static void Build(eng::World& world, eng::GameObject& canvas, GameManager& gm, LevelResults& results);
};

}  // namespace game
