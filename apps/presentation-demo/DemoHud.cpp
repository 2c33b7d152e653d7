/*
 * Builds the whole 2D interface once, in the constructor, as two object trees under separate
 * canvases, and keeps handles only to the parts that change or get clicked later. The file-local
 * helpers create and place the sprites, labels and buttons. After that the setters write text and
 * fill amounts through the handles and skip an object whose handle gives null. The result panel is
 * never rebuilt: its active flag says whether it is open, and the animator triggers registered in
 * the constructor play its opening and closing.
 */
#include "apps/presentation-demo/DemoHud.h"

#include <cmath>
#include <optional>
#include <glm/glm.hpp>
#include <fmt/format.h>

#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextOutline.h"
#include "engine/ui/UiAnimations.h"
#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "game/content/ContentLibrary.h"

namespace demo {
namespace {

namespace ui = eng::ui;

// Takes 0xRRGGBB, with alpha as a separate argument: 0x4A3F78 gives 74, 63 and 120 over 255, about
// 0.29, 0.25 and 0.47.
glm::vec4 Hex(unsigned rgb, float a = 1.0f) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, a};
}

using eng::ui::TextOutline;

eng::RectTransform& Rect(eng::GameObject& o) { return ui::EnsureRect(o); }

// Anchors `o` at `anchor` of its parent (with the pivot there too) and moves it by `offset`.
eng::GameObject& Place(eng::GameObject& o, glm::vec2 anchor, glm::vec2 offset) {
  // Anchor resets the pivot as well, so a caller that wants a different pivot has to set it after
  // Place, as the ribbon and the close button do.
  Rect(o).Anchor(anchor);
  Rect(o).SetAnchoredPosition(offset);
  return o;
}

// A nine-sliced sprite of the content library, its corners drawn at `scale` canvas units per pixel.
eng::GameObject& Sliced(eng::World& world, eng::Transform* parent, const char* name, glm::vec2 size,
                        const char* path, game::ContentLibrary& content, float scale) {
  eng::GameObject& o = ui::CreateImage(world, parent, name, size, path);
  auto* img = o.GetComponent<eng::UiImage>();
  img->type = eng::UiImage::Type::Sliced;
  // The content library gives one border width per sprite, and it is used for all four sides.
  img->border = glm::vec4(static_cast<float>(content.SliceBorder(path)));
  img->borderScale = scale;
  return o;
}

eng::Text& Label(eng::World& world, eng::Transform* parent, const char* name, const std::string& text, float size,
                 glm::vec2 box, glm::vec4 colour, eng::TextAnchor align = eng::TextAnchor::MiddleCenter) {
  eng::GameObject& o = ui::CreateText(world, parent, name, text, size, box);
  auto* t = o.GetComponent<eng::Text>();
  t->color = colour;
  t->alignment = align;
  // Without wrapping, a number that outgrows its box stays on one line.
  t->wrap = false;
  return *t;
}

// A glossy pill button with a bold white label outlined in a darker shade of its colour, and optionally an
// icon left of the label.
eng::Button& PillButton(eng::World& world, eng::Transform* parent, const char* name, const char* label,
                        const char* sprite, unsigned outline, const char* icon, game::ContentLibrary& content) {
  const glm::vec2 size{620.0f, 168.0f};
  eng::GameObject& b = ui::CreateButton(world, parent, name, std::string("<b>") + label + "</b>", size, sprite);
  auto* img = b.GetComponent<eng::UiImage>();
  img->type = eng::UiImage::Type::Sliced;
  img->border = glm::vec4(static_cast<float>(content.SliceBorder(sprite)));
  img->borderScale = 1.3f;
  // The label is a child the factory made, found by its name. If no child is called "Text", the
  // button keeps the factory's text style.
  eng::Transform* textT = nullptr;
  for (eng::Transform* c : b.transform().children()) {
    if (c->gameObject().name() == "Text") textT = c;
  }
  if (textT != nullptr) {
    auto* t = textT->gameObject().GetComponent<eng::Text>();
    t->fontSize = 62.0f;
    t->color = {1, 1, 1, 1};
    t->meshModifier = TextOutline(Hex(outline), 3.5f, 4.0f);
    // With an icon the label moves 44 units right to make room for the picture at -110; without
    // one it stays centred.
    Rect(textT->gameObject()).SetAnchoredPosition({icon ? 44.0f : 0.0f, 8.0f});  // the lip is below the face
  }
  if (icon != nullptr) {
    eng::GameObject& i = ui::CreateImage(world, &b.transform(), "Icon", {104.0f, 104.0f}, icon);
    // The icon lies over the button's face, so it must not catch the pointer itself or clicks on
    // it would miss the button.
    i.GetComponent<eng::UiImage>()->raycastTarget = false;
    i.GetComponent<eng::UiImage>()->preserveAspect = true;
    Rect(i).SetAnchoredPosition({-110.0f, 10.0f});
  }
  return *b.GetComponent<eng::Button>();
}

}  // namespace

