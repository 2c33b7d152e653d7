/*
 * Lays out the dialog that offers bigger cubes for the launcher and hands its parts to the prop
 * manager as handles. Build makes the panel, then two alternative contents on the same card, each
 * with a row of faces for now and one for after the upgrade, then the accept and decline buttons.
 * The panel, both contents and the decline button start hidden, and the buttons call back into the
 * manager.
 */
#include "game/scene/PoolOfferLayout.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/props/PropManager.h"
#include "game/scene/LayoutAnchors.h"
#include "game/scene/PanelStyle.h"

#include <array>
#include <string>

namespace game {

namespace {

using eng::ui::PanelBuilder;
using eng::ui::Place;
using S = PanelStyle;

using namespace anchors;

// The values a pool gives, smallest first, as faces in a row on a soft strip.
void FaceRow(PanelBuilder& parent, const std::string& name, const std::array<int, 5>& values, float y,
             const char* caption) {
  PanelBuilder strip = parent.AddPanel(name, {kTop, {0.0f, y}, {780.0f, 170.0f}},
                                       S::Sliced("UI/Panel", 40.0f, S::Hex(0xEEF2FF)));
  eng::ui::TextStyle label = S::Ink(32.0f, S::kSoftInk);
  strip.AddText(name + "Caption", caption, {kTop, {0.0f, -6.0f}, {600.0f, 44.0f}}, label);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Five faces centred on the strip: i from 0 to 4 gives x of -276, -138, 0, 138 and 276. At 104
    // wide they stand 34 apart; the 2.0 is the middle index, so it depends on the array's length
    // of five.
    const float x = (static_cast<float>(i) - 2.0f) * 138.0f;
    strip.AddImage(name + std::to_string(values[i]), {kBottom, {x, 14.0f}, {104.0f, 104.0f}},
                   {.sprite = "Skin/Classic/" + std::to_string(values[i])});
  }
}

eng::ObjectRef Content(PanelBuilder& card, const char* name, int merged, const std::array<int, 5>& now,
                       const std::array<int, 5>& next) {
  PanelBuilder group = card.AddGroup(name, Place::Fill());
  group.AddText(std::string(name) + "Title", "恭喜合成" + std::to_string(merged) + "！",
                {kTop, {0.0f, -150.0f}, {800.0f, 70.0f}}, S::Ink(50.0f));
  group.AddText(std::string(name) + "Hint", "升级发射池，以后发射的方块更大！", {kTop, {0.0f, -220.0f}, {800.0f, 50.0f}},
                S::Ink(34.0f, S::kSoftInk));
  FaceRow(group, std::string(name) + "Now", now, -290.0f, "现在");
  // The quarter turn about z makes the play sign point down, from the present row to the upgraded
  // one.
  group.AddImage(std::string(name) + "Arrow", {kTop, {0.0f, -478.0f}, {70.0f, 70.0f}},
                 {.colour = S::Hex(0x3CCB5A), .sprite = "UI/Play"})
      .Get()
      ->transform()
      .SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
  FaceRow(group, std::string(name) + "Next", next, -560.0f, "升级后");
  group.root().SetActive(false);
  return group.root().ref();
}

}  // namespace

void PoolOfferLayout::Build(PanelBuilder& canvas, PropManager& props) {
  // The callbacks hold this handle instead of the reference, and look the manager up at each
  // press, so a press after it is gone does nothing.
  const eng::Ref<PropManager> target(&props);
  PanelBuilder card = S::OpeningPanel(canvas, "upgradePoolPanel", 0, {900.0f, 1100.0f}, &props.upgradePoolPanel);
  if (eng::GameObject* panel = props.upgradePoolPanel.Get()) {
    // The first child is the backdrop, which carries the "open" animator, only because
    // OpeningPanel was asked for 0 layers; with one or more it would be a plain group.
    props.poolAnim = panel->transform().children().front()->gameObject().ref();
  }
  S::Ribbon(card, "poolTitle", "升级发射池", 640.0f);
  // The faces are fixed pictures, not read from the launcher. Each upgrade drops the smallest
  // value and adds double the largest: 2 to 32 becomes 4 to 64.
  props.poolObjs[0] = Content(card, "poolObjs0", 1024, {2, 4, 8, 16, 32}, {4, 8, 16, 32, 64});
  props.poolObjs[1] = Content(card, "poolObjs1", 2048, {4, 8, 16, 32, 64}, {8, 16, 32, 64, 128});
  S::Pill(card, "OkIGetUpGradePoolBtn", "立即升级", {kBottom, {0.0f, 196.0f}, {620.0f, 160.0f}}, S::Button::Green,
          [target] {
            if (PropManager* p = target.Get()) p->OnClickOkIGetUpGradePool();
          },
          "OkIGetUpGradePoolText", "UI/Video", "poolVideo");
  eng::Ref<eng::Button> decline =
      card.AddButton("late2NoThkbtn", "不了，谢谢", {kBottom, {0.0f, 70.0f}, {400.0f, 90.0f}}, {.colour = {1, 1, 1, 0}},
                     S::Ink(38.0f, S::kSoftInk), [target] {
                       if (PropManager* p = target.Get()) p->OnClickNoTnks();
                     }, "late2NoThkbtnText");
  props.late2NoThkbtn = decline.Object();
  // Hidden only after its handle is stored, since that handle is how the manager can show it
  // later.
  props.late2NoThkbtn.Get()->SetActive(false);
}

}  // namespace game
