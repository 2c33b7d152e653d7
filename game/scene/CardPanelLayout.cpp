#include "game/scene/CardPanelLayout.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/props/PropManager.h"
#include "game/scene/PanelStyle.h"

namespace game {

namespace {

using eng::ui::PanelBuilder;
using eng::ui::Place;

constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};

// A title ribbon and the line under it; the card shows one of them.
eng::ObjectRef Title(PanelBuilder& card, const char* name, const char* title, const char* hint) {
  PanelBuilder group = card.AddGroup(name, Place::Fill());
  PanelStyle::Ribbon(group, std::string(name) + "Ribbon", title, 600.0f);
  group.AddText(std::string(name) + "Hint", hint, {kTop, {0.0f, -104.0f}, {780.0f, 56.0f}}, PanelStyle::Ink(34.0f));
  return group.root().ref();
}

}  // namespace

void CardPanelLayout::Build(PanelBuilder& canvas, PropManager& props) {
  const eng::Ref<PropManager> target(&props);
  PanelBuilder panel = canvas.AddGroup("cardPanel", {kCentre, {0.0f, props.devicePos}, {860.0f, 440.0f}});
  props.cardPanel = panel.root().ref();
  PanelBuilder card = PanelStyle::Card(panel, "cardBody", Place::Fill());

  props.t2 = Title(card, "t2", "复活机会", "看一段视频，清掉红线附近的方块，本局继续！");
  props.t1 = Title(card, "t1", "救援来了", "看一段视频，接下来连续5个万能方块！");
  props.t1.Get()->SetActive(false);

  props.propIcon2 = card.AddImage("propIcon2", {{0.0f, 0.5f}, {70.0f, -24.0f}, {170.0f, 170.0f}},
                                  {.sprite = props.propSprite.size() > 2 ? props.propSprite[2] : "SkillPrefab/Alive"});
  props.achieveCountTextDown =
      card.AddText("achieveCountTextDown", "x1", {{0.0f, 0.5f}, {190.0f, -96.0f}, {110.0f, 70.0f}},
                   PanelStyle::Rimmed(52.0f, PanelStyle::Hex(0xC0601A)));

  // The offer button, with its video mark (or the free mark) and its own countdown strip.
  eng::Ref<eng::Button> button = PanelStyle::Pill(card, "btn", "复活", {{1.0f, 0.5f}, {-70.0f, -34.0f}, {440.0f, 150.0f}},
                                                  PanelStyle::Button::Orange, [target] {
                                                    if (PropManager* p = target.Get()) p->OnClickDoubleGet();
                                                  }, "btnText", "UI/Video", "adimg");
  eng::GameObject& b = button.Get()->gameObject();
  props.btn = b.ref();
  props.btnText = eng::Ref<eng::Text>(b.GetComponentInChildren<eng::Text>(true));
  for (eng::Transform* child : b.transform().children()) {
    if (child->gameObject().name() == "adimg") props.adimg = child->gameObject().ref();
  }
  PanelBuilder inside(canvas.root().world(), b);
  eng::GameObject* video = props.adimg.Get();
  const glm::vec2 markAt = video ? glm::vec2(video->transform().localPosition()) : glm::vec2(-120.0f, 8.0f);
  props.adimg2 = inside.AddImage("adimg2", {kCentre, markAt, {92.0f, 92.0f}}, {.sprite = "UI/Tick"}).Object();
  props.adimg2.Get()->SetActive(false);
  PanelBuilder strip = inside.AddPanel("btnTimer", {{0.5f, 0.0f}, {0.0f, 26.0f}, {300.0f, 14.0f}},
                                       {.colour = PanelStyle::Hex(0x8A3A0A, 0.45f)});
  props.btnFillc = strip.AddFill("btnFillc", Place::Fill(), {.colour = {1.0f, 1.0f, 1.0f, 0.95f}},
                                 eng::FillMethod::Horizontal, 1.0f);
  b.SetActive(false);

  // The card's countdown.
  PanelBuilder bar = card.AddPanel("cardBar", {{0.5f, 0.0f}, {0.0f, 44.0f}, {760.0f, 44.0f}},
                                   PanelStyle::Sliced("UI/ProgressFrame", 20.0f));
  props.fillc = bar.AddFill("fillc", Place::Fill(5.0f), PanelStyle::Sliced("UI/ProgressFill", 16.0f),
                            eng::FillMethod::Horizontal, 1.0f);
  props.thisTimeShowText = card.AddText("thisTimeShowText", "领取后将播放一段广告",
                                        {{0.5f, 0.0f}, {0.0f, 96.0f}, {700.0f, 44.0f}},
                                        PanelStyle::Ink(30.0f, PanelStyle::kSoftInk))
                               .Object();
  props.thisTimeShowText.Get()->SetActive(false);

  PanelStyle::Round(card, "GiveUpBtn", "UI/Close", {{1.0f, 1.0f}, {34.0f, 34.0f}, {100.0f, 100.0f}}, [target] {
    if (PropManager* p = target.Get()) p->OnClickGiveUp();
  });
}

}  // namespace game
