#include "game/scene/PropHudLayout.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/PanelBuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimations.h"
#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiImage.h"
#include "game/core/GameManager.h"
#include "game/props/PropManager.h"
#include "game/scene/LayoutAnchors.h"
#include "game/scene/PanelStyle.h"

#include <functional>

namespace game {

namespace {

using eng::ui::PanelBuilder;
using eng::ui::Place;
using S = PanelStyle;

using namespace anchors;

struct Tile {
  eng::ObjectRef button;
  eng::ObjectRef icon;
  eng::Ref<eng::Text> count;
  eng::ObjectRef videoMark;
};

// A prop's button: a white tile with the prop's picture and, at its lower right corner, the stock's orange
// badge or, while the stock is empty, the green video badge over it.
Tile PropTile(PanelBuilder& parent, const char* name, const char* picture, const Place& place,
              std::function<void()> onClick) {
  const float t = place.size.x;
  eng::Ref<eng::Button> button = parent.AddButton(name, "", place, S::Sliced("UI/Panel", t * 0.3f), {},
                                                  std::move(onClick));
  eng::GameObject& o = button.Get()->gameObject();
  PanelBuilder tile(parent.root().world(), o);
  eng::Ref<eng::UiImage> icon =
      tile.AddImage(std::string(name) + "Icon", {kCentre, {0.0f, 4.0f}, {t * 0.78f, t * 0.78f}}, {.sprite = picture});
  PanelBuilder badge = tile.AddPanel(std::string(name) + "Badge", {{1.0f, 0.0f}, {-t * 0.16f, t * 0.12f}, {t * 0.62f, t * 0.34f}},
                                     S::Sliced("UI/ButtonOrange", t * 0.16f));
  Tile out;
  out.button = o.ref();
  out.icon = icon.Get()->gameObject().ref();
  out.count = badge.AddText(std::string(name) + "Count", "", {kCentre, {0.0f, 2.0f}, {t * 0.6f, t * 0.32f}},
                            S::Rimmed(t * 0.24f, S::Hex(0xC0601A)));
  // The video mark takes the badge's place while the stock is empty: a green badge with the play sign.
  PanelBuilder mark = tile.AddPanel(std::string(name) + "Ad", {{1.0f, 0.0f}, {-t * 0.16f, t * 0.12f}, {t * 0.62f, t * 0.34f}},
                                    S::Sliced("UI/ButtonGreen", t * 0.16f));
  mark.AddImage(std::string(name) + "AdIcon", {kCentre, {0.0f, 2.0f}, {t * 0.3f, t * 0.3f}}, {.sprite = "UI/Video"});
  out.videoMark = mark.root().ref();
  return out;
}

std::function<void()> OnGame(void (GameManager::*op)()) {
  return [op] {
    if (GameManager* gm = GameManager::instance) (gm->*op)();
  };
}

void BuildButtons(PanelBuilder& hud, PropManager& props) {
  const float t = PropHudLayout::kTile;
  const float gap = 22.0f;
  PanelBuilder column = hud.AddGroup("propButtons", {kBottomLeft, {22.0f, 112.0f}, {t, 3.0f * t + 2.0f * gap}});
  auto at = [&](int row) { return Place{kBottomLeft, {0.0f, static_cast<float>(row) * (t + gap)}, {t, t}}; };
  const Tile bomb = PropTile(column, "bombBtn", "SkillPrefab/Bomb", at(0), OnGame(&GameManager::ChangeBoxToBomb));
  const Tile wan = PropTile(column, "wanBtn", "SkillPrefab/Wan", at(1), OnGame(&GameManager::ChangeBoxToWanNeng1));
  const Tile card = PropTile(column, "card248Btn", "SkillPrefab/Card248", at(2), OnGame(&GameManager::Clean248Card));
  props.propButtons = column.root().ref();
  props.currentBombText = bomb.count;
  props.adiconBomb = bomb.videoMark;
  props.bombTrans = bomb.button;
  props.currentWanText = wan.count;
  props.adiconWan = wan.videoMark;
  props.wanTrans = wan.button;
  props.tippos = wan.icon;  // the tip points at the tile's middle
  props.current248Text = card.count;
  props.adIcon248 = card.videoMark;
  props.card248Trans = card.button;
}

// Level mode's universal-cube button: where the bomb's tile stands in an endless game (the column is hidden
// in level mode), shown by the start of a level and hidden by the start of any other game.
void BuildLevelButton(PanelBuilder& hud, GameManager& gm, PropManager& props) {
  const float t = PropHudLayout::kTile;
  const Tile wan = PropTile(hud, "levelWanBtn", "SkillPrefab/Wan", {kBottomLeft, {22.0f, 112.0f}, {t, t}},
                            OnGame(&GameManager::ChangeBoxToWanNeng1));
  props.currentWanText2 = wan.count;
  props.adiconWan2 = wan.videoMark;
  gm.levelWanBtn = wan.button;
  wan.button.Get()->SetActive(false);
}

// The active skill's icon: three places in one, the skill's own shown.
void BuildSkillIcons(PanelBuilder& hud, GameManager& gm) {
  PanelBuilder slot = hud.AddGroup("skillIcon", {kTopLeft, {24.0f, -186.0f}, {96.0f, 96.0f}});
  gm.skillFlyEndp = slot.root().ref();
  gm.skillIcons.clear();
  const char* pictures[] = {"SkillPrefab/jiacheng", "SkillPrefab/tanli", "SkillPrefab/suoxiao"};
  for (int i = 0; i < 3; ++i) {
    eng::Ref<eng::UiImage> icon =
        slot.AddImage("skillIcons" + std::to_string(i), Place::Fill(), {.sprite = pictures[i]});
    eng::GameObject& o = icon.Get()->gameObject();
    o.AddComponent<eng::UiAnimator>().AddTrigger("show", eng::ui::anim::PopIn(0.3f, 0.5f));
    o.SetActive(false);
    gm.skillIcons.push_back(o.ref());
  }
}

}  // namespace

void PropHudLayout::Build(PanelBuilder& canvas, PanelBuilder& hud, GameManager& gm, PropManager& props) {
  BuildButtons(hud, props);
  BuildLevelButton(hud, gm, props);
  BuildSkillIcons(hud, gm);
  // Icons fly from the middle of the screen, over every panel.
  eng::ObjectRef centre = canvas.AddGroup("flyStart", {kCentre, {0.0f, 120.0f}, {10.0f, 10.0f}}).root().ref();
  eng::ObjectRef layer = canvas.AddGroup("flyParent", Place::Fill()).root().ref();
  props.startpos = centre;
  props.flyParent = layer;
  gm.skillFlyStartp = centre;
  gm.flyParent = layer;
}

}  // namespace game