DemoHud::DemoHud(eng::World& world, game::ContentLibrary& content) : world_(world), content_(content) {
  const glm::vec4 ink = Hex(0x4A3F78);
  const glm::vec4 white{1, 1, 1, 1};

  // ---- the in-game HUD ----
  eng::GameObject& hud = ui::CreateCanvas(world, "ingameUI");
  eng::Transform* top = &ui::CreateElement(world, &hud.transform(), "top", {1080.0f, 420.0f}).transform();
  Place(top->gameObject(), {0.5f, 1.0f}, {0, 0});

  // Makes one corner pill and returns its text, so the caller can keep a handle if the number has
  // to change. The anchor picks the corner and x is the distance from that side, negative when
  // measured from the right.
  auto pill = [&](const char* name, glm::vec2 anchor, float x, const char* icon, const std::string& text) -> eng::Text& {
    eng::GameObject& p = Sliced(world, top, name, {290.0f, 84.0f}, "UI/ProgressFrame", content, 1.0f);
    Place(p, anchor, {x, -96.0f});
    p.GetComponent<eng::UiImage>()->color = {1, 1, 1, 0.9f};
    eng::GameObject& i = ui::CreateImage(world, &p.transform(), "Icon", {104.0f, 104.0f}, icon);
    // The icon sticks out 22 units past the frame's left end. That is why the left pill starts at
    // 64: its coin then begins at 42, close to the 40 units left free at the right edge.
    Place(i, {0.0f, 0.5f}, {-22.0f, 2.0f});
    eng::Text& t = Label(world, &p.transform(), "Text", text, 44.0f, {200.0f, 84.0f}, white);
    Place(t.gameObject(), {1.0f, 0.5f}, {-24.0f, 2.0f});
    // Right-aligned, so a number with more digits grows towards the icon and not out of the frame.
    t.alignment = eng::TextAnchor::MiddleRight;
    return t;
  };
  // The coin count is fixed text and its handle is dropped; the best score is kept because SetBest
  // rewrites it.
  pill("goldPill", {0.0f, 1.0f}, 64.0f, "UI/Coin", "2580");
  best_ = &pill("bestPill", {1.0f, 1.0f}, -40.0f, "UI/Star", "4096");

  eng::Text& scoreCaption = Label(world, top, "scoreCaption", "得分", 40.0f, {400.0f, 60.0f}, Hex(0x4A3F78, 0.85f));
  Place(scoreCaption.gameObject(), {0.5f, 1.0f}, {0.0f, -196.0f});
  eng::Text& score = Label(world, top, "scoreText", "0", 128.0f, {600.0f, 150.0f}, white);
  Place(score.gameObject(), {0.5f, 1.0f}, {0.0f, -250.0f});
  score.meshModifier = TextOutline(Hex(0x5B3FA8), 6.0f, 7.0f);
  score_ = &score;

  eng::GameObject& frame = Sliced(world, top, "targetBar", {620.0f, 64.0f}, "UI/ProgressFrame", content, 0.9f);
  Place(frame, {0.5f, 1.0f}, {0.0f, -432.0f});
  eng::GameObject& fill = Sliced(world, &frame.transform(), "targetFill", {596.0f, 52.0f}, "UI/ProgressFill", content, 0.8f);
  auto* fillImg = fill.GetComponent<eng::UiImage>();
  // Replaces the sliced type that Sliced has just set: the bar shows its progress through the fill
  // amount, not by changing its width.
  fillImg->type = eng::UiImage::Type::Filled;
  fillImg->fillMethod = eng::FillMethod::Horizontal;
  fillImg->SetFillAmount(0.0f);
  targetFill_ = fillImg;
  eng::Text& target = Label(world, &frame.transform(), "targetText", "", 34.0f, {596.0f, 64.0f}, white);
  target.meshModifier = TextOutline(Hex(0x2A2F4A), 2.5f);
  target_ = &target;

  eng::GameObject& hint = Sliced(world, &hud.transform(), "hintPill", {640.0f, 88.0f}, "UI/ProgressFrame", content, 1.0f);
  Place(hint, {0.5f, 0.0f}, {0.0f, 96.0f});
  hint.GetComponent<eng::UiImage>()->color = {1, 1, 1, 0.75f};
  Label(world, &hint.transform(), "hintText", "按住拖动瞄准，松手发射", 38.0f, {600.0f, 88.0f}, white);

  // ---- the result panel: dim backdrop (fades) → body (pops) ----
  eng::GameObject& resultCanvas = ui::CreateCanvas(world, "resultUI", 10);
  eng::GameObject& panel = ui::CreatePanel(world, &resultCanvas.transform(), "gameOverPanel", {1080.0f, 2340.0f},
                                           {0.05f, 0.04f, 0.16f, 0.5f});
  // Stretching makes the dim backdrop follow the canvas, whatever size was passed at creation.
  // Everything else in the result view hangs below this panel, so one active flag hides it all.
  Rect(panel).Stretch(0.0f);
  eng::GameObject& body = Sliced(world, &panel.transform(), "body", {900.0f, 1060.0f}, "UI/Panel", content, 1.4f);
  Place(body, {0.5f, 0.5f}, {0.0f, -10.0f});
  eng::Transform* b = &body.transform();

  eng::GameObject& ribbon = Sliced(world, b, "ribbon", {700.0f, 190.0f}, "UI/Ribbon", content, 1.5f);
  Place(ribbon, {0.5f, 1.0f}, {0.0f, 20.0f});
  // Set after Place, which had put the pivot on the top edge. The ribbon's centre now sits 20
  // units above the body's top, so with a height of 190 it reaches from 115 above the edge to 75
  // below it.
  Rect(ribbon).pivot = {0.5f, 0.5f};
  eng::Text& title = Label(world, &ribbon.transform(), "title", "<b>游戏结束</b>", 76.0f, {560.0f, 130.0f}, white);
  Place(title.gameObject(), {0.5f, 0.5f}, {0.0f, 16.0f});
  title.meshModifier = TextOutline(Hex(0xB8323C), 4.5f, 5.0f);

  eng::GameObject& closeBtn = ui::CreateButton(world, b, "CloseBtn", {}, {104.0f, 104.0f}, "UI/Close");
  Place(closeBtn, {1.0f, 1.0f}, {-22.0f, -22.0f});
  // Centred on a point 22 units inside the corner, the 104-unit button overhangs the body by 30
  // units on both sides.
  Rect(closeBtn).pivot = {0.5f, 0.5f};
  close_ = closeBtn.GetComponent<eng::Button>();

  eng::Text& rs = Label(world, b, "scoreText", "", 120.0f, {800.0f, 170.0f}, ink);
  Place(rs.gameObject(), {0.5f, 1.0f}, {0.0f, -120.0f});
  rs.meshModifier = TextOutline(Hex(0xC0601A), 4.0f, 5.0f, ink);
  resultScore_ = &rs;

  // The row groups star and number so that they are centred as a pair: the star takes 0 to 84, the
  // text box 100 to 400 of its 400 units. The text is left-aligned to stay beside the star at any
  // length.
  eng::GameObject& bestRow = ui::CreateElement(world, b, "bestRow", {400.0f, 80.0f});
  Place(bestRow, {0.5f, 1.0f}, {0.0f, -300.0f});
  eng::GameObject& star = ui::CreateImage(world, &bestRow.transform(), "Star", {84.0f, 84.0f}, "UI/Star");
  Place(star, {0.0f, 0.5f}, {0.0f, 0.0f});
  eng::Text& rb = Label(world, &bestRow.transform(), "bestText", "", 48.0f, {300.0f, 80.0f}, Hex(0x7A6FA0),
                        eng::TextAnchor::MiddleLeft);
  Place(rb.gameObject(), {0.0f, 0.5f}, {100.0f, 0.0f});
  resultBest_ = &rb;

  eng::Text& cd = Label(world, b, "countdownText", "", 40.0f, {700.0f, 60.0f}, Hex(0x7A6FA0));
  Place(cd.gameObject(), {0.5f, 1.0f}, {0.0f, -430.0f});
  countdown_ = &cd;
  eng::GameObject& cdFrame = Sliced(world, b, "countdownBar", {680.0f, 60.0f}, "UI/ProgressFrame", content, 0.9f);
  Place(cdFrame, {0.5f, 1.0f}, {0.0f, -500.0f});
  eng::GameObject& cdFill = Sliced(world, &cdFrame.transform(), "countdownFill", {656.0f, 48.0f}, "UI/ProgressFill",
                                   content, 0.8f);
  auto* cdImg = cdFill.GetComponent<eng::UiImage>();
  cdImg->type = eng::UiImage::Type::Filled;
  cdImg->fillMethod = eng::FillMethod::Horizontal;
  countdownFill_ = cdImg;

  // The buttons are placed from the bottom, the rows above from the top. In the 1060-unit body
  // this button covers 300 to 468, which leaves 36 units above the restart button and 32 below the
  // countdown bar; a taller row or button has to fit those gaps.
  revive_ = &PillButton(world, b, "ReviveBtn", "复活", "UI/ButtonOrange", 0xC0601A, "UI/Video", content);
  Place(revive_.Get()->gameObject(), {0.5f, 0.0f}, {0.0f, 300.0f});
  restart_ = &PillButton(world, b, "RestartBtn", "再来一局", "UI/ButtonGreen", 0x1F8A3A, nullptr, content);
  Place(restart_.Get()->gameObject(), {0.5f, 0.0f}, {0.0f, 96.0f});

  auto& anim = panel.AddComponent<eng::UiAnimator>();
  // OpenResult and CloseResult fire these triggers by name, so the strings must match on both
  // sides.
  anim.AddTrigger("open", ui::anim::PanelOpen(0.3f));
  anim.AddTrigger("close", ui::anim::PanelClose(0.15f, true));
  result_ = panel.ref();
  // Hidden last, once the tree and its triggers are complete; resultOpen() is false until the
  // first OpenResult.
  panel.SetActive(false);
}

