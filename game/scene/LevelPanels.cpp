/*
 * Builds level mode's three result panels: success with its rewards and multiplier dial, the offer
 * of more steps, and the final failure. Each is made by ResultPanel and filled with texts and
 * buttons, whose presses go through LiveCall to LevelResults or ModeManager. References to the
 * panels and to the parts that change are stored in GameManager. Build ends by wiring the flying
 * coins, which needs the success panel made first and the level HUD's gold text already in place.
 */
#include "game/scene/LevelPanels.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/PanelBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimations.h"
#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiImage.h"
#include "game/app/ModeManager.h"
#include "game/app/RotateSelectGet.h"
#include "game/core/GameManager.h"
#include "game/level/LevelResults.h"
#include "game/scene/LayoutAnchors.h"
#include "game/scene/LiveCall.h"
#include "game/scene/PanelStyle.h"

#include <glm/vec4.hpp>

#include <functional>
#include <string>

namespace game {

namespace {

using eng::GameObject;
using eng::World;
using eng::ui::PanelBuilder;
using eng::ui::Place;
using eng::ui::TextStyle;
using Colour = PanelStyle::Button;

using namespace anchors;
constexpr glm::vec4 kGold{1.0f, 0.72f, 0.12f, 1.0f};

// The way back to the menu from a result panel.
void MenuButton(PanelBuilder& card, GameManager& gm, const char* name, const eng::ui::Place& place) {
  PanelStyle::Pill(card, name, "返回菜单", place, Colour::Blue, LiveCall(gm.modeManager, &ModeManager::OnBackMenuWhenOver),
                   std::string(name) + "Text", "Menu/Home");
}

// A result panel: the full-screen group in `field`, its dim backdrop playing "open", the card with its
// ribbon.
PanelBuilder ResultPanel(PanelBuilder& root, const char* name, glm::vec2 cardSize, const char* title,
                         eng::ObjectRef& field) {
  // Two things come out of this: `field` receives the full-screen group, the one to show or hide,
  // while the returned card is what the contents are placed on.
  PanelBuilder card = PanelStyle::OpeningPanel(root, name, 0, cardSize, &field);
  PanelStyle::Ribbon(card, std::string(name) + "Title", title, 640.0f);
  return card;
}

// A line of the reward: caption, coin, amount.
eng::Ref<eng::Text> RewardLine(PanelBuilder& card, const char* caption, const char* amountName, float y) {
  // Offsets are from the card's top centre, and each box is centred on its x: the caption spans
  // -320 to -20, the coin 28 to 92 and the amount 100 to 320. The amount is left-aligned, so it
  // starts right beside the coin however many digits it has.
  card.AddText(std::string(amountName) + "Caption", caption, {kTop, {-170.0f, y}, {300.0f, 70.0f}},
               PanelStyle::Ink(46.0f));
  card.AddImage(std::string(amountName) + "Coin", {kTop, {60.0f, y}, {64.0f, 64.0f}}, {.sprite = "UI/Coin"});
  TextStyle amount = PanelStyle::Rimmed(54.0f, PanelStyle::Hex(0x9A5A08), 0.05f);
  amount.colour = kGold;
  amount.alignment = eng::TextAnchor::MiddleLeft;
  return card.AddText(amountName, "0", {kTop, {210.0f, y}, {220.0f, 70.0f}}, amount);
}

// The multiplier dial: an arc of bands far above the needle's pivot (below the card, unseen), so the
// needle's ±20 degrees sweep its tip across them: x1, x2, x3, x4 in the middle, x3, x2, x1. Only the tip
// of the needle shows, as a pointer crossing the arc.
void BuildDial(PanelBuilder& card, GameManager& gm) {
  constexpr float kRadius = 620.0f;  // of the arc, from the pivot
  constexpr float kBand = 64.0f;     // the arc's width
  // The group's centre lies 1235 below the card's top, so the middle of the arc, 620 + 32 = 652
  // above it, comes 583 below the top: under the reward lines and over the buttons.
  PanelBuilder dial = card.AddGroup("selectDial", {kTop, {0.0f, -1230.0f}, {10.0f, 10.0f}});
  // Indexed by the multiplier itself, with entry 0 as filler. A multiplier above 4 would read past
  // the end, so a new one needs its own colour here.
  const glm::vec4 byTimes[5] = {{}, PanelStyle::Hex(0x8C9ED9), PanelStyle::Hex(0x59BFF2), PanelStyle::Hex(0x73D959),
                                PanelStyle::Hex(0xFFA826)};
  // One piece of the arc per half degree, turned about the pivot (a child placed out along its up axis).
  auto turned = [&](const char* name, float degrees) {
    // The arm is a point at the pivot, and only its rotation differs. A child placed straight up
    // at the radius is carried round to its place on the arc and tilted to match.
    PanelBuilder arm = dial.AddGroup(name, {kCentre, {0.0f, 0.0f}, {1.0f, 1.0f}});
    arm.root().transform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
    return arm;
  };
  for (int i = -40; i <= 40; ++i) {
    const float a = 0.5f * static_cast<float>(i);
    // The rule takes angles from 0 up to 360, so the left or right half with negative angles is
    // wrapped: -10.5 becomes 349.5. Asking LevelResults for the multiplier keeps the colours in
    // step with its rule.
    const int times = LevelResults::DealHowMuchTimes(a < 0.0f ? a + 360.0f : a);
    PanelBuilder arm = turned("dialArc", a);
    // Half a degree at radius 652 is about 5.7 units, and a piece is 11 wide, so neighbours
    // overlap and the 81 pieces read as one unbroken band.
    arm.AddImage("dialPiece", {kCentre, {0.0f, kRadius + 0.5f * kBand}, {11.0f, kBand}}, {.colour = byTimes[times]});
  }
  // Typed in by hand, unlike the colours: if the bands in LevelResults move, these angles must be
  // changed to follow. Entry 0 is filler.
  constexpr float kBandCentre[5] = {0.0f, 17.15f, 11.6f, 5.9f, 0.0f};  // degrees, each band's middle
  for (int times = 1; times <= 4; ++times) {
    for (float side : {-1.0f, 1.0f}) {
      // The x4 band is the middle one with its label at 0 degrees, so both sides would put it on
      // the same spot. The others appear twice, giving seven labels.
      if (times == 4 && side > 0.0f) continue;
      PanelBuilder arm = turned("dialLabel", side * kBandCentre[times]);
      TextStyle label = PanelStyle::Rimmed(times == 4 ? 40.0f : 32.0f, PanelStyle::kInk, 0.1f);
      arm.AddText("dialTimes", "x" + std::to_string(times), {kCentre, {0.0f, kRadius + 0.5f * kBand}, {70.0f, 50.0f}},
                  label);
    }
  }
  // Added after the arc and the labels. The tip, 134 long around radius 652, sticks out 35 beyond
  // the band on both sides, and the turned square sits on its outer end.
  PanelBuilder needle = dial.AddGroup("selectGet", {kCentre, {0.0f, 0.0f}, {1.0f, 1.0f}});
  needle.AddImage("selectTip", {kCentre, {0.0f, kRadius + 0.5f * kBand}, {16.0f, kBand + 70.0f}},
                  {.colour = PanelStyle::Hex(0xD92E38)});
  eng::Ref<eng::UiImage> head = needle.AddImage("selectHead", {kCentre, {0.0f, kRadius + kBand + 36.0f}, {34.0f, 34.0f}},
                                                {.colour = PanelStyle::Hex(0xD92E38)});
  head.Get()->transform().SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
  // The component goes on the group at the pivot, not on the tip, so that turning its object
  // swings the tip along the arc.
  auto& rotate = needle.root().AddComponent<RotateSelectGet>();
  gm.selectGet = eng::Ref<RotateSelectGet>(&rotate);
}

void BuildSuccess(PanelBuilder& root, GameManager& gm, LevelResults& results) {
  PanelBuilder card = ResultPanel(root, "levelSuccessPanel", {900.0f, 1280.0f}, "恭喜过关", gm.levelSuccessPanel);
  gm.levelStepGoldText = RewardLine(card, "步数奖励", "levelStepGoldText", -190.0f);
  gm.levelGoldText = RewardLine(card, "过关奖励", "levelGoldText", -275.0f);
  gm.levelAllGoldText = RewardLine(card, "合计", "levelAllGoldText", -370.0f);
  BuildDial(card, gm);
  eng::Ref<eng::Button> get = PanelStyle::Pill(card, "getBtn", "额外+???", {kBottom, {0.0f, 240.0f}, {600.0f, 150.0f}},
                                               Colour::Orange, LiveCall(results, &LevelResults::OnSelectGetGold),
                                               "btnsSHowText", "UI/Video");
  gm.getBtn = get.Get()->gameObject().ref();
  // Pill returns only the button, so its label is looked up among the direct children by the name
  // given to Pill above. The two strings must stay the same, or gm.btnsSHowText is left unset.
  for (eng::Transform* child : get.Get()->gameObject().transform().children()) {
    if (child->gameObject().name() == "btnsSHowText") gm.btnsSHowText = eng::Ref<eng::Text>(child->gameObject().GetComponent<eng::Text>());
  }
  eng::Ref<eng::Button> next = PanelStyle::Pill(card, "levelSuccessOtherbtn", "下一关", {kBottom, {200.0f, 70.0f}, {370.0f, 124.0f}},
                                                Colour::Green, LiveCall(results, &LevelResults::Level_NextLevel), "NextText");
  gm.levelSuccessOtherbtn = next.Get()->gameObject().ref();
  MenuButton(card, gm, "SuccessMenuBtn", {kBottom, {-200.0f, 70.0f}, {370.0f, 124.0f}});
  // Lies on the same spot as the get button, 240 above the card's bottom and 150 high, and starts
  // hidden so the two do not cover each other.
  PanelBuilder end = card.AddGroup("levelEndObj", {kBottom, {0.0f, 240.0f}, {820.0f, 150.0f}});
  gm.levelEndObj = end.root().ref();
  TextStyle endText = PanelStyle::Ink(48.0f, PanelStyle::Hex(0xD9591A));
  endText.wrap = true;
  gm.levelEndText = end.AddText("levelEndText", "", Place::Fill(), endText);
  // The pop is only registered here. It plays when "open" is set, which showing the object must go
  // along with.
  end.root().AddComponent<eng::UiAnimator>().AddTrigger("open", eng::ui::anim::PopIn(0.3f, 0.6f));
  gm.aa = end.root().ref();
  end.root().SetActive(false);
}

void BuildFailed(PanelBuilder& root, GameManager& gm, LevelResults& results) {
  PanelBuilder card = ResultPanel(root, "levelFailedPanel", {860.0f, 900.0f}, "步数用完了", gm.levelFailedPanel);
  card.AddText("failedOffer", "再给你几步，继续挑战吧！", {kTop, {0.0f, -210.0f}, {760.0f, 80.0f}}, PanelStyle::Ink(48.0f));
  PanelStyle::Pill(card, "More5StepsBtn", "+8步", {kTop, {0.0f, -390.0f}, {600.0f, 150.0f}}, Colour::Green,
                   LiveCall(results, &LevelResults::Level_More5Steps), "More5StepsText", "UI/Video");
  // The price and the steps in this label are fixed text, and the handler is not passed them, so
  // changing the offer means changing both places.
  PanelStyle::Pill(card, "More5StepsGoldBtn", "1200 +5步", {kTop, {0.0f, -570.0f}, {600.0f, 150.0f}}, Colour::Orange,
                   LiveCall(results, &LevelResults::Level_More5StepsGold), "More5StepsGoldText", "UI/Coin");
  // Its own top right corner is placed 34 beyond the card's, so the button overhangs the corner.
  PanelStyle::Round(card, "CloseFailedBtn", "UI/Close", {{1.0f, 1.0f}, {34.0f, 34.0f}, {110.0f, 110.0f}},
                    LiveCall(results, &LevelResults::OnCloseLewvFailed));
}

void BuildFailedReal(PanelBuilder& root, GameManager& gm, LevelResults& results) {
  PanelBuilder card = ResultPanel(root, "levelFailedPanelReal", {860.0f, 900.0f}, "挑战失败", gm.levelFailedPanelReal);
  card.AddText("failedRealText", "差一点就成功了！", {kTop, {0.0f, -230.0f}, {760.0f, 80.0f}}, PanelStyle::Ink(50.0f));
  PanelStyle::Pill(card, "TryAgainBtn", "再试一次", {kTop, {0.0f, -430.0f}, {560.0f, 150.0f}}, Colour::Green,
                   LiveCall(results, &LevelResults::Level_TryAgain), "TryAgainText", "UI/Restart");
  // Starts at 620 below the top, 40 under the end of the button above it (430 + 150 = 580).
  MenuButton(card, gm, "FailedMenuBtn", {kTop, {0.0f, -620.0f}, {560.0f, 150.0f}});
}

}  // namespace

void LevelPanels::Build(World& world, GameObject& canvas, GameManager& gm, LevelResults& results) {
  PanelBuilder root(world, canvas);
  BuildSuccess(root, gm, results);
  BuildFailed(root, gm, results);
  BuildFailedReal(root, gm, results);
  // The flying coins of the multiplier start at its button and land on the level's gold counter.
  gm.flygs = gm.getBtn;
  gm.flygp = canvas.ref();
  // The text is made by LevelHudLayout::Build. If that has not run before, flygt is not set here
  // and the coins have no target from this call.
  if (eng::Text* gold = gm.goldTextInLevel.Get()) gm.flygt = gold->gameObject().ref();
}

}  // namespace game
