/*
 * Builds the lucky wheel's dialog and the separate prize dialog, and gives LuckyRoll references to
 * what it turns, shows or rewrites. Build makes the wheel's panel first, then the disc with its
 * eight segments, the spin button and the prize dialog on the same canvas. Prizes are numbered
 * from 1 in the segment builders and from 0 in the arrays. The segments' names and angles come
 * from LuckyRoll, so the drawn wheel follows its prize table, while the icons are kept here and
 * handed to it.
 */
#include "game/scene/WheelPanelLayout.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/PanelBuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiImage.h"
#include "game/meta/LuckyRoll.h"
#include "game/scene/LayoutAnchors.h"
#include "game/scene/LiveCall.h"
#include "game/scene/PanelStyle.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace game {

namespace {

using eng::GameObject;
using eng::ui::PanelBuilder;
using eng::ui::Place;
using eng::ui::TextStyle;
using Colour = PanelStyle::Button;

using namespace anchors;

// Prize k's icon at k - 1.
constexpr const char* kIcons[8] = {"Meta/Ticket",      "UI/Coin",          "UI/Coin",           "SkillPrefab/Bomb",
                                   "SkillPrefab/Wan",  "SkillPrefab/Card248", "UI/Coin",        "SkillPrefab/Bomb"};

// The name of a prize on its segment: the first line of its text.
std::string SegmentName(int k) {
  const std::string_view text = LuckyRoll::Prizes()[static_cast<std::size_t>(k - 1)].text;
  // A text without a line break is taken whole, since find then gives npos and substr stops at the
  // end.
  return std::string(text.substr(0, text.find('\n')));
}

// Prize k's segment: a group turned so its up points from the wheel's middle through the segment's
// middle, with the icon and the name along that line.
void BuildSegment(PanelBuilder& wheel, int k) {
  // The angle of the segment's middle in degrees. A group's up already points at 90, hence the 90
  // taken off below: a segment at 90 is not turned, one at 0 is turned by -90.
  const float at = LuckyRoll::SegmentOnWheel(k);
  // The group is just a pivot at the wheel's middle, so its small size does not matter; the icon
  // and the name are set off from it by their radii.
  PanelBuilder segment = wheel.AddGroup("segment" + std::to_string(k), {kCentre, {0.0f, 0.0f}, {10.0f, 10.0f}});
  segment.root().transform().SetLocalEulerAngles({0.0f, 0.0f, at - 90.0f});
  segment.AddImage("segmentIcon", {kCentre, {0.0f, WheelPanelLayout::kIconRadius}, {120.0f, 120.0f}},
                   {.sprite = kIcons[k - 1]});
  TextStyle name = PanelStyle::Rimmed(34.0f, PanelStyle::kRim, 0.1f);
  segment.AddText("segmentText", SegmentName(k), {kCentre, {0.0f, WheelPanelLayout::kTextRadius}, {230.0f, 56.0f}}, name);
}

void BuildWheel(PanelBuilder& card, LuckyRoll& wheel) {
  const float size = WheelPanelLayout::kWheelSize;
  PanelBuilder disc = card.AddGroup("wheelArea", {kTop, {0.0f, -150.0f}, {size, size}});
  // The disc's area stays still and the face inside it turns. What should spin goes under the
  // face, what should stand goes under the area.
  eng::Ref<eng::UiImage> face = disc.AddImage("rotObj", Place::Fill(), {.sprite = "Meta/Wheel"});
  wheel.rotObj = face.Object();
  // Wraps the face's object, so the segments are its children and turn with it.
  PanelBuilder turning(card.root().world(), face.Get()->gameObject());
  for (int k = 1; k <= 8; ++k) BuildSegment(turning, k);
  // Hub and pointer are added to the still area: a pointer under the face would turn along and
  // always show the same prize.
  disc.AddImage("wheelHub", {kCentre, {0.0f, 0.0f}, {170.0f, 170.0f}}, {.sprite = "Meta/WheelHub"});
  disc.AddImage("wheelPointer", {kTop, {0.0f, 70.0f}, {150.0f, 150.0f}}, {.sprite = "Meta/WheelPointer"});
  // Hands over the same icons as on the segments, so the prize dialog can show the picture that
  // was on the wheel. Prize k is at k - 1.
  for (int k = 0; k < 8; ++k) wheel.prizeSprite[static_cast<std::size_t>(k)] = kIcons[k];
}

// The spin button: free, or for a video.
void BuildSpin(PanelBuilder& card, LuckyRoll& wheel) {
  // The button's own label is empty because its wording depends on the state; the two groups added
  // to it carry the words instead.
  eng::Ref<eng::Button> spin = PanelStyle::Pill(card, "OnClickRot", "", {kBottom, {0.0f, 150.0f}, {600.0f, 170.0f}},
                                                Colour::Orange, LiveCall(wheel, &LuckyRoll::OnClickRot), "spinText");
  PanelBuilder on(card.root().world(), spin.Get()->gameObject());
  const TextStyle label = PanelStyle::Rimmed(64.0f, PanelStyle::Hex(0xC0601A));
  PanelBuilder video = on.AddGroup("adOrFree0", {kCentre, {0.0f, 8.0f}, {560.0f, 140.0f}});
  video.AddImage("adOrFree0Icon", {{0.0f, 0.5f}, {40.0f, 0.0f}, {104.0f, 104.0f}}, {.sprite = "UI/Video"});
  video.AddText("adOrFree0Text", "看视频抽奖", {kCentre, {50.0f, 0.0f}, {400.0f, 100.0f}}, label);
  // Index 0 is the spin for a video, 1 the free one. Both groups take the middle of the button, so
  // one should be shown at a time.
  wheel.adOrFree[0] = video.root().ref();
  PanelBuilder free = on.AddGroup("adOrFree1", {kCentre, {0.0f, 8.0f}, {560.0f, 140.0f}});
  free.AddText("adOrFree1Text", "免费抽奖", Place::Fill(), label);
  wheel.adOrFree[1] = free.root().ref();
  card.AddText("wheelHint", "每天免费抽奖一次", {kBottom, {0.0f, 60.0f}, {700.0f, 60.0f}}, PanelStyle::Ink(38.0f, PanelStyle::kSoftInk));
}

// The prize dialog hangs on the canvas, not on the wheel's card, so it has a panel and an animator
// of its own and can open and close apart from the wheel.
void BuildPrize(PanelBuilder& canvas, LuckyRoll& wheel) {
  PanelBuilder card = PanelStyle::OpeningPanel(canvas, "tipPanel", 0, {820.0f, 860.0f}, &wheel.tipPanel);
  // OpeningPanel returns the card, while the animator is looked up on the card's parent; a layer
  // put between the two would leave this reference without its animator.
  wheel.anim2 = eng::Ref<eng::UiAnimator>(card.root().transform().parent()->gameObject().GetComponent<eng::UiAnimator>());
  PanelStyle::Ribbon(card, "tipTitle", "恭喜获得", 600.0f);
  card.AddImage("prizeRays", {kTop, {0.0f, -110.0f}, {420.0f, 420.0f}}, {.sprite = "Meta/Rays"});
  // The coin is a first picture only; the reference is kept so the icon can be changed to the
  // prize won.
  wheel.prizeIcon = card.AddImage("prizeIcon", {kTop, {0.0f, -200.0f}, {240.0f, 240.0f}}, {.sprite = "UI/Coin"});
  TextStyle text = PanelStyle::Ink(54.0f);
  // Lets a long prize text break within its 720 width instead of running past the card.
  text.wrap = true;
  wheel.infoText = card.AddText("infoText", "", {kTop, {0.0f, -520.0f}, {720.0f, 150.0f}}, text);
  PanelStyle::Pill(card, "GetIt", "领取", {kBottom, {0.0f, 70.0f}, {460.0f, 150.0f}}, Colour::Green, LiveCall(wheel, &LuckyRoll::GetIt),
                   "GetItText");
}

}  // namespace

// The world is not needed here: the helpers that need one take it from the card's root.
void WheelPanelLayout::Build(eng::World& /*world*/, PanelBuilder& canvas, LuckyRoll& wheel) {
  PanelBuilder card = PanelStyle::OpeningPanel(canvas, "luckyRollPanel", 0, {1000.0f, 1380.0f}, &wheel.panel);
  // The wheel's own animator, found the same way as the prize dialog's; the two are kept apart as
  // anim and anim2.
  wheel.anim = eng::Ref<eng::UiAnimator>(card.root().transform().parent()->gameObject().GetComponent<eng::UiAnimator>());
  PanelStyle::Ribbon(card, "wheelTitle", "幸运转盘", 620.0f);
  wheel.closeBtn = PanelStyle::Round(card, "OnClose", "UI/Close", {{1.0f, 1.0f}, {34.0f, 34.0f}, {120.0f, 120.0f}},
                                     LiveCall(wheel, &LuckyRoll::OnClose))
                       .Object();
  BuildWheel(card, wheel);
  BuildSpin(card, wheel);
  BuildPrize(canvas, wheel);
}

}  // namespace game
