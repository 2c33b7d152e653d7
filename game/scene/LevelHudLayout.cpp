/*
 * Builds level mode's HUD and the tip bubble on the canvas, and registers the template of a target
 * cell. The builders create the elements and store references to them in GameManager or in the
 * HighLightTarget, and the texts that change are left empty here. Build therefore needs
 * gm.highLightTarget set beforehand, and it leaves both the HUD and the tip hidden.
 * RegisterTargetCell stands apart: it stores a function that makes a cell whenever the template is
 * used.
 */
#include "game/scene/LevelHudLayout.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/PanelBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimations.h"
#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/core/GameManager.h"
#include "game/level/HighLightTarget.h"
#include "game/level/TargetCell.h"
#include "game/scene/LayoutAnchors.h"
#include "game/scene/PanelStyle.h"

#include <glm/vec4.hpp>

#include <array>
#include <string>

namespace game {

namespace {

using eng::GameObject;
using eng::World;
using eng::ui::PanelBuilder;
using eng::ui::Place;
using eng::ui::TextStyle;
using S = PanelStyle;

using namespace anchors;
constexpr glm::vec4 kWhite = S::kWhite;
constexpr glm::vec4 kInk = S::kInk;
constexpr glm::vec4 kRim{0.24f, 0.16f, 0.50f, 0.9f};  // lettering over the scene
constexpr glm::vec4 kGold{1.0f, 0.86f, 0.25f, 1.0f};

// White (or `colour`) lettering with a dark rim, readable over the lane and the scenery.
TextStyle Lettering(float size, glm::vec4 colour = kWhite) {
  // The colour is set after Rimmed has filled in the style, so the argument wins over whatever
  // colour Rimmed chose.
  TextStyle t = S::Rimmed(size, kRim);
  t.colour = colour;
  return t;
}

// The target cells' row, with its caption.
void BuildTargets(PanelBuilder& hud, GameManager& gm) {
  // An anchor is also the point of the child's own box that is placed, so this card hangs from y
  // -92 down to -242, inside the HUD group's height of 270.
  PanelBuilder card = hud.AddPanel("targetsCard", {kTop, {0.0f, -92.0f}, {560.0f, 150.0f}},
                                   S::Sliced("UI/Panel", 44.0f));
  card.AddText("targetsCaption", "目标", {{0.0f, 0.5f}, {58.0f, 0.0f}, {80.0f, 60.0f}}, S::Ink(36.0f));
  gm.AimContenct = card.AddGroup("AimContenct", {kCentre, {40.0f, 0.0f}, {440.0f, LevelHudLayout::kCellSize}}).root().ref();
}

// The steps left: a badge whose number the add-steps icons fly to.
void BuildSteps(PanelBuilder& hud, GameManager& gm) {
  PanelBuilder badge = hud.AddPanel("stepposs", {kTopRight, {-18.0f, -18.0f}, {210.0f, 170.0f}},
                                    S::Sliced("UI/Panel", 44.0f));
  gm.stepposs = badge.root().ref();
  // Both fields refer to the same badge, so anything that moves or hides it through one shows
  // through the other.
  gm.tarLv = gm.stepposs;
  badge.AddText("stepsCaption", "剩余步数", {kTop, {0.0f, -12.0f}, {200.0f, 44.0f}}, S::Ink(32.0f));
  gm.stepText = badge.AddText("stepText", "", {kBottom, {0.0f, 10.0f}, {200.0f, 110.0f}},
                              TextStyle{.fontSize = 88.0f, .colour = {1.0f, 0.45f, 0.2f, 1.0f}, .outline = kWhite,
                                        .outlineWidth = 0.05f});
}

// The level title and, under the steps, the gold the player has.
void BuildTitleAndGold(PanelBuilder& hud, GameManager& gm) {
  PanelBuilder ribbon = hud.AddPanel("levelTitle", {kTop, {0.0f, -10.0f}, {330.0f, 86.0f}},
                                     S::Sliced("UI/Ribbon", 30.0f));
  gm.levelText = ribbon.AddText("levelText", "", {kCentre, {0.0f, 6.0f}, {300.0f, 70.0f}}, Lettering(50.0f));
  // Placed by the badge above it: that one ends at -18 - 170 = -188, so -196 leaves a gap of 8. A
  // taller badge needs this offset moved too.
  PanelBuilder gold = hud.AddPanel("levelGold", {kTopRight, {-18.0f, -196.0f}, {210.0f, 64.0f}},
                                   S::Sliced("UI/Panel", 30.0f, {0.16f, 0.20f, 0.33f, 0.85f}));
  gold.AddImage("goldIcon", {{0.0f, 0.5f}, {10.0f, 0.0f}, {52.0f, 52.0f}}, {.sprite = "UI/Coin"});
  TextStyle amount = Lettering(38.0f, kGold);
  amount.alignment = eng::TextAnchor::MiddleRight;
  gm.goldTextInLevel = gold.AddText("goldTextInLevel", "", {{1.0f, 0.5f}, {-16.0f, 0.0f}, {136.0f, 56.0f}}, amount);
}

// The tip: its layer is moved to the point it shows; the bubbles hang under that point, shifted so each
// stays on screen for its quarter of the screen.
void BuildTip(PanelBuilder& root, GameManager& gm) {
  HighLightTarget* tip = gm.highLightTarget.Get();
  // Without a HighLightTarget no part of the tip is made, and gm.tipCloseBtn is not set here.
  if (!tip) return;
  // The layer is a 1 x 1 point with everything centred on it, so moving it carries the ring,
  // bubbles and button along. The blocker moves as well, which is why it is so large: it reaches
  // 4000 units each way and still covers a 1080-wide canvas when the layer sits near an edge.
  PanelBuilder layer = root.AddGroup("HighLightTargetPanel", {kCentre, {0.0f, 0.0f}, {1.0f, 1.0f}});
  // A press anywhere but on the close button is caught.
  layer.AddImage("tipBlocker", {kCentre, {0.0f, 0.0f}, {8000.0f, 8000.0f}},
                 {.colour = {0.05f, 0.04f, 0.16f, 0.35f}, .raycastTarget = true});
  eng::Ref<eng::UiImage> ring =
      layer.AddImage("tipRing", {kCentre, {0.0f, 0.0f}, {190.0f, 190.0f}}, {.colour = {1.0f, 0.95f, 0.55f, 0.9f}, .sprite = "Fx/Glow"});
  auto& pulse = ring.Get()->gameObject().AddComponent<eng::UiAnimator>();
  pulse.AddTrigger("show", eng::ui::anim::Pulse(1.18f, 0.5f, -1));
  pulse.SetTrigger("show");
  // Variant i puts the bubble's pointer at this share of its width from its left edge.
  constexpr std::array<float, 4> kPointer{0.12f, 0.3f, 0.7f, 0.88f};
  constexpr float kWidth = 600.0f;
  constexpr float kHeight = 190.0f;
  for (std::size_t i = 0; i < 4; ++i) {
    // Shifts the bubble so that its pointer stays under the layer's point. For i = 0, dx = (0.5 -
    // 0.12) * 600 = 228: the bubble's left edge is at 228 - 300 = -72, and 12% of the width
    // further, 72, is back at 0. The four shifts are 228, 120, -120 and -228.
    const float dx = (0.5f - kPointer[i]) * kWidth;
    PanelBuilder bubble = layer.AddPanel("tup" + std::to_string(i), {kCentre, {dx, -170.0f}, {kWidth, kHeight}},
                                         S::Sliced("UI/Panel", 44.0f));
    // Undoes the bubble's shift with -dx and sits on its top edge, half the height above its
    // centre. The square turned by 45 degrees shows a corner pointing up.
    eng::Ref<eng::UiImage> pointer = bubble.AddImage("pointer", {kCentre, {-dx, 0.5f * kHeight}, {46.0f, 46.0f}},
                                                     {.colour = kWhite});
    pointer.Get()->transform().SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
    // The text and the bubble of a variant must share the index i, since they are kept in two
    // separate arrays.
    tip->texts[i] = bubble.AddText("tipText", "", {kCentre, {0.0f, 0.0f}, {kWidth - 60.0f, kHeight - 40.0f}},
                                   TextStyle{.fontSize = 40.0f, .colour = kInk, .wrap = true});
    tip->tups[i] = bubble.root().ref();
    // Each bubble is switched off by itself, so showing the layer shows none until one of the four
    // is chosen.
    bubble.root().SetActive(false);
  }
  // The handler keeps a Ref and looks it up at the press, so a press after the HighLightTarget is
  // gone does nothing.
  eng::Ref<eng::Button> close = layer.AddButton(
      "tipCloseBtn", "知道了", {kCentre, {0.0f, -330.0f}, {300.0f, 104.0f}},
      S::Sliced("UI/ButtonGreen", 40.0f),
      Lettering(44.0f), [ref = eng::Ref<HighLightTarget>(tip)] {
        if (HighLightTarget* t = ref.Get()) t->OnClose();
      });
  gm.tipCloseBtn = close.Get()->gameObject().ref();
  // Hidden apart from the layer, so it has to be switched on itself as well as the layer.
  close.Get()->gameObject().SetActive(false);
  tip->panel = layer.root().ref();
  layer.root().SetActive(false);
}

}  // namespace

void LevelHudLayout::Build(World& world, GameObject& canvas, GameManager& gm) {
  PanelBuilder root(world, canvas);
  PanelBuilder hud = root.AddGroup(kRoot, {kTop, {0.0f, 0.0f}, {1080.0f, 270.0f}});
  BuildTitleAndGold(hud, gm);
  BuildTargets(hud, gm);
  BuildSteps(hud, gm);
  hud.root().SetActive(false);
  // The target icons and the add-steps icons fly over the HUD.
  gm.levFlyParent = root.AddGroup("levelFly", Place::Fill()).root().ref();
  gm.parLv = gm.levFlyParent;
  BuildTip(root, gm);
}

void LevelHudLayout::RegisterTargetCell(World& world, const char* name) {
  // The function captures nothing, so it can be run long after this call has returned.
  world.RegisterTemplate(name, [](World& w, eng::Transform* parent) -> GameObject& {
    GameObject& root = eng::ui::CreateElement(w, parent, "TargetCell", {kCellSize, kCellSize});
    PanelBuilder b(w, root);
    auto& cell = root.AddComponent<TargetCell>();
    cell.icon = b.AddImage("icon", {kCentre, {0.0f, 8.0f}, {104.0f, 104.0f}}, {});
    cell.countText = b.AddText("countText", "", {{1.0f, 0.0f}, {-4.0f, 4.0f}, {110.0f, 52.0f}},
                               TextStyle{.fontSize = 40.0f, .colour = kWhite, .alignment = eng::TextAnchor::MiddleRight,
                                         .outline = kRim, .outlineWidth = 0.08f});
    eng::Ref<eng::UiImage> tick = b.AddImage("right", {{1.0f, 0.0f}, {-26.0f, 26.0f}, {64.0f, 64.0f}}, {.sprite = "UI/Tick"});
    cell.right = tick.Get()->gameObject().ref();
    cell.right.Get()->SetActive(false);
    // Sprites go in by power of two, 8 to 65536, which makes 14 entries: value 2^k is at index k -
    // 3, so 8 is at 0, 64 at 3 and 65536 at 13. Code that picks by index relies on this order.
    for (int v = 8; v <= 65536; v *= 2) cell.splist.push_back("Target/" + std::to_string(v));
    cell.splistItm = {"Target/-1"};
    return root;
  });
}

}  // namespace game
