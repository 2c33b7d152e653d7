/*
 * Builds the full-canvas panel that plays a mock video ad: a top bar over a clip made of game
 * pictures, with a progress bar below. Build adds the AdVideoPanel component first, because both
 * helpers store in it the texts, cubes, badge and fill they create. The panel is handed back
 * switched off, and nothing here starts it or moves its pictures.
 */
#include "game/scene/AdPanelLayout.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/PanelBuilder.h"
#include "engine/ui/UiImage.h"
#include "game/app/AdVideoPanel.h"
#include "game/content/ContentLibrary.h"
#include "game/content/UiSprites.h"
#include "game/scene/LayoutAnchors.h"

#include <glm/vec4.hpp>

namespace game {

namespace {

using eng::GameObject;
using eng::ui::ImageStyle;
using eng::ui::PanelBuilder;
using eng::ui::Place;
using eng::ui::TextStyle;

const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kInk{0.10f, 0.16f, 0.36f, 0.95f};
const glm::vec4 kSky{0.42f, 0.76f, 1.0f, 1.0f};

using namespace anchors;

// A nine-sliced sprite of the generated UI set, drawn at `scale` canvas units per texture pixel.
ImageStyle Sliced(const char* sprite, glm::vec4 colour = kWhite, float scale = 1.0f) {
  // The border is looked up for the default texture size of ContentOptions, so it fits only
  // sprites made at that size.
  return ImageStyle{.colour = colour,
                    .sprite = sprite,
                    .border = static_cast<float>(UiSprites::BorderFor(sprite, ContentOptions{}.textureSize)),
                    .borderScale = scale};
}

// The outline defaults to dark blue; text on a coloured button passes a dark shade of that
// button's colour instead.
TextStyle Lettering(float size, glm::vec4 outline = kInk) {
  return TextStyle{.fontSize = size, .colour = kWhite, .outline = outline, .outlineWidth = 0.07f, .shadow = 0.04f};
}

void BuildTopBar(PanelBuilder& screen, AdVideoPanel& panel) {
  PanelBuilder tag = screen.AddPanel("AdTag", {kTopLeft, {40.0f, -70.0f}, {150.0f, 70.0f}},
                                     Sliced("UI/ButtonGrey", {1, 1, 1, 0.85f}, 0.45f));
  tag.AddText("AdTagText", "广告", {kCentre, {0.0f, 4.0f}, {150.0f, 60.0f}}, TextStyle{.fontSize = 36.0f});
  PanelBuilder pill = screen.AddPanel("AdCountdown", {kTopRight, {-180.0f, -64.0f}, {520.0f, 84.0f}},
                                      Sliced("UI/ProgressFrame", {1, 1, 1, 0.9f}, 1.2f));
  panel.countdownText =
      pill.AddText("AdCountdownText", "", {kCentre, {0.0f, 0.0f}, {500.0f, 76.0f}}, TextStyle{.fontSize = 40.0f});
  // The handler holds a Ref and tests it on each press, so a press after the component is gone
  // does nothing.
  screen.AddButton(AdVideoPanel::kCloseButton, "", {kTopRight, {-40.0f, -50.0f}, {112.0f, 112.0f}},
                   ImageStyle{.sprite = "UI/Close"}, TextStyle{}, [ref = eng::Ref<AdVideoPanel>(&panel)] {
                     if (AdVideoPanel* p = ref.Get()) p->PressClose();
                   });
}

// The clip: what the "video" shows.
void BuildClip(PanelBuilder& screen, AdVideoPanel& panel) {
  PanelBuilder clip = screen.AddPanel("AdClip", {kCentre, {0.0f, 40.0f}, {940.0f, 1400.0f}}, Sliced("UI/Panel", kSky, 1.4f));
  clip.AddText("AdClipTitle", "<b>方块大合成</b>", {kTop, {0.0f, -80.0f}, {900.0f, 140.0f}}, Lettering(112.0f));
  clip.AddText("AdClipLine", "相同数字一撞就合成", {kTop, {0.0f, -220.0f}, {900.0f, 70.0f}}, Lettering(50.0f));
  panel.hero = clip.AddImage("AdHeroCube", {kCentre, {0.0f, 110.0f}, {340.0f, 340.0f}}, ImageStyle{.sprite = "Skin/Classic/2"});
  const int values[] = {2, 4, 8, 16, 32};
  for (int i = 0; i < 5; ++i) {
    // Five centres 160 apart around the middle: -320, -160, 0, 160, 320. Cubes 130 wide leave gaps
    // of 30.
    const float x = -320.0f + 160.0f * static_cast<float>(i);
    eng::Ref<eng::UiImage> cube = clip.AddImage("AdBouncer" + std::to_string(i), {kCentre, {x, -230.0f}, {130.0f, 130.0f}},
                                                ImageStyle{.sprite = ""});
    // The face name is facePrefix plus the value, read once here; changing the prefix later does
    // not change these cubes.
    if (eng::UiImage* img = cube.Get()) img->SetSprite(panel.facePrefix + std::to_string(values[i]));
    // Pushed from left to right, so the order in bouncers is that of the rising values.
    panel.bouncers.push_back(cube.Object());
  }
  clip.AddText("AdClipSlogan", "一路合成到 <color=#FFE900>2048</color>！", {kBottom, {0.0f, 300.0f}, {900.0f, 80.0f}},
               Lettering(60.0f));
  PanelBuilder play = clip.AddPanel("AdPlayButton", {kBottom, {0.0f, 110.0f}, {560.0f, 150.0f}},
                                    Sliced("UI/ButtonOrange", kWhite, 1.1f));
  // The icon hangs from the button's left edge; the text sits 40 right of centre to leave it room.
  play.AddImage("AdPlayIcon", {{0.0f, 0.5f}, {50.0f, 6.0f}, {96.0f, 96.0f}}, ImageStyle{.sprite = "UI/Video"});
  play.AddText("AdPlayText", "<b>立即试玩</b>", {kCentre, {40.0f, 8.0f}, {400.0f, 110.0f}},
               Lettering(64.0f, {0.62f, 0.30f, 0.02f, 1.0f}));
  // Shares the hero cube's centre (y 110), so it covers the middle of the cube once shown; it
  // starts hidden and the panel keeps its ref.
  PanelBuilder badge = clip.AddPanel("AdRewardBadge", {kCentre, {0.0f, 110.0f}, {640.0f, 150.0f}},
                                     Sliced("UI/ButtonGreen", kWhite, 1.1f));
  badge.AddImage("AdRewardTick", {{0.0f, 0.5f}, {40.0f, 6.0f}, {100.0f, 100.0f}}, ImageStyle{.sprite = "UI/Tick"});
  badge.AddText("AdRewardText", "<b>奖励已到账</b>", {kCentre, {50.0f, 8.0f}, {480.0f, 110.0f}},
                Lettering(64.0f, {0.05f, 0.38f, 0.12f, 1.0f}));
  panel.rewardBadge = badge.root().ref();
  badge.root().SetActive(false);

  // A child of the screen, not of the clip: the clip ends at 40 - 700 = -660 and the frame's top
  // is at -682, 22 below it.
  screen.AddImage("AdProgressFrame", {kCentre, {0.0f, -700.0f}, {900.0f, 36.0f}}, Sliced("UI/ProgressFrame", kWhite, 0.6f));
  // Same centre as the frame but 12 narrower and 10 lower in height, which leaves a rim of 6 at
  // the sides and 5 above and below.
  panel.progressFill = screen.AddFill("AdProgressFill", {kCentre, {0.0f, -700.0f}, {888.0f, 26.0f}},
                                      Sliced("UI/ProgressFill", kWhite, 0.6f), eng::FillMethod::Horizontal, 0.0f);
}

}  // namespace

AdVideoPanel& AdPanelLayout::Build(eng::World& world, GameObject& canvas) {
  PanelBuilder root(world, canvas);
  // The backdrop is a raycast target over the whole canvas, so that touches beside the buttons
  // stop at it.
  PanelBuilder screen =
      root.AddPanel("AdVideoPanel", Place::Fill(), ImageStyle{.colour = {0.03f, 0.04f, 0.08f, 0.97f}, .raycastTarget = true});
  auto& panel = screen.root().AddComponent<AdVideoPanel>();
  panel.screen = screen.root().ref();
  BuildTopBar(screen, panel);
  BuildClip(screen, panel);
  panel.hintText = screen.AddText("AdHintText", "", {kBottom, {0.0f, 120.0f}, {1000.0f, 70.0f}},
                                  TextStyle{.fontSize = 40.0f, .colour = {0.85f, 0.88f, 0.95f, 1.0f}});
  // Switched off last, when all children and refs are in place; the returned reference lives only
  // as long as this object.
  screen.root().SetActive(false);
  return panel;
}

}  // namespace game
