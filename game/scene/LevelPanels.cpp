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
#include "game/app/RotateSelectGet.h"
#include "game/core/GameManager.h"
#include "game/level/LevelResults.h"
#include "game/scene/PanelStyle.h"

#include <glm/vec4.hpp>

#include <cmath>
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

constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kBottom{0.5f, 0.0f};
constexpr glm::vec4 kGold{1.0f, 0.72f, 0.12f, 1.0f};

using Action = void (LevelResults::*)();

std::function<void()> On(LevelResults& results, Action action) {
  return [ref = eng::Ref<LevelResults>(&results), action] {
    if (LevelResults* r = ref.Get()) (r->*action)();
  };
}

// A result panel: the full-screen group in `field`, its dim backdrop playing "open", the card with its
// ribbon.
PanelBuilder ResultPanel(PanelBuilder& root, const char* name, glm::vec2 cardSize, const char* title,
                         eng::ObjectRef& field) {
  PanelBuilder card = PanelStyle::OpeningPanel(root, name, 0, cardSize, &field);
  PanelStyle::Ribbon(card, std::string(name) + "Title", title, 640.0f);
  return card;
}

// A line of the reward: caption, coin, amount.
eng::Ref<eng::Text> RewardLine(PanelBuilder& card, const char* caption, const char* amountName, float y) {
  card.AddText(std::string(amountName) + "Caption", caption, {kTop, {-170.0f, y}, {300.0f, 70.0f}},
               PanelStyle::Ink(46.0f));
  card.AddImage(std::string(amountName) + "Coin", {kTop, {60.0f, y}, {64.0f, 64.0f}}, {.sprite = "UI/Coin"});
  TextStyle amount = PanelStyle::Rimmed(54.0f, PanelStyle::Hex(0x9A5A08), 0.05f);
  amount.colour = kGold;
  amount.alignment = eng::TextAnchor::MiddleLeft;
  return card.AddText(amountName, "0", {kTop, {210.0f, y}, {220.0f, 70.0f}}, amount);
}

// The multiplier dial: a fan of spokes from -20 to +20 degrees, coloured by the multiplier each angle gives,
// and the needle on its pivot at the fan's foot.
void BuildDial(PanelBuilder& card, GameManager& gm) {
  PanelBuilder dial = card.AddGroup("selectDial", {kTop, {0.0f, -700.0f}, {10.0f, 10.0f}});
  const glm::vec4 byTimes[5] = {{}, PanelStyle::Hex(0x8C9ED9), PanelStyle::Hex(0x59BFF2), PanelStyle::Hex(0x73D959),
                                PanelStyle::Hex(0xFFA826)};
  for (int a = -20; a <= 20; ++a) {
    const float z = static_cast<float>(a < 0 ? a + 360 : a);
    eng::Ref<eng::UiImage> spoke = dial.AddImage(
        "spoke", {kCentre, {0.0f, 0.0f}, {17.0f, 250.0f}}, {.colour = byTimes[LevelResults::DealHowMuchTimes(z)]});
    spoke.Get()->rectTransform().pivot = {0.5f, 0.0f};
    spoke.Get()->transform().SetLocalEulerAngles({0.0f, 0.0f, static_cast<float>(a)});
  }
  constexpr float kLabelAt[5] = {0.0f, 17.2f, 11.6f, 5.9f, 0.0f};  // the middle of each band, degrees
  for (int times = 1; times <= 4; ++times) {
    for (float side : {-1.0f, 1.0f}) {
      if (times == 4 && side > 0.0f) continue;
      const float rad = side * kLabelAt[times] * 3.14159265f / 180.0f;
      dial.AddText("dialTimes", "x" + std::to_string(times),
                   {kCentre, {-290.0f * std::sin(rad), 290.0f * std::cos(rad)}, {90.0f, 50.0f}}, PanelStyle::Ink(38.0f));
    }
  }
  eng::Ref<eng::UiImage> needle =
      dial.AddImage("selectGet", {kCentre, {0.0f, 0.0f}, {22.0f, 270.0f}}, {.colour = PanelStyle::Hex(0xD92E38)});
  needle.Get()->rectTransform().pivot = {0.5f, 0.0f};
  auto& rotate = needle.Get()->gameObject().AddComponent<RotateSelectGet>();
  gm.selectGet = eng::Ref<RotateSelectGet>(&rotate);
  dial.AddImage("selectHub", {kCentre, {0.0f, 0.0f}, {60.0f, 60.0f}}, {.colour = PanelStyle::kInk});
}