void DemoHud::SetScore(int score) {
  if (eng::Text* t = score_.Get()) t->SetText(std::to_string(score));
}

void DemoHud::SetBest(int best) {
  if (eng::Text* t = best_.Get()) t->SetText(std::to_string(best));
  // The same number appears twice, as bare digits in the HUD pill and with a caption in the result
  // panel, so both are updated together.
  if (eng::Text* t = resultBest_.Get()) t->SetText(fmt::format("最高分  {}", best));
}

void DemoHud::SetTargetProgress(float fraction, int target) {
  // The bar glides to the new fraction over a quarter of a second, while the target text changes
  // at once.
  if (eng::UiImage* f = targetFill_.Get()) ui::FillTo(*f, fraction, 0.25f).SetEase(eng::Ease::OutSine);
  if (eng::Text* t = target_.Get()) t->SetText(fmt::format("目标 {}", target));
}

void DemoHud::SetCountdown(float fraction, int seconds) {
  // Written directly, without the tween the target bar uses, so the bar moves exactly as often as
  // this is called.
  if (eng::UiImage* f = countdownFill_.Get()) f->SetFillAmount(fraction);
  if (eng::Text* t = countdown_.Get()) t->SetText(fmt::format("复活倒计时 <color=#FF7A1F>{}</color> 秒", seconds));
}

