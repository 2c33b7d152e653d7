/*
 * Builds the dialogs that lie on the canvas itself: two unlock notices, the online failure tip and
 * the quit question. Each starts from PanelStyle::OpeningPanel, which stores the panel's root in
 * the ModeManager and returns the card that the ribbon, text and buttons are added to. Button
 * presses go back to ModeManager methods through LiveCall. For the notices and the quit dialog,
 * the opening animator is then looked up from the stored root, so that lookup has to follow the
 * panel's creation.
 */
#include "game/scene/MenuDialogs.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/PanelBuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimator.h"
#include "game/app/ModeManager.h"
#include "game/scene/LayoutAnchors.h"
#include "game/scene/LiveCall.h"
#include "game/scene/PanelStyle.h"

#include <functional>
#include <string>

namespace game {

namespace {

using eng::GameObject;
using eng::ui::PanelBuilder;
using eng::ui::Place;
using Colour = PanelStyle::Button;

using namespace anchors;

// The animator that opens a dialog: its backdrop's, the first child of its root (or of its one layer).
eng::Ref<eng::UiAnimator> OpenerOf(const eng::ObjectRef& panel) {
  // The search goes down through first children, starting below the panel itself, and stops at the
  // first animator. Siblings are not searched, so the backdrop must stay the first child. An empty
  // panel reference, or a chain that ends without an animator, gives an empty reference.
  GameObject* o = panel.Get();
  while (o && !o->transform().children().empty()) {
    o = &o->transform().children().front()->gameObject();
    if (auto* anim = o->GetComponent<eng::UiAnimator>()) return eng::Ref<eng::UiAnimator>(anim);
  }
  return {};
}

// For texts that may be wider than their box; the short quit question uses plain Ink instead.
eng::ui::TextStyle Wrapped(float size) {
  eng::ui::TextStyle s = PanelStyle::Ink(size);
  s.wrap = true;
  return s;
}

// A notice: ribbon, picture, two lines, 知道了.
void Notice(PanelBuilder& canvas, const char* name, const char* title, const char* picture, const char* text,
            std::function<void()> ok, eng::ObjectRef* panel, eng::Ref<eng::UiAnimator>* anim) {
  // Part names are built from the dialog's name, such as "pifuunlockPanelOkBtn", which keeps the
  // two notices' parts apart.
  PanelBuilder card = PanelStyle::OpeningPanel(canvas, name, 0, {860.0f, 820.0f}, panel);
  PanelStyle::Ribbon(card, std::string(name) + "Title", title, 620.0f);
  card.AddImage(std::string(name) + "Picture", {kTop, {0.0f, -150.0f}, {240.0f, 240.0f}}, {.sprite = picture});
  card.AddText(std::string(name) + "Text", text, {kTop, {0.0f, -420.0f}, {720.0f, 160.0f}}, Wrapped(46.0f));
  PanelStyle::Pill(card, std::string(name) + "OkBtn", "知道了", {kBottom, {0.0f, 70.0f}, {520.0f, 150.0f}}, Colour::Green,
                   std::move(ok), std::string(name) + "OkText");
  *anim = OpenerOf(*panel);
}

void BuildQuit(PanelBuilder& canvas, ModeManager& mode) {
  const eng::Ref<ModeManager> m(&mode);
  // The root goes straight into mode.quitpanel, which OpenerOf reads at the end.
  PanelBuilder card = PanelStyle::OpeningPanel(canvas, "quitpanel", 0, {860.0f, 620.0f}, &mode.quitpanel);
  PanelStyle::Ribbon(card, "quitTitle", "退出游戏", 620.0f);
  card.AddText("quitText", "确定要退出游戏吗?", {kTop, {0.0f, -200.0f}, {720.0f, 100.0f}}, PanelStyle::Ink(52.0f));
  // The two buttons are 340 wide and their centres 380 apart, which leaves a gap of 40.
  PanelStyle::Pill(card, "QuitBtn", "退出", {kBottom, {-190.0f, 70.0f}, {340.0f, 150.0f}}, Colour::Orange,
                   LiveCall(m, &ModeManager::Quit), "QuitText");
  PanelStyle::Pill(card, "CancelQuitBtn", "取消", {kBottom, {190.0f, 70.0f}, {340.0f, 150.0f}}, Colour::Green,
                   LiveCall(m, &ModeManager::CancelQuit), "CancelQuitText");
  mode.quitanim = OpenerOf(mode.quitpanel);
}

}  // namespace

void MenuDialogs::Build(PanelBuilder& canvas, ModeManager& mode) {
  const eng::Ref<ModeManager> m(&mode);
  // The line break in the text is deliberate; wrapping still applies to either half if it is too
  // long.
  Notice(canvas, "pifuunlockPanel", "新功能", "Menu/Shop", "皮肤商店已解锁!\n用金币换上漂亮的方块皮肤吧",
         LiveCall(m, &ModeManager::OnClickOKIGetit), &mode.pifuunlockPanel, &mode.pifuAnim);
  Notice(canvas, "zhuanpanUnlockPanel", "新功能", "Menu/Wheel", "幸运转盘已解锁!\n每天都有一次免费抽奖",
         LiveCall(m, &ModeManager::OnClickOKIGetit2), &mode.zhuanpanUnlockPanel, &mode.zhuanpanAnim);
  PanelBuilder tip = PanelStyle::OpeningPanel(canvas, "onlineTip", 0, {860.0f, 620.0f}, &mode.onlineTip);
  PanelStyle::Ribbon(tip, "onlineTipTitle", "在线对战", 620.0f);
  // The text starts empty and its reference is kept, so that the message can be filled in when the
  // tip is shown. It wraps because its length is not known here.
  mode.onlineTipText = tip.AddText("onlineTipText", "", {kTop, {0.0f, -200.0f}, {740.0f, 120.0f}}, Wrapped(48.0f));
  PanelStyle::Pill(tip, "onlineTipOkBtn", "知道了", {kBottom, {0.0f, 70.0f}, {520.0f, 150.0f}}, Colour::Green,
                   LiveCall(m, &ModeManager::OnCloseOnlineTip), "onlineTipOkText");
  BuildQuit(canvas, mode);
}

}  // namespace game
