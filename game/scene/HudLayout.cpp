#include "game/scene/HudLayout.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/PanelBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiWorldAnchor.h"
#include "game/app/AudioManager.h"
#include "game/app/FPSDisplay.h"
#include "game/core/FloatValue.h"
#include "game/core/GameManager.h"
#include "game/scene/LayoutAnchors.h"

#include <glm/vec4.hpp>

namespace game {

namespace {

using eng::GameObject;
using eng::World;
using eng::ui::ImageStyle;
using eng::ui::PanelBuilder;
using eng::ui::Place;
using eng::ui::TextStyle;

const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kGold{1.0f, 0.91f, 0.0f, 1.0f};
const glm::vec4 kCombo{1.0f, 0.55f, 0.12f, 1.0f};
const glm::vec4 kInk{0.24f, 0.16f, 0.50f, 0.9f};
const glm::vec4 kSwitch{0.16f, 0.20f, 0.33f, 0.85f};

// White (or markup-coloured) text with a dark rim, readable over the lane, the floor and the sky.
TextStyle Lettering(float size, glm::vec4 colour = kWhite) {
  return TextStyle{.fontSize = size, .colour = colour, .outline = kInk, .outlineWidth = 0.06f};
}

using namespace anchors;

// Score and best score, top centre, with the shot counter under them: three lines, none over another.
void BuildScore(PanelBuilder& top, GameManager& gm) {
  gm.currentSourceText =
      top.AddText("currentSourceText", "", {kTop, {0.0f, -14.0f}, {540.0f, 114.0f}}, Lettering(96.0f));
  gm.bestSourceText = top.AddText("bestSourceText", "", {kTop, {0.0f, -130.0f}, {540.0f, 50.0f}}, Lettering(40.0f));
  gm.shootCountText = top.AddText("shootCountText", "", {kTop, {0.0f, -182.0f}, {540.0f, 42.0f}}, Lettering(32.0f));
}

// The combo group, top right: count, the pulsing multiplier line, the timer bar. Hidden until a combo runs.
void BuildCombo(PanelBuilder& top, GameManager& gm, AudioManager* audio) {
  PanelBuilder combo = top.AddGroup("lianxuObj", {kTopRight, {-16.0f, -14.0f}, {260.0f, 206.0f}});
  gm.lianxuObj = combo.root().ref();
  gm.lianxuText = combo.AddText("lianxuText", "", {kTop, {0.0f, 0.0f}, {260.0f, 88.0f}}, Lettering(74.0f, kCombo));
  gm.addBeiSourceText =
      combo.AddText("jumpTextObj", "", {kTop, {0.0f, -92.0f}, {260.0f, 52.0f}}, Lettering(36.0f, kGold));
  gm.jumpTextObj = gm.addBeiSourceText.Object();
  eng::Ref<eng::UiImage> bar = combo.AddFill("fillimg", {kTop, {0.0f, -172.0f}, {220.0f, 20.0f}}, {.colour = kCombo},
                                             eng::FillMethod::Horizontal, 0.0f);
  if (audio) audio->fillimg = bar;
  combo.root().SetActive(false);
}

// Sound and vibration switches, top left.
void BuildSwitches(PanelBuilder& top, AudioManager* audio) {
  if (!audio) return;
  eng::Ref<AudioManager> target(audio);
  auto add = [&](const char* name, const char* label, float y, void (AudioManager::*press)()) {
    eng::Ref<eng::Button> button =
        top.AddButton(name, " ", {kTopLeft, {16.0f, y}, {196.0f, 72.0f}}, {.colour = kSwitch},
                      TextStyle{.fontSize = 34.0f}, [target, press] {
                        if (AudioManager* a = target.Get()) (a->*press)();
                      }, label);
    return button.Get()->gameObject().GetComponentInChildren<eng::Text>();
  };
  audio->audioText = add("audioBtn", "audioText", -14.0f, &AudioManager::SetMusic);
  audio->hapticText = add("hapticBtn", "hapticText", -98.0f, &AudioManager::SetHaptic);
}

// The hint line with the first-shot tip under it, and the frame-rate line in the corner.
void BuildBottom(PanelBuilder& root, GameManager& gm) {
  PanelBuilder bottom = root.AddGroup("bottomHud", {kBottom, {0.0f, 0.0f}, {1080.0f, HudLayout::kBottomBand}});
  gm.tipTextButtom = bottom.AddGroup("tipTextButtom", {kBottom, {0.0f, 16.0f}, {760.0f, 56.0f}}).root().ref();
  gm.buttomText = bottom.AddText("buttomText", "", {kBottom, {0.0f, 16.0f}, {760.0f, 56.0f}}, Lettering(40.0f));
  eng::Ref<eng::Text> fpsText = bottom.AddText(
      "FPS", "", {kBottomLeft, {16.0f, 10.0f}, {140.0f, 32.0f}},
      TextStyle{.fontSize = 24.0f, .colour = {1.0f, 1.0f, 1.0f, 0.6f}, .alignment = eng::TextAnchor::MiddleLeft});
  auto& fps = fpsText.Get()->gameObject().AddComponent<FPSDisplay>();
  fps.label = fpsText;
  gm.fPS = eng::Ref<FPSDisplay>(&fps);
}

// "下一个" over the next-cube preview, following it on the screen.
void BuildNextLabel(PanelBuilder& root, GameManager& gm) {
  eng::Ref<eng::Text> label = root.AddText("nextTextObj", "下一个", {{0.5f, 0.5f}, {0.0f, 0.0f}, {240.0f, 50.0f}},
                                           Lettering(34.0f));
  GameObject& o = label.Get()->gameObject();
  auto& anchor = o.AddComponent<eng::UiWorldAnchor>();
  anchor.target = gm.nextPosition;
  anchor.offset = {0.0f, 2.6f, 0.0f};
  anchor.camera = gm.cam;
  anchor.Follow();
  gm.nextTextObj = o.ref();
}

// Elements of screens that are not built yet, in the groups those screens will open, parked off screen.
void BuildParked(PanelBuilder& root, GameManager& gm) {
  auto parked = [&](const char* name) {
    return root.AddGroup(name, {{0.5f, 0.5f}, {0.0f, HudLayout::kParkedY}, {1080.0f, 200.0f}});
  };
  gm.quitBtn = parked("quitBtn").root().ref();
  gm.quitBtn.Get()->SetActive(false);
}

void RegisterFloatValue(World& w) {
  if (w.HasTemplate(HudLayout::kFloatValue)) return;
  w.RegisterTemplate(HudLayout::kFloatValue, [](World& world, eng::Transform* parent) -> GameObject& {
    GameObject& root = eng::ui::CreateElement(world, parent, HudLayout::kFloatValue, {500.0f, 120.0f});
    PanelBuilder b(world, root);
    eng::Ref<eng::Text> text = b.AddText("valueText", "", Place::Fill(), Lettering(64.0f));
    GameObject& textObject = text.Get()->gameObject();
    auto& fv = textObject.AddComponent<FloatValue>();
    fv.valueText = text;
    fv.lifeTime = 1.0f;
    fv.colors = {kWhite, kGold};
    auto& anim = textObject.AddComponent<eng::UiAnimator>();
    anim.useRealTime = false;
    // Rises while it grows; DesSelf removes it when its life is over.
    anim.AddTrigger("show", [](GameObject& o) {
      const float y = o.transform().localPosition().y;
      return eng::tween::LocalMoveY(o.transform(), y + 110.0f, 0.9f);
    });
    fv.anim = eng::Ref<eng::UiAnimator>(&anim);
    return root;
  });
}

// Floating score texts: their parent covers the screen, so a copy placed at a screen point shows there.
void BuildFloatValues(PanelBuilder& root, GameManager& gm) {
  gm.floatValueTransform = root.AddGroup("floatValueTransform", Place::Fill()).root().ref();
  RegisterFloatValue(root.root().world());
  gm.floatValuePrefab = HudLayout::kFloatValue;
}

}  // namespace

GameObject& HudLayout::Build(World& world, GameObject& canvas, GameManager& gm, AudioManager* audio) {
  PanelBuilder root(world, canvas);
  // The in-game HUD's root: the results hide it and a restart shows it again.
  PanelBuilder ingame = root.AddGroup("ingameUI", Place::Fill());
  PanelBuilder top = ingame.AddGroup("topHud", {kTop, {0.0f, 0.0f}, {1080.0f, kTopBand}});
  BuildSwitches(top, audio);
  BuildScore(top, gm);
  BuildCombo(top, gm, audio);
  BuildBottom(ingame, gm);
  BuildNextLabel(ingame, gm);
  BuildFloatValues(root, gm);
  BuildParked(root, gm);
  return ingame.root();
}

}  // namespace game