void BuildSuccess(PanelBuilder& root, GameManager& gm, LevelResults& results) {
  PanelBuilder card = ResultPanel(root, "levelSuccessPanel", {900.0f, 1240.0f}, "恭喜过关", gm.levelSuccessPanel);
  gm.levelStepGoldText = RewardLine(card, "步数奖励", "levelStepGoldText", -190.0f);
  gm.levelGoldText = RewardLine(card, "过关奖励", "levelGoldText", -275.0f);
  gm.levelAllGoldText = RewardLine(card, "合计", "levelAllGoldText", -370.0f);
  BuildDial(card, gm);
  eng::Ref<eng::Button> get = PanelStyle::Pill(card, "getBtn", "额外+???", {kBottom, {0.0f, 240.0f}, {600.0f, 150.0f}},
                                               Colour::Orange, On(results, &LevelResults::OnSelectGetGold),
                                               "btnsSHowText", "UI/Video");
  gm.getBtn = get.Get()->gameObject().ref();
  for (eng::Transform* child : get.Get()->gameObject().transform().children()) {
    if (child->gameObject().name() == "btnsSHowText") gm.btnsSHowText = eng::Ref<eng::Text>(child->gameObject().GetComponent<eng::Text>());
  }
  eng::Ref<eng::Button> next = PanelStyle::Pill(card, "levelSuccessOtherbtn", "下一关", {kBottom, {0.0f, 70.0f}, {420.0f, 124.0f}},
                                                Colour::Green, On(results, &LevelResults::Level_NextLevel), "NextText");
  gm.levelSuccessOtherbtn = next.Get()->gameObject().ref();
  PanelBuilder end = card.AddGroup("levelEndObj", {kBottom, {0.0f, 240.0f}, {820.0f, 150.0f}});
  gm.levelEndObj = end.root().ref();
  TextStyle endText = PanelStyle::Ink(48.0f, PanelStyle::Hex(0xD9591A));
  endText.wrap = true;
  gm.levelEndText = end.AddText("levelEndText", "", Place::Fill(), endText);
  end.root().AddComponent<eng::UiAnimator>().AddTrigger("open", eng::ui::anim::PopIn(0.3f, 0.6f));
  gm.aa = end.root().ref();
  end.root().SetActive(false);
}

void BuildFailed(PanelBuilder& root, GameManager& gm, LevelResults& results) {
  PanelBuilder card = ResultPanel(root, "levelFailedPanel", {860.0f, 900.0f}, "步数用完了", gm.levelFailedPanel);
  card.AddText("failedOffer", "再给你几步，继续挑战吧！", {kTop, {0.0f, -210.0f}, {760.0f, 80.0f}}, PanelStyle::Ink(48.0f));
  PanelStyle::Pill(card, "More5StepsBtn", "+8步", {kTop, {0.0f, -390.0f}, {600.0f, 150.0f}}, Colour::Green,
                   On(results, &LevelResults::Level_More5Steps), "More5StepsText", "UI/Video");
  PanelStyle::Pill(card, "More5StepsGoldBtn", "1200 +5步", {kTop, {0.0f, -570.0f}, {600.0f, 150.0f}}, Colour::Orange,
                   On(results, &LevelResults::Level_More5StepsGold), "More5StepsGoldText", "UI/Coin");
  PanelStyle::Round(card, "CloseFailedBtn", "UI/Close", {{1.0f, 1.0f}, {34.0f, 34.0f}, {110.0f, 110.0f}},
                    On(results, &LevelResults::OnCloseLewvFailed));
}

void BuildFailedReal(PanelBuilder& root, GameManager& gm, LevelResults& results) {
  PanelBuilder card = ResultPanel(root, "levelFailedPanelReal", {860.0f, 760.0f}, "挑战失败", gm.levelFailedPanelReal);
  card.AddText("failedRealText", "差一点就成功了！", {kTop, {0.0f, -230.0f}, {760.0f, 80.0f}}, PanelStyle::Ink(50.0f));
  PanelStyle::Pill(card, "TryAgainBtn", "再试一次", {kTop, {0.0f, -450.0f}, {560.0f, 150.0f}}, Colour::Green,
                   On(results, &LevelResults::Level_TryAgain), "TryAgainText", "UI/Restart");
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
  if (eng::Text* gold = gm.goldTextInLevel.Get()) gm.flygt = gold->gameObject().ref();
}

}  // namespace game
