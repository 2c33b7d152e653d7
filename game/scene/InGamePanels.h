// The in-game UI manager's panels and buttons, built on the HUD's canvas:
//
//   in-game buttons  in the bottom band right of the aiming hint: the AI button ("aiBtn": robot icon and
//                    "自动关"/"自动开") and pause ("PauseBtn"); the admin groups (a gear that opens the admin
//                    panel; shown by the admin switch) over the lane's lower right corner
//   pausePanel       dim backdrop, card "暂停": 继续游戏, 重新开始, 返回菜单, the AI switch, the admin switch (when
//                    the scene has admin set); its title and its lower right corner are the admin gesture's
//                    two hidden controls
//   gameOverPanel    the results: "游戏结束", the score line, the new-best mark (highSoc), the shots-and-time
//                    and bonus lines, 再来一局 and 返回菜单 (the mode switch's exits)
//   adminPanel       "调试面板": test the revive and the rescue offers, end the game now, +10 of every prop,
//                    the frame-rate line on or off, close
//
// Every UIManager reference and the controller's result fields are wired here.
#pragma once

namespace eng::ui {
class PanelBuilder;
}

namespace game {

class GameManager;
class PropManager;
class UIManager;

class InGamePanels {
 public:
  // `canvas` holds the panels; `hud` (the in-game HUD's root) the in-game buttons.
  static void Build(eng::ui::PanelBuilder& canvas, eng::ui::PanelBuilder& hud, GameManager& gm, UIManager& ui,
                    PropManager* props);
};

}  // namespace game