void DemoHud::OpenResult(int score) {
  if (eng::Text* t = resultScore_.Get()) {
    // The label's own size is 120, so the caption at 60 is half as tall as the digits.
    t->SetText(fmt::format("<size=60>得分</size> <color=#FFDE00>{}</color>", score));
  }
  eng::GameObject* panel = result_.Get();
  if (panel == nullptr) return;
  // The animator sits on the panel itself, so the panel is activated before the trigger is set. A
  // call while it is already open fires "open" again.
  panel->SetActive(true);
  panel->GetComponent<eng::UiAnimator>()->SetTrigger("open");
}

void DemoHud::CloseResult() {
  eng::GameObject* panel = result_.Get();
  // Does nothing on a hidden panel. Only the trigger is set here; the active flag is not touched
  // directly.
  if (panel != nullptr && panel->activeSelf()) panel->GetComponent<eng::UiAnimator>()->SetTrigger("close");
}

bool DemoHud::resultOpen() const {
  const eng::GameObject* panel = result_.Get();
  // Reads the active flag, so the panel counts as open for as long as it stays active, even after
  // CloseResult has fired its trigger.
  return panel != nullptr && panel->activeSelf();
}

// The three accessors dereference their handles without a null path, unlike the setters, so call
// them only while the buttons exist.
eng::Button& DemoHud::reviveButton() const { return *revive_.Get(); }
eng::Button& DemoHud::restartButton() const { return *restart_.Get(); }
eng::Button& DemoHud::closeButton() const { return *close_.Get(); }

}  // namespace demo
