/*
 * Builds the pause, results and admin panels and the in-game buttons, and stores the parts that
 * the game reads or changes later in UIManager and GameManager. Build runs four builders, none of
 * which reads a field that another one wires, but gm.admin and gm.modeManager have to be set
 * beforehand. Buttons come from PanelStyle with a handler made by LiveCall, and LabelOf and IconOf
 * then pick the label or icon out of the finished button. The admin panel differs from the other
 * two: it is shown and hidden through its backdrop, while its root object stays active.
 */
#include "game/scene/InGamePanels.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimations.h"
#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiImage.h"
#include "game/app/ModeManager.h"
#include "game/app/UIManager.h"
#include "game/core/GameManager.h"
#include "game/props/PropManager.h"
#include "game/scene/LayoutAnchors.h"
#include "game/scene/LiveCall.h"
#include "game/scene/PanelStyle.h"

#include <functional>

namespace game {

namespace {

using eng::ui::PanelBuilder;
using eng::ui::Place;
using Colour = PanelStyle::Button;

using namespace anchors;

// The reference is followed without a check, so pass a button that has just been built.
eng::Ref<eng::Text> LabelOf(const eng::Ref<eng::Button>& button) {
  return eng::Ref<eng::Text>(button.Get()->gameObject().GetComponentInChildren<eng::Text>(true));
}

// Searches the direct children by exact name, so the name has to match the icon name given to
// PanelStyle::Pill. The result is empty when no child matches.
eng::Ref<eng::UiImage> IconOf(const eng::Ref<eng::Button>& button, const char* name) {
  for (eng::Transform* child : button.Get()->gameObject().transform().children()) {
    eng::GameObject& o = child->gameObject();
    if (o.name() == name) return eng::Ref<eng::UiImage>(o.GetComponent<eng::UiImage>());
  }
  return {};
}

// The in-game buttons sit in the bottom band, right of the aiming hint, so nothing covers the lane; the
// admin gear (a developer's) over the lane's lower right corner (the props take the left).
void BuildButtons(PanelBuilder& hud, UIManager& ui) {
  const eng::Ref<UIManager> u(&ui);
  // Fits the bottom band exactly: 4 units up plus 84 high is HudLayout::kBottomBand, 88. The
  // button ends 94 units from the right edge, and the AI button starts at 102, a gap of 8.
  PanelStyle::Round(hud, "PauseBtn", "UI/Pause", {kBottomRight, {-10.0f, 4.0f}, {84.0f, 84.0f}},
                    LiveCall(u, &UIManager::ShowPause));
  eng::Ref<eng::Button> ai =
      PanelStyle::Pill(hud, "aiBtn", UIManager::kAiOff, {kBottomRight, {-102.0f, 6.0f}, {214.0f, 78.0f}}, Colour::Blue,
                       LiveCall(u, &UIManager::OutOpenAI), "outText2", "UI/AutoOff", "aiSprite2");
  // The AI switch exists twice, here and on the pause card. The fields ending in 2 belong to this
  // one, so a change of state has to reach both pairs.
  ui.outText2 = LabelOf(ai);
  ui.aiSprite2 = IconOf(ai, "aiSprite2");
  // The admin switch shows one of these: a gear that opens the admin panel.
  auto adminGroup = [&](const char* name) {
    // Both groups take the same spot, 120 units up and so clear of the 88-unit band, and both
    // start hidden. Showing the two together would stack one gear on the other.
    PanelBuilder group = hud.AddGroup(name, {kBottomRight, {-24.0f, 120.0f}, {110.0f, 110.0f}});
    PanelStyle::Round(group, std::string(name) + "Btn", "UI/Gear", Place::Fill(), LiveCall(u, &UIManager::OpenAdminPanel));
    group.root().SetActive(false);
    return group.root().ref();
  };
  ui.adminPanelObj = adminGroup("adminPanelObj");
  ui.adminPanelObj2 = adminGroup("adminPanelObj2");
}

void BuildPause(PanelBuilder& canvas, GameManager& gm, UIManager& ui, PropManager* props) {
  const eng::Ref<UIManager> u(&ui);
  const eng::Ref<PropManager> p(props);
  // Makes the handler for one of the two hidden gesture controls: t is 1 for the title and 2 for
  // the card's corner. The prop manager is looked up on each press, and without one the press does
  // nothing.
  auto gesture = [p](int t) {
    return [p, t] {
      if (PropManager* m = p.Get()) m->OutAdminAddThinks(t);
    };
  };
  // The admin switch only shows in a scene with admin set; the card is as tall as what it holds.
  PanelBuilder card = PanelStyle::OpeningPanel(canvas, "pausePanel", 0, {860.0f, gm.admin ? 1240.0f : 1060.0f}, &ui.pausePanel);
  // The title doubles as the first gesture control, which is why this ribbon gets a handler and
  // the results title does not.
  PanelStyle::Ribbon(card, "pauseTitle", "暂停", 620.0f, gesture(1));
  PanelStyle::Round(card, "ClosePauseBtn", "UI/Close", {{1.0f, 1.0f}, {34.0f, 34.0f}, {110.0f, 110.0f}},
                    LiveCall(u, &UIManager::ClosePause));
  // Does the same as the close button above: both call ClosePause.
  PanelStyle::Pill(card, "ContinueBtn", "继续游戏", {kTop, {0.0f, -200.0f}, {620.0f, 160.0f}}, Colour::Green,
                   LiveCall(u, &UIManager::ClosePause), "ContinueText", "UI/Play", "ContinueIcon");
  PanelStyle::Pill(card, "ReSetBtn", "重新开始", {kTop, {0.0f, -400.0f}, {620.0f, 160.0f}}, Colour::Orange,
                   LiveCall(u, &UIManager::ReSetLevel), "ReSetText", "UI/Restart", "ReSetIcon");
  // gm.modeManager is handed over while the card is built, so it has to be wired before this runs.
  PanelStyle::Pill(card, "BackMenuBtn", "返回菜单", {kTop, {0.0f, -580.0f}, {620.0f, 160.0f}}, Colour::Blue,
                   LiveCall(gm.modeManager, &ModeManager::OnBackMenu), "BackMenuText", "Menu/Home", "BackMenuIcon");

  eng::ui::TextStyle caption = PanelStyle::Ink(46.0f);
  caption.alignment = eng::TextAnchor::MiddleLeft;
  caption.bold = true;
  // Caption and switch share a row. The caption spans x from -300 to 0 and the switch from 0 to
  // 300; their heights, 90 from -820 and 130 from -800, are both centred on -865.
  card.AddText("autoShootCaption", "自动射击", {kTop, {-150.0f, -820.0f}, {300.0f, 90.0f}}, caption);
  eng::Ref<eng::Button> ai =
      PanelStyle::Pill(card, "AutoShootBtn", UIManager::kAiOff, {kTop, {150.0f, -800.0f}, {300.0f, 130.0f}},
                       Colour::Blue, LiveCall(u, &UIManager::AutoShoot), "outText", "UI/AutoOff", "aiSprite");
  ui.outText = LabelOf(ai);
  ui.aiSprite = IconOf(ai, "aiSprite");

  // Built whether or not gm.admin is set. It ends at 980 + 130 = 1110, which leaves 130 units on
  // the 1240 card but would hang 50 below the 1060 one. The short card leaves the same 130 under
  // the auto-shoot switch, which ends at 930. The height is chosen once, so setting gm.admin later
  // does not resize the card.
  eng::Ref<eng::Button> admin = PanelStyle::Pill(card, "adminBtn", "打开调试", {kTop, {0.0f, -980.0f}, {620.0f, 130.0f}},
                                                 Colour::Grey, LiveCall(u, &UIManager::AdminMode), "adminopenText", "UI/Gear",
                                                 "adminIcon");
  gm.adminBtn = admin.Object();
  ui.adminopenText = LabelOf(admin);
  // The admin switch's label is plain text that AdminMode rewrites.
  if (eng::Text* t = ui.adminopenText.Get()) t->SetText("打开调试");
  // The second gesture control, a 150-unit square in the card's lower right corner.
  PanelStyle::Hidden(card, "adminGesture2", {{1.0f, 0.0f}, {0.0f, 0.0f}, {150.0f, 150.0f}}, gesture(2));
}

void BuildResults(PanelBuilder& canvas, GameManager& gm, UIManager& ui) {
  const eng::Ref<UIManager> u(&ui);
  // The panel itself goes to ui, while the score, the record mark and the result lines go to gm,
  // which fills them in.
  PanelBuilder card = PanelStyle::OpeningPanel(canvas, "gameOverPanel", 1, {900.0f, 960.0f}, &ui.gameOverPanel);
  PanelStyle::Ribbon(card, "gameOverTitle", "游戏结束", 660.0f);
  card.AddText("scoreCaption", "本局得分", {kTop, {0.0f, -150.0f}, {600.0f, 60.0f}},
               PanelStyle::Ink(44.0f, PanelStyle::kSoftInk));
  eng::ui::TextStyle score{.fontSize = 130.0f, .colour = PanelStyle::kInk, .outline = PanelStyle::Hex(0x4A3F78),
                           .outlineWidth = 0.05f, .shadow = 0.05f};
  // Starts empty, like the two result lines below, because the values are not known until a game
  // ends.
  gm.gameOverSText = card.AddText("gameOverSText", "", {kTop, {0.0f, -210.0f}, {820.0f, 170.0f}}, score);

  // The new-best mark: a tilted ribbon with a star over the score's upper right.
  PanelBuilder best = card.AddPanel("highSoc", {{1.0f, 1.0f}, {-10.0f, -110.0f}, {300.0f, 110.0f}},
                                    PanelStyle::Sliced("UI/Ribbon", 34.0f, PanelStyle::Hex(0xFFB300)));
  best.root().transform().SetLocalEulerAngles({0.0f, 0.0f, -14.0f});
  best.AddText("highSocText", "新纪录!", {kCentre, {6.0f, 8.0f}, {240.0f, 80.0f}},
               PanelStyle::Rimmed(48.0f, PanelStyle::Hex(0xB8323C)));
  best.AddImage("highSocStar", {{0.0f, 0.5f}, {-30.0f, 10.0f}, {96.0f, 96.0f}}, {.sprite = "UI/Star"});
  // The animation hangs on the trigger "show", so activating the mark and firing that trigger are
  // separate steps.
  best.root().AddComponent<eng::UiAnimator>().AddTrigger("show", eng::ui::anim::PopIn(0.3f, 0.4f));
  gm.highSoc = best.root().ref();
  // Hidden last, once its children, animator and reference are in place, so a result without a new
  // record shows no mark.
  best.root().SetActive(false);

  card.AddImage("resultRule", {kTop, {0.0f, -420.0f}, {720.0f, 6.0f}}, {.colour = PanelStyle::Hex(0xDCE3F0)});
  gm.gameOverShootCountText =
      card.AddText("gameOverShootCountText", "", {kTop, {0.0f, -460.0f}, {820.0f, 70.0f}}, PanelStyle::Ink(40.0f));
  gm.lianxiaoJText =
      card.AddText("lianxiaoJText", "", {kTop, {0.0f, -550.0f}, {820.0f, 70.0f}}, PanelStyle::Ink(40.0f));
  // The two exits are 390 wide with centres 400 apart, which leaves 10 units between them. They
  // end at 690 + 150 = 840 on a card 960 high.
  PanelStyle::Pill(card, "RestartBtn", "再来一局", {kTop, {-200.0f, -690.0f}, {390.0f, 150.0f}}, Colour::Green,
                   LiveCall(u, &UIManager::OnReStartGame), "RestartText", "UI/Restart", "RestartIcon");
  // Leaves through OnBackMenuWhenOver, not the OnBackMenu that the pause card uses, so a change to
  // one exit does not reach the other.
  PanelStyle::Pill(card, "OverMenuBtn", "返回菜单", {kTop, {200.0f, -690.0f}, {390.0f, 150.0f}}, Colour::Blue,
                   LiveCall(gm.modeManager, &ModeManager::OnBackMenuWhenOver), "OverMenuText", "Menu/Home", "OverMenuIcon");
}

void BuildAdmin(PanelBuilder& canvas, UIManager& ui) {
  const eng::Ref<UIManager> u(&ui);
  // Needed just inside this function to reach the backdrop; ui keeps the animator and not the
  // panel.
  eng::ObjectRef root;
  PanelBuilder card = PanelStyle::OpeningPanel(canvas, "adminPanel", 0, {860.0f, 820.0f}, &root);
  // The admin manager shows and hides the panel through its animator's object, the backdrop.
  if (eng::GameObject* panel = root.Get()) {
    // Relies on OpeningPanel putting the backdrop first among the panel's children.
    eng::GameObject& backdrop = panel->transform().children().front()->gameObject();
    ui.adminAnim = eng::Ref<eng::UiAnimator>(backdrop.GetComponent<eng::UiAnimator>());
    // The root is switched on and the backdrop off, so the backdrop alone decides what shows. With
    // the root inactive, activating the backdrop would display nothing.
    panel->SetActive(true);
    backdrop.SetActive(false);
  }
  PanelStyle::Ribbon(card, "adminTitle", "调试面板", 620.0f);
  // One row of the table below: object name, label, colour and the UIManager method a press calls.
  struct Switch {
    const char* name;
    const char* label;
    Colour colour;
    void (UIManager::*press)();
  };
  const Switch switches[] = {
      {"AdminReviveBtn", "复活测试", Colour::Orange, &UIManager::AdminTestRevive},
      {"AdminRescueBtn", "救援测试", Colour::Orange, &UIManager::AdminTestRescue},
      {"AdminEndBtn", "立即结束", Colour::Grey, &UIManager::AdminEndGame},
      {"AdminPropsBtn", "道具+10", Colour::Blue, &UIManager::AdminAddProps},
      {"AdminFpsBtn", "帧率:开", Colour::Blue, &UIManager::AdminToggleFps},
      {"AdminCloseBtn", "关闭", Colour::Green, &UIManager::CloseAdminPanel},
  };
  // The count is written out, so a row added to the table needs it raised too, and a seventh
  // button would need a taller card.
  for (int i = 0; i < 6; ++i) {
    // Two columns, filled row by row: i = 0 lands at (-200, -200), i = 3 at (200, -400) and i = 5
    // at (200, -600). The last row ends at 750 on a card 820 high.
    const float x = i % 2 == 0 ? -200.0f : 200.0f;
    const float y = -200.0f - 200.0f * static_cast<float>(i / 2);
    const Switch& s = switches[i];
    eng::Ref<eng::Button> b = PanelStyle::Pill(card, s.name, s.label, {kTop, {x, y}, {360.0f, 150.0f}}, s.colour,
                                               LiveCall(u, s.press), std::string(s.name) + "Text");
    // Found by its method and not its position, so the rows can be reordered without wiring the
    // wrong label.
    if (s.press == &UIManager::AdminToggleFps) ui.adminFpsText = LabelOf(b);
  }
}

}  // namespace

// The panels go on the canvas and the buttons under hud, so hiding the in-game HUD takes the
// buttons away and leaves the panels usable. props serves just the pause card's gesture.
void InGamePanels::Build(PanelBuilder& canvas, PanelBuilder& hud, GameManager& gm, UIManager& ui, PropManager* props) {
  BuildButtons(hud, ui);
  BuildAdmin(canvas, ui);
  BuildPause(canvas, gm, ui, props);
  BuildResults(canvas, gm, ui);
}

}  // namespace game
