/*
 * Builds the two offer panels on the canvas and stores references to their pieces in PropManager,
 * which is how the manager reaches them later. Both panels start at the manager's `devicePos`. The
 * offer's action is built once, inside the card's slot, while the merge panel gets an empty slot
 * of the same size, so the one action group fits either place. Presses travel the other way: the
 * button handlers call the manager through a reference they test first. The offer button, its free
 * mark, the ad note and the rescue title start hidden.
 */
#include "game/scene/CardPanelLayout.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/props/PropManager.h"
#include "game/scene/LayoutAnchors.h"
#include "game/scene/PanelStyle.h"

namespace game {

namespace {

using eng::ui::PanelBuilder;
using eng::ui::Place;
using S = PanelStyle;

using namespace anchors;
constexpr float kW = CardPanelLayout::kWidth;
constexpr float kActionH = CardPanelLayout::kActionHeight;

// A title ribbon and the line under it; the card shows one of them.
eng::ObjectRef Title(PanelBuilder& card, const char* name, const char* title, const char* hint) {
  // The group fills the card, so ribbon and hint are placed from the card's own edges, and one
  // SetActive on the returned reference shows or hides both together.
  PanelBuilder group = card.AddGroup(name, Place::Fill());
  S::Ribbon(group, std::string(name) + "Ribbon", title, 600.0f);
  group.AddText(std::string(name) + "Hint", hint, {kTop, {0.0f, -120.0f}, {780.0f, 56.0f}}, S::Ink(34.0f));
  return group.root().ref();
}

// The offer's action, built in `slot`: the picture and amount of what the button gives on the left, the
// button on the right, the note that an ad follows under them.
void BuildAction(PanelBuilder& slot, PropManager& props) {
  const eng::Ref<PropManager> target(&props);
  // As large as either slot and centred without an offset, so the same numbers hold whichever slot
  // the group sits in.
  PanelBuilder action = slot.AddGroup("offerAction", {kCentre, {0.0f, 0.0f}, {kW, kActionH}});
  props.offerAction = action.root().ref();
  // Entry 2 needs a list of three or more pictures; a shorter one falls back to the fixed path.
  props.propIcon2 = action.AddImage("propIcon2", {{0.0f, 0.5f}, {70.0f, 12.0f}, {160.0f, 160.0f}},
                                    {.sprite = props.propSprite.size() > 2 ? props.propSprite[2] : "SkillPrefab/Alive"});
  props.achieveCountTextDown =
      action.AddText("achieveCountTextDown", "x1", {{0.0f, 0.5f}, {184.0f, -48.0f}, {110.0f, 70.0f}},
                     S::Rimmed(52.0f, S::Hex(0xC0601A)));

  // Laid out for the longest label it shows, so the mark never covers a word.
  eng::Ref<eng::Button> button = S::Pill(action, "btn", "双倍领取", {{1.0f, 0.5f}, {-60.0f, 10.0f}, {460.0f, 150.0f}},
                                         S::Button::Orange, [target] {
                                           if (PropManager* p = target.Get()) p->OnClickDoubleGet();
                                         }, "btnText", "UI/Video", "adimg");
  eng::GameObject& b = button.Get()->gameObject();
  props.btn = b.ref();
  props.btnText = eng::Ref<eng::Text>(b.GetComponentInChildren<eng::Text>(true));
  // The pill was laid out with the four-character label; the revive label set here goes with t2,
  // the title BuildCard leaves active.
  props.btnText.Get()->SetText("复活");
  // Searches the button's direct children for the mark name given to S::Pill above. The two
  // spellings must agree, or `adimg` is not set here and the tick takes the fallback place below.
  for (eng::Transform* child : b.transform().children()) {
    if (child->gameObject().name() == "adimg") props.adimg = child->gameObject().ref();
  }
  // Rooted at the button, so the tick and the countdown strip are its children and disappear with
  // it.
  PanelBuilder inside(slot.root().world(), b);
  // The free mark takes the video mark's place (its anchored place: nothing is laid out yet).
  eng::GameObject* video = props.adimg.Get();
  const auto* videoAt = video ? video->GetComponent<eng::RectTransform>() : nullptr;
  // Takes anchor and position from the video mark but fixes the size at 92 by 92. Without that
  // mark the tick goes 120 left of the button's centre and 8 up.
  const Place markAt = videoAt ? Place{videoAt->anchorMin, videoAt->anchoredPosition(), {92.0f, 92.0f}}
                               : Place{kCentre, {-120.0f, 8.0f}, {92.0f, 92.0f}};
  props.adimg2 = inside.AddImage("adimg2", markAt, {.sprite = "UI/Tick"}).Object();
  props.adimg2.Get()->SetActive(false);
  PanelBuilder strip = inside.AddPanel("btnTimer", {kBottom, {0.0f, 26.0f}, {300.0f, 14.0f}},
                                       {.colour = S::Hex(0x8A3A0A, 0.45f)});
  props.btnFillc = strip.AddFill("btnFillc", Place::Fill(), {.colour = {1.0f, 1.0f, 1.0f, 0.95f}},
                                 eng::FillMethod::Horizontal, 1.0f);
  // The children keep their own active flags, so showing the button again brings up the video mark
  // without the tick.
  b.SetActive(false);
  props.thisTimeShowText = action.AddText("thisTimeShowText", "领取后将播放一段广告",
                                          {kBottom, {0.0f, 4.0f}, {700.0f, 40.0f}}, S::Ink(28.0f, S::kSoftInk))
                               .Object();
  props.thisTimeShowText.Get()->SetActive(false);
}

void BuildCard(PanelBuilder& canvas, PropManager& props) {
  const eng::Ref<PropManager> target(&props);
  // The group has no height and the card hangs on its bottom anchor, so the group's y is the
  // card's lower edge: at y 0 the 470 tall card would reach from the canvas centre up to 470.
  PanelBuilder panel = canvas.AddGroup("cardPanel", {kCentre, {0.0f, props.devicePos}, {kW, 0.0f}});
  props.cardPanel = panel.root().ref();
  PanelBuilder card = S::Card(panel, "cardBody", {kBottom, {0.0f, 0.0f}, {kW, 470.0f}});

  props.t2 = Title(card, "t2", "复活机会", "看一段视频，清掉红线附近的方块，本局继续！");
  props.t1 = Title(card, "t1", "救援来了", "看一段视频，接下来连续5个万能方块！");
  // Both titles occupy the same place on the card, so one of them has to be off.
  props.t1.Get()->SetActive(false);

  PanelBuilder slot = card.AddGroup("cardSlot", {kBottom, {0.0f, 76.0f}, {kW, kActionH}});
  props.cardSlot = slot.root().ref();
  BuildAction(slot, props);

  // The card's countdown.
  PanelBuilder bar = card.AddPanel("cardBar", {kBottom, {0.0f, 44.0f}, {760.0f, 44.0f}},
                                   S::Sliced("UI/ProgressFrame", 20.0f));
  props.fillc = bar.AddFill("fillc", Place::Fill(5.0f), S::Sliced("UI/ProgressFill", 16.0f),
                            eng::FillMethod::Horizontal, 1.0f);

  // Moved 34 units right and up from the card's top right corner, so the mark overhangs it.
  S::Round(card, "GiveUpBtn", "UI/Close", {{1.0f, 1.0f}, {34.0f, 34.0f}, {100.0f, 100.0f}}, [target] {
    if (PropManager* p = target.Get()) p->OnClickGiveUp();
  });
}

void BuildFlyIn(PanelBuilder& canvas, PropManager& props) {
  PanelBuilder panel = canvas.AddGroup("flyInPanel", {kCentre, {0.0f, props.devicePos}, {kW, 0.0f}});
  props.flyInPanel = panel.root().ref();
  PanelBuilder card = S::Card(panel, "flyInBody", {kBottom, {0.0f, 0.0f}, {kW, 530.0f}});
  props.achieveText = S::Ribbon(card, "achieveRibbon", "恭喜达成了128", 700.0f);
  // The ribbon is made with a sample text; its text object is enlarged and given the name of the
  // manager's field.
  if (eng::Text* title = props.achieveText.Get()) {
    title->fontSize = 60.0f;
    title->gameObject().SetName("achieveText");
  }
  // The prize of the merge: its picture on a soft glow, what it is and its amount beside it.
  card.AddImage("prizeGlow", {kTop, {-120.0f, -116.0f}, {230.0f, 170.0f}},
                {.colour = {1.0f, 0.86f, 0.4f, 0.75f}, .sprite = "Fx/Glow"});
  props.propIcon = card.AddImage("propIcon", {kTop, {-120.0f, -138.0f}, {124.0f, 124.0f}}, {.sprite = props.propSprite[1]});
  eng::ui::TextStyle hint = S::Ink(38.0f);
  hint.alignment = eng::TextAnchor::MiddleLeft;
  card.AddText("flyInHint", "奖励道具", {kTop, {130.0f, -140.0f}, {260.0f, 56.0f}}, hint);
  eng::ui::TextStyle amount = S::Rimmed(64.0f, S::Hex(0xC0601A));
  amount.alignment = eng::TextAnchor::MiddleLeft;
  props.achieveCountText = card.AddText("achieveCountText", "x1", {kTop, {130.0f, -190.0f}, {260.0f, 76.0f}}, amount);
  card.AddImage("flyInRule", {kTop, {0.0f, -268.0f}, {700.0f, 6.0f}}, {.colour = S::Hex(0xDCE3F0)});
  // Stays empty here, since BuildAction runs for the card's slot alone.
  PanelBuilder slot = card.AddGroup("flySlot", {kBottom, {0.0f, 18.0f}, {kW, kActionH}});
  props.flySlot = slot.root().ref();
}

}  // namespace

// `devicePos` and `propSprite` are read while building, so the manager must have both filled in
// before this call.
void CardPanelLayout::Build(PanelBuilder& canvas, PropManager& props) {
  BuildFlyIn(canvas, props);
  BuildCard(canvas, props);
}

}  // namespace game
