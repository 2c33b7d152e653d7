/*
 * Builds the screens of an online match: the waiting panel, a HUD for each of the two match kinds,
 * and the result panels. Handles to the changing parts go into GameManager, NetMain and
 * ModeManager, which show, hide and fill them during play. Button presses go back to NetMain,
 * ModeManager or TurnMatch through handles that are checked at the moment of the press. The HUDs
 * and the waiting panel start inactive, and the result panels are added to the canvas beside the
 * HUDs, so hiding a HUD does not hide a result.
 */
#include "game/scene/MatchPanels.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PanelBuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimations.h"
#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiImage.h"
#include "game/app/ModeManager.h"
#include "game/core/GameManager.h"
#include "game/net/NetMain.h"
#include "game/net/TurnMatch.h"
#include "game/scene/HudLayout.h"
#include "game/scene/LayoutAnchors.h"
#include "game/scene/PanelStyle.h"

#include <functional>

namespace game {

namespace {

using eng::ui::PanelBuilder;
using eng::ui::Place;
using eng::ui::TextStyle;
using Colour = PanelStyle::Button;

using namespace anchors;
// Sideways resting offset of the aim tip. The tip is 940 wide, so its left edge lies at 1600 - 470
// = 1130 from the centre, well past the 540 that a 1080 wide screen reaches.
constexpr float kBannerAway = 1600.0f;

const glm::vec4 kOwnBlue = PanelStyle::Hex(0x2F9BFF);
const glm::vec4 kEnemyRed = PanelStyle::Hex(0xFF5A6E);
const glm::vec4 kGold = PanelStyle::Hex(0xFFD23F);

// The rim of a colour's lettering: the colour darker.
glm::vec4 Rim(glm::vec4 c) { return {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1.0f}; }

// Wraps a method as a button action. The handle is resolved on each press and not when the button
// is built, so a target that is gone, or a handle that was empty from the start, makes the press
// do nothing.
template <class T>
std::function<void()> Call(eng::Ref<T> target, void (T::*fn)()) {
  return [target, fn] {
    if (T* t = target.Get()) (t->*fn)();
  };
}

// A text that shows a name from the other side as typed: no markup is read in it.
eng::Ref<eng::Text> NameText(PanelBuilder& parent, const char* name, const Place& place, const TextStyle& style) {
  eng::Ref<eng::Text> t = parent.AddText(name, "", place, style);
  // Switched off here, while the text is still empty, so it already holds for the first name that
  // is set.
  t.Get()->richText = false;
  return t;
}

// ---- the waiting panel ----

void BuildPlate(PanelBuilder& group, const char* name, glm::vec4 colour, const char* avatar, eng::ObjectRef* plate,
                eng::Ref<eng::Text>* label) {
  // Both plates are made at the centre, one on the other; their distance comes from whoever moves
  // them through the plate handle.
  PanelBuilder p = group.AddPanel(name, {kCentre, {0.0f, 0.0f}, {470.0f, 230.0f}}, PanelStyle::Sliced("UI/Panel", 70.0f));
  // The inset of 16 leaves a rim of the plain panel visible around the coloured band.
  p.AddPanel(std::string(name) + "Band", Place::Fill(16.0f), PanelStyle::Sliced("UI/Panel", 56.0f, colour));
  p.AddImage(std::string(name) + "Avatar", {{0.5f, 1.0f}, {0.0f, -20.0f}, {120.0f, 120.0f}}, {.sprite = avatar});
  *label = NameText(p, std::string(std::string(name) + "Name").c_str(), {kBottom, {0.0f, 22.0f}, {430.0f, 70.0f}},
                    PanelStyle::Rimmed(50.0f, Rim(colour)));
  *plate = p.root().ref();
}

// The panel has two states as sibling groups on one backdrop: the search card and the match-found
// view. Only the first is active at the start, and switching between them is a matter of the two
// handles kept in NetMain.
void BuildWaiting(PanelBuilder& canvas, NetMain& net) {
  PanelBuilder root = canvas.AddGroup("matchPanel", Place::Fill());
  net.matchPanel = root.root().ref();
  PanelBuilder backdrop = PanelStyle::Backdrop(root, "matchPanelDim");

  PanelBuilder status = backdrop.AddGroup("pipeiTextObj", Place::Fill());
  net.pipeiTextObj = status.root().ref();
  PanelBuilder card = PanelStyle::Card(status, "matchCard", {kCentre, {0.0f, 60.0f}, {860.0f, 700.0f}});
  PanelStyle::Ribbon(card, "matchTitle", "在线对战", 620.0f);
  // A row of cubes over the status line.
  const char* cubes[] = {"LevelFly/8", "LevelFly/16", "LevelFly/32", "LevelFly/64"};
  // The centres run from -195 in steps of 130: -195, -65, 65 and 195. The row is therefore
  // symmetric, with gaps of 20 between cubes 110 wide.
  for (int i = 0; i < 4; ++i) {
    card.AddImage(std::string("matchCube") + std::to_string(i),
                  {kTop, {-195.0f + 130.0f * static_cast<float>(i), -210.0f}, {110.0f, 110.0f}}, {.sprite = cubes[i]});
  }
  // Starts with the text for creating a room, so the panel has a sensible status before the first
  // network news arrives.
  net.matchText = card.AddText("matchText", NetMain::kCreating, {kTop, {0.0f, -340.0f}, {780.0f, 90.0f}},
                               PanelStyle::Ink(58.0f));
  card.AddText("matchHint", "对手会和你在同一时间开局", {kTop, {0.0f, -420.0f}, {780.0f, 60.0f}},
               PanelStyle::Ink(36.0f, PanelStyle::kSoftInk));
  // Cancelling leaves the room through NetMain; the button does not hide the panel itself.
  eng::Ref<eng::Button> cancel = PanelStyle::Pill(card, "cancelMatchBtn", "取消", {kBottom, {0.0f, 60.0f}, {460.0f, 140.0f}},
                                                  Colour::Grey, Call(eng::Ref<NetMain>(&net), &NetMain::LeaveRoom),
                                                  "cancelMatchText");
  net.cancelMatchBtn = cancel.Object();

  PanelBuilder found = backdrop.AddGroup("matchOkObj", Place::Fill());
  net.matchOkObj = found.root().ref();
  found.AddText("matchOkTitle", "匹配成功!", {kCentre, {0.0f, 330.0f}, {900.0f, 130.0f}},
                PanelStyle::Rimmed(96.0f, PanelStyle::Hex(0xB8323C)));
  BuildPlate(found, "leftPanel", kOwnBlue, "LevelFly/2048", &net.leftPanel, &net.myidText);
  BuildPlate(found, "rightPanel", kEnemyRed, "LevelFly/1024", &net.rightPanel, &net.enemyIdText);
  // Added after the two plates, so the lettering comes later in the group than the plates it sits
  // between.
  found.AddText("matchVs", "VS", {kCentre, {0.0f, 0.0f}, {300.0f, 200.0f}},
                {.fontSize = 150.0f, .colour = kGold, .outline = PanelStyle::Hex(0x8A3B12), .outlineWidth = 0.08f,
                 .shadow = 0.08f, .bold = true});
  found.AddText("matchOkHint", "即将开始...", {kCentre, {0.0f, -240.0f}, {700.0f, 70.0f}}, PanelStyle::Rimmed(48.0f, PanelStyle::Hex(0x4A3F78)));
  // The found view is switched off separately from the root, so opening the panel shows the search
  // card alone.
  found.root().SetActive(false);
  root.root().SetActive(false);
}

// ---- the two-scene match ----

void ScoreCard(PanelBuilder& top, const char* name, glm::vec2 anchor, float x, glm::vec4 colour, const char* caption,
               eng::Ref<eng::Text>* caption_out, eng::Ref<eng::Text>* score) {
  // The sign of x has to fit the anchor: 20 from the left edge, -20 from the right. On the 1080
  // wide band the cards cover 20 to 320 and 760 to 1060, which leaves the middle for the clock
  // from 410 to 670.
  PanelBuilder card = top.AddPanel(name, {anchor, {x, -16.0f}, {300.0f, 196.0f}}, PanelStyle::Sliced("UI/Panel", 60.0f));
  card.AddPanel(std::string(name) + "Band", {kTop, {0.0f, -10.0f}, {276.0f, 64.0f}},
                PanelStyle::Sliced("UI/Panel", 30.0f, colour));
  // The temporary string behind c_str() lives until the end of this statement, which covers the
  // whole NameText call.
  eng::Ref<eng::Text> label = NameText(card, std::string(std::string(name) + "Name").c_str(),
                                       {kTop, {0.0f, -12.0f}, {270.0f, 60.0f}}, PanelStyle::Rimmed(38.0f, Rim(colour)));
  label.Get()->SetText(caption);
  // Null for the player's own card, whose caption stays as it is. For the opponent the handle goes
  // out, so that the real name can replace the caption.
  if (caption_out) *caption_out = label;
  *score = card.AddText(std::string(name) + "Score", "0", {kBottom, {0.0f, 14.0f}, {300.0f, 110.0f}},
                        PanelStyle::Ink(84.0f));
}

void BuildTwoSceneHud(PanelBuilder& canvas, GameManager& gm, NetMain& net, ModeManager& mode) {
  PanelBuilder hud = canvas.AddGroup("matchGameUI", Place::Fill());
  mode.matchGameUI = hud.root().ref();
  // Uses the height of the ordinary HUD's top band, so the match cards take up the same strip of
  // the screen.
  PanelBuilder top = hud.AddGroup("matchTop", {kTop, {0.0f, 0.0f}, {1080.0f, HudLayout::kTopBand}});
  ScoreCard(top, "selfCard", kTopLeft, 20.0f, kOwnBlue, "我", nullptr, &gm.currentSelfSourceText);
  ScoreCard(top, "enemyCard", kTopRight, -20.0f, kEnemyRed, "对手", &net.enemyNameText, &gm.currentEnemySourceText);
  PanelBuilder clock = top.AddPanel("clockPill", {kTop, {0.0f, -24.0f}, {260.0f, 104.0f}},
                                    PanelStyle::Sliced("UI/ButtonOrange", 48.0f));
  gm.daoJishiText = clock.AddText("daoJishiText", "", {kCentre, {0.0f, 6.0f}, {250.0f, 96.0f}},
                                  PanelStyle::Rimmed(70.0f, PanelStyle::Hex(0xC0601A)));
  // Starts as evenly matched, in keeping with the two scores that start at 0.
  gm.whoIsBetterText = top.AddText("whoIsBetterText", "旗鼓相当", {kTop, {0.0f, -146.0f}, {400.0f, 64.0f}},
                                   PanelStyle::Rimmed(44.0f, PanelStyle::Hex(0x4A3F78)));
  // Giving up goes to ModeManager, which owns the match HUD's handle; nothing is hidden by the
  // button itself.
  PanelStyle::Pill(hud, "quitMatchBtn", "认输", {kBottomRight, {-20.0f, 8.0f}, {220.0f, 80.0f}}, Colour::Grey,
                   Call(eng::Ref<ModeManager>(&mode), &ModeManager::QuitMatchRoom), "quitMatchText");
  hud.root().SetActive(false);
}

// A result panel of the two-scene match: title, score, reason, back to the menu.
void BuildResult(PanelBuilder& canvas, const char* name, const char* title, bool reason, eng::ObjectRef* panel,
                 eng::Ref<eng::Text>* source, eng::Ref<eng::Text>* tip, ModeManager& mode, const char* sticker) {
  // The three results of this match kind differ just in title, sticker and reason line. The
  // panel's name is put in front of its children's names, which keeps them distinct between
  // panels.
  PanelBuilder card = PanelStyle::OpeningPanel(canvas, name, 0, {880.0f, 860.0f}, panel);
  PanelStyle::Ribbon(card, std::string(name) + "Title", title, 640.0f);
  card.AddImage(std::string(name) + "Sticker", {kTop, {0.0f, -215.0f}, {150.0f, 150.0f}}, {.sprite = sticker});
  card.AddText(std::string(name) + "Caption", "本局得分", {kTop, {0.0f, -340.0f}, {600.0f, 60.0f}},
               PanelStyle::Ink(42.0f, PanelStyle::kSoftInk));
  *source = card.AddText(std::string(name) + "Source", "", {kTop, {0.0f, -400.0f}, {760.0f, 140.0f}},
                         {.fontSize = 120.0f, .colour = PanelStyle::kInk, .outline = PanelStyle::Hex(0x4A3F78),
                          .outlineWidth = 0.05f, .shadow = 0.05f});
  // Without a reason the line is not created and tip is left untouched, which is how the draw
  // panel is built.
  if (reason) {
    *tip = card.AddText(std::string(name) + "Tip", "", {kTop, {0.0f, -560.0f}, {780.0f, 70.0f}}, PanelStyle::Ink(44.0f));
  }
  PanelStyle::Pill(card, std::string(name) + "BackBtn", "返回", {kBottom, {0.0f, 60.0f}, {560.0f, 150.0f}},
                   Colour::Green, Call(eng::Ref<ModeManager>(&mode), &ModeManager::OnBackMenuWhenMatch_Over),
                   std::string(name) + "BackText");
}

// ---- the same-scene match ----

eng::ObjectRef TurnBar(PanelBuilder& parent, const char* name, glm::vec2 anchor, float y, glm::vec4 colour,
                       const char* caption, eng::Ref<eng::Text>* label) {
  // Builds one player's turn timer and returns the object of the fill, not of the whole bar,
  // because the fill is the part that changes with the time left.
  PanelBuilder bar = parent.AddGroup(name, {anchor, {0.0f, y}, {1000.0f, 120.0f}});
  eng::Ref<eng::Text> t = NameText(bar, std::string(std::string(name) + "Name").c_str(),
                                   {{0.0f, 0.5f}, {20.0f, 0.0f}, {240.0f, 80.0f}}, PanelStyle::Rimmed(46.0f, Rim(colour)));
  t.Get()->SetText(caption);
  // Passed out just when asked for; the player's own bar gives null and keeps its fixed caption.
  if (label) *label = t;
  // The frame is 720 by 64 and the fill 700 by 44, set 10 further in from the right, so an even
  // border of 10 shows on all sides.
  bar.AddImage(std::string(name) + "Frame", {{1.0f, 0.5f}, {-10.0f, 0.0f}, {720.0f, 64.0f}},
               PanelStyle::Sliced("UI/ProgressFrame", 30.0f));
  // Starts at 1, a full bar, so the time left is shown by lowering the amount.
  eng::Ref<eng::UiImage> fill = bar.AddFill(std::string(name) + "Fill", {{1.0f, 0.5f}, {-20.0f, 0.0f}, {700.0f, 44.0f}},
                                            PanelStyle::Sliced("UI/ProgressFill", 20.0f, colour),
                                            eng::FillMethod::Horizontal, 1.0f);
  return fill.Object();
}

// A result of the same-scene match. It carries a fixed line instead of a score, and its button
// returns through TurnMatch rather than ModeManager.
void BuildSameResult(PanelBuilder& canvas, const char* name, const char* title, const char* line, const char* sticker,
                     eng::ObjectRef* panel, eng::ObjectRef* animated, eng::Ref<TurnMatch> match) {
  PanelBuilder card = PanelStyle::OpeningPanel(canvas, name, 0, {880.0f, 760.0f}, panel);
  // The animated object is the first child of the panel's root, so the order of children made by
  // OpeningPanel matters here. If the panel handle is empty, animated stays unchanged.
  if (eng::GameObject* root = panel->Get()) *animated = root->transform().children().front()->gameObject().ref();
  PanelStyle::Ribbon(card, std::string(name) + "Title", title, 640.0f);
  card.AddImage(std::string(name) + "Sticker", {kTop, {0.0f, -250.0f}, {200.0f, 200.0f}}, {.sprite = sticker});
  card.AddText(std::string(name) + "Line", line, {kTop, {0.0f, -420.0f}, {780.0f, 80.0f}}, PanelStyle::Ink(50.0f));
  PanelStyle::Pill(card, std::string(name) + "BackBtn", "返回", {kBottom, {0.0f, 60.0f}, {560.0f, 150.0f}},
                   Colour::Green, Call(match, &TurnMatch::OnBackWhenBattle), std::string(name) + "BackText");
}

// The opponent's timer sits at the top and the player's at the bottom. The banner, the aiming line
// and the aim tip are built in their resting state, each hidden in its own way: by alpha, by being
// inactive, and by lying off the screen.
void BuildSameSceneHud(PanelBuilder& canvas, GameManager& gm, NetMain& net, ModeManager& mode) {
  PanelBuilder hud = canvas.AddGroup("matchOneUI", Place::Fill());
  mode.matchOneUI = hud.root().ref();
  eng::Ref<eng::Text> enemyName;
  gm.enemyTimeFillAmont = TurnBar(hud, "enemyTurnBar", kTop, -90.0f, kEnemyRed, "对手", &enemyName);
  eng::Ref<eng::Text> aiming = hud.AddText("enemyAimLine", "对手瞄准中...", {kTop, {0.0f, -190.0f}, {700.0f, 60.0f}},
                                           PanelStyle::Rimmed(40.0f, Rim(kEnemyRed)));
  gm.enemyAimLine = aiming.Object();
  aiming.Get()->gameObject().SetActive(false);
  gm.myTimeFillAmont = TurnBar(hud, "ownTurnBar", kBottom, 70.0f, kOwnBlue, "我", nullptr);

  PanelBuilder banner = hud.AddGroup("turnCanvasGroup", {kCentre, {0.0f, 380.0f}, {900.0f, 200.0f}});
  // The banner stays active and is hidden by alpha alone, so it can be faded without being
  // switched on first. The group sits on the root, the same object that gm.turnCanvasGroup refers
  // to.
  banner.root().AddComponent<eng::CanvasGroup>().alpha = 0.0f;
  banner.AddPanel("turnBannerBack", Place::Fill(), PanelStyle::Sliced("UI/Ribbon", 60.0f));
  gm.whosTurnText = banner.AddText("whosTurnText", "", {kCentre, {0.0f, 14.0f}, {760.0f, 130.0f}},
                                   PanelStyle::Rimmed(84.0f, PanelStyle::Hex(0x4A3F78), 0.09f));
  gm.turnCanvasGroup = banner.root().ref();

  // Also active from the start, but parked to the right of the screen; bringing it in means moving
  // it, not activating it.
  PanelBuilder aim = hud.AddPanel("levelAimTip", {kCentre, {kBannerAway, 120.0f}, {940.0f, 190.0f}},
                                  PanelStyle::Sliced("UI/Panel", 70.0f));
  gm.levelAimText = aim.AddText("levelAimText", "", {kCentre, {0.0f, 0.0f}, {880.0f, 120.0f}}, PanelStyle::Ink(60.0f));
  gm.levelAimTip = aim.root().ref();

  // Copies the handle as it is now, and the buttons below keep that copy. NetMain must have its
  // TurnMatch before this runs, since one assigned later would not reach them.
  const eng::Ref<TurnMatch> match = net.turnMatch;
  PanelStyle::Pill(hud, "backSameBtn", "离开", {kBottomRight, {-20.0f, 150.0f}, {200.0f, 80.0f}}, Colour::Grey,
                   Call(match, &TurnMatch::OnBackWhenBattle), "backSameText");
  // Gets no action here; the object handed to gm is the way to the button.
  eng::Ref<eng::Button> over = PanelStyle::Pill(hud, "overTurnBtn", "结束回合", {kBottom, {0.0f, 170.0f}, {360.0f, 100.0f}},
                                                Colour::Orange, {}, "overTurnText");
  gm.overTurnBtn = over.Object();
  // Hidden apart from the HUD, so opening the HUD does not offer to end a turn before one has
  // begun.
  over.Get()->gameObject().SetActive(false);
  hud.root().SetActive(false);

  // Placed on the canvas and not under the HUD group, so the result can stay up after the HUD is
  // hidden.
  BuildSameResult(canvas, "winp", "胜利!", "你率先合成了目标方块!", "UI/Star", &gm.winp, &gm.winanim, match);
  BuildSameResult(canvas, "losep", "失败", "对手率先合成了目标方块", "LevelFly/64", &gm.losep, &gm.loseanim, match);
}

}  // namespace

// Needs net.turnMatch to be set beforehand. The waiting panel is built last and so follows the
// HUDs and results among the canvas's children.
void MatchPanels::Build(PanelBuilder& canvas, GameManager& gm, NetMain& net, ModeManager& mode) {
  BuildTwoSceneHud(canvas, gm, net, mode);
  BuildSameSceneHud(canvas, gm, net, mode);
  // Stands in for the draw panel's missing reason text. With reason false it is never written, so
  // it stays empty.
  eng::Ref<eng::Text> none;
  BuildResult(canvas, "winPanel", "胜利!", true, &gm.winPanel, &gm.winTextSource, &gm.winTextTip, mode, "UI/Star");
  BuildResult(canvas, "losePanel", "失败", true, &gm.losePanel, &gm.loseTextSource, &gm.loseTextTip, mode, "LevelFly/64");
  BuildResult(canvas, "pingPanel", "平局", false, &gm.pingPanel, &gm.pingTextSource, &none, mode, "LevelFly/128");
  BuildWaiting(canvas, net);
}

}  // namespace game
