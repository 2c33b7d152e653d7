// The dialogs of the main menu, each a PanelStyle::OpeningPanel (dim backdrop that opens with "open", a card):
//
//   on the canvas (over the game too)
//     quitpanel             "退出游戏": 退出 (Quit) and 取消 (CancelQuit); Escape opens it anywhere
//     pifuunlockPanel       the skin shop unlocked: 知道了 (OnClickOKIGetit)
//     zhuanpanUnlockPanel   the lucky wheel unlocked: 知道了 (OnClickOKIGetit2)
//     onlineTip             a match button with no online service: the service's failure text, 知道了
//
// The quit dialog is built last of the canvas's own panels, so it shows over a pause or results panel.
#pragma once

namespace eng::ui {
class PanelBuilder;
}

namespace game {

class ModeManager;

class MenuDialogs {
 public:
  // The dialogs on the canvas, wired to the mode switch.
  static void Build(eng::ui::PanelBuilder& canvas, ModeManager& mode);
};

}  // namespace game
