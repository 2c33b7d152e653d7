/*
 * Builds the opening-skill dialog and fills the controller's fields with the parts it switches
 * later. Build opens the dialog, then makes three cards from one table, stacked in the same place
 * and hidden, and adds the close button and the unlock banner. The buttons look the controller up
 * when pressed and pass it the skill's number, 1 to 3. The order of the Card calls fixes the order
 * of the two button lists.
 */
#include "game/scene/SkillPanelLayout.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimations.h"
#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiImage.h"
#include "game/core/GameManager.h"
#include "game/scene/LayoutAnchors.h"
#include "game/scene/PanelStyle.h"

#include <string>

namespace game {

namespace {

using eng::ui::PanelBuilder;
using eng::ui::Place;
using S = PanelStyle;

using namespace anchors;

// What one card shows; `colour` is 0xRRGGBB and tints the face, the glow and the rim of the name.
struct Skill {
  const char* picture;
  const char* name;
  const char* effect;
  unsigned colour;
};

// Skill `type` is at type - 1. The figures in the effect texts (×1.2, 20%) are plain words, so a
// change to the rule has to be repeated here.
constexpr Skill kSkills[] = {
    {"SkillPrefab/jiacheng", "加成", "本局每次合成得分 ×1.2", 0xFF9A1F},
    {"SkillPrefab/tanli", "弹力", "合成后的方块弹得更远", 0x2F9BFF},
    {"SkillPrefab/suoxiao", "缩小", "本局方块缩小20%，能放更多", 0x7B6CF0},
};

// A colour between `rgb` and white.
glm::vec4 Tint(unsigned rgb, float share) {
  const glm::vec4 c = S::Hex(rgb);
  // Moves each channel the given share of its way to 1: at 0.82 a channel of 0.5 becomes 0.91. A
  // share of 0 keeps the colour, 1 gives white.
  return {c.r + (1.0f - c.r) * share, c.g + (1.0f - c.g) * share, c.b + (1.0f - c.b) * share, 1.0f};
}

// One skill's card; its two buttons take skill `type`.
eng::ObjectRef Card(PanelBuilder& dialog, GameManager& gm, int type) {
  // `type` must be 1 to 3; it is not checked.
  const Skill& k = kSkills[type - 1];
  const std::string n = std::to_string(type);
  PanelBuilder card = dialog.AddGroup("sk_" + n, Place::Fill());
  PanelBuilder face = card.AddPanel("skFace" + n, {kTop, {0.0f, -180.0f}, {740.0f, 500.0f}},
                                    S::Sliced("UI/Panel", 70.0f, Tint(k.colour, 0.82f)));
  face.AddImage("skGlow" + n, {kTop, {0.0f, -10.0f}, {380.0f, 300.0f}}, {.colour = S::Hex(k.colour, 0.6f), .sprite = "Fx/Glow"});
  face.AddImage("skIcon" + n, {kTop, {0.0f, -40.0f}, {230.0f, 230.0f}}, {.sprite = k.picture});
  face.AddText("skName" + n, k.name, {kTop, {0.0f, -290.0f}, {600.0f, 96.0f}}, S::Rimmed(80.0f, S::Hex(k.colour)));
  face.AddText("skEffect" + n, k.effect, {kTop, {0.0f, -400.0f}, {700.0f, 56.0f}}, S::Ink(40.0f));
  // Makes a fresh handler for each of the two buttons. It holds only the number and finds the
  // controller at the press, so it does nothing once the controller is gone.
  auto take = [type] {
    return [type] {
      if (GameManager* g = GameManager::instance) g->OnChooseSkill(type);
    };
  };
  // The free and the video button lie on the same spot; the controller shows one through its two
  // lists, where skill `type` is at type - 1.
  const Place button{kBottom, {0.0f, 190.0f}, {600.0f, 160.0f}};
  gm.noadbtns.push_back(S::Pill(card, "noadbtn" + n, "免费领取", button, S::Button::Green, take(), "noadText" + n).Object());
  gm.haveadbtns.push_back(
      S::Pill(card, "haveadbtn" + n, "看视频领取", button, S::Button::Orange, take(), "haveadText" + n, "UI/Video",
              "haveadIcon" + n)
          .Object());
  card.root().SetActive(false);
  return card.root().ref();
}

}  // namespace

void SkillPanelLayout::Build(PanelBuilder& canvas, GameManager& gm) {
  PanelBuilder dialog = S::OpeningPanel(canvas, "skillPanel", 0, {900.0f, 1060.0f}, &gm.skillPanel);
  if (eng::GameObject* panel = gm.skillPanel.Get()) {
    // The animated object is the panel's first child, so that child must stay first in the panel.
    gm.skillPanelAnim = panel->transform().children().front()->gameObject().ref();
  }
  S::Ribbon(dialog, "skillTitle", "开局技能", 640.0f);
  dialog.AddText("skillHint", "选一个技能，本局有效", {kTop, {0.0f, -110.0f}, {800.0f, 56.0f}}, S::Ink(38.0f, S::kSoftInk));
  // Emptied before the cards are made, so that a second build does not leave older buttons in
  // front and shift the indices.
  gm.noadbtns.clear();
  gm.haveadbtns.clear();
  gm.sk_1 = Card(dialog, gm, 1);
  gm.sk_2 = Card(dialog, gm, 2);
  gm.sk_3 = Card(dialog, gm, 3);
  eng::ui::TextStyle plain = S::Ink(38.0f, S::kSoftInk);
  // The background has zero alpha, which leaves just the words to be seen.
  dialog.AddButton("CloseSkillBtn", "不用了，直接开始", {kBottom, {0.0f, 70.0f}, {500.0f, 90.0f}},
                   {.colour = {1, 1, 1, 0}}, plain, [] {
                     if (GameManager* g = GameManager::instance) g->CloseSkillPanel();
                   });

  // The first unlock's banner, over the card.
  PanelBuilder banner = dialog.AddPanel("tioaofu", {kTop, {0.0f, 250.0f}, {760.0f, 130.0f}},
                                        S::Sliced("UI/Ribbon", 44.0f, S::Hex(0xFFB300)));
  banner.AddText("tioaofuText", "恭喜解锁开局技能！", {{0.5f, 0.5f}, {0.0f, 10.0f}, {640.0f, 90.0f}},
                 S::Rimmed(52.0f, S::Hex(0xB8323C)));
  // Only defines the "show" animation; the banner has to be activated and the trigger fired for it
  // to play.
  banner.root().AddComponent<eng::UiAnimator>().AddTrigger("show", eng::ui::anim::PopIn(0.3f, 0.5f));
  gm.tioaofu = banner.root().ref();
  banner.root().SetActive(false);
}

}  // namespace game
