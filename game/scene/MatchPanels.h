// The online matches' screens on the UI canvas, built through PanelStyle (eng::ui::PanelBuilder), with
// every field of NetMain, the controller and the mode switch that names them wired here:
//
//   matchPanel     the waiting panel: the status-line group (pipeiTextObj: "正在创建匹配" / "匹配中..." /
//                  the failure text, and the cancel control, which leaves the room) and the match-found
//                  group (matchOkObj: "匹配成功", the two name plates sliding in, "VS")
//   matchGameUI    the two-scene match's bar: the own score, the countdown with the lead line under it, the
//                  opponent's name and score; the give-up button
//   results        winPanel, losePanel, pingPanel: a card with the title, the score and the reason, and the
//                  button back to the menu; each opens with "open" on its first child
//   matchOneUI     the same-scene match's bars: the opponent's turn clock at the top with "对手瞄准中",
//                  the own at the bottom, the turn banner (turnCanvasGroup) and the target banner
//                  (levelAimTip), the back button; its win and loss panels (winp, losep)
//
// Names from the other side are shown as plain text (no markup), at most NetMain::kNameLength characters.
#pragma once

namespace eng::ui {
class PanelBuilder;
}

namespace game {

class GameManager;
class ModeManager;
class NetMain;

class MatchPanels {
 public:
  static void Build(eng::ui::PanelBuilder& canvas, GameManager& gm, NetMain& net, ModeManager& mode);
};

}  // namespace game
