// The one way panels and HUD pieces are put together. A builder stands for one UI object (a canvas, a
// group, a panel); each call makes one element under it — a group, a panel, a text, an image, a fill, a
// button — placed by an anchor of the parent and an offset, styled in one go, and gives back the handle that
// game code keeps (a controller's text field, a panel it shows, an image it fills). Groups and panels give a
// builder for their own children, so a whole screen reads top-down:
//
//     eng::ui::PanelBuilder root(world, canvas);
//     gm.currentSourceText = root.AddText("currentSourceText", "", {.anchor = {0.5f, 1.0f}, .offset = {0, -90},
//                                         .size = {900, 130}}, scoreStyle);
//     eng::ui::PanelBuilder pause = root.AddPanel("pausePanel", eng::ui::Place::Fill(), {.colour = dim});
//     pause.AddButton("ReSetBtn", "重新开始", {.offset = {0, -200}, .size = {520, 150}}, buttonStyle, labelStyle,
//                     [ui] { if (UIManager* u = ui.Get()) u->ReSetLevel(); });
//
// Units are canvas units (a 1080-wide reference, Canvas.h). Everything made here is an ordinary UI object,
// so the layout, the pointer, animators and tweens treat it like any other.
#pragma once

#include "engine/runtime/Handle.h"
#include "engine/ui/RichTextLayout.h"
#include "engine/ui/UiImage.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace eng {

class Button;
class GameObject;
class Text;
class World;

namespace ui {

// Where an element sits in its parent: its pivot at `anchor` (fractions of the parent's rectangle: (0.5, 1)
// is the top centre), moved by `offset`, `size` big. With `stretch` it fills the parent instead, inset by
// `inset` on every side.
struct Place {
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 offset{0.0f, 0.0f};
  glm::vec2 size{100.0f, 100.0f};
  bool stretch = false;
  float inset = 0.0f;

  static Place Fill(float inset = 0.0f) { return Place{.stretch = true, .inset = inset}; }
};

struct TextStyle {
  float fontSize = 40.0f;
  glm::vec4 colour{1.0f};
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = false;
  glm::vec4 outline{0.0f};     // alpha 0: no outline
  float outlineWidth = 0.06f;  // of the font size
  float shadow = 0.0f;         // drop shadow under the outline, of the font size
  bool bold = false;           // every glyph bold (eng::Text::bold)
};

struct ImageStyle {
  glm::vec4 colour{1.0f};
  std::string_view sprite;  // a texture path; empty: a plain colour rectangle
  float border = 0.0f;      // nine-slice inset of the sprite in texture pixels; 0: drawn whole
  float borderScale = 1.0f;
  bool raycastTarget = false;  // catches presses (buttons always do)
};

class PanelBuilder {
 public:
  // Builds under `root`, which must be a UI object (it gets a rect transform if it has none).
  PanelBuilder(World& world, GameObject& root);

  GameObject& root() const { return *root_; }

  // An empty container.
  PanelBuilder AddGroup(std::string name, const Place& place);
  // An image with a canvas group (fades and blocks as a whole).
  PanelBuilder AddPanel(std::string name, const Place& place, const ImageStyle& look);
  Ref<Text> AddText(std::string name, std::string_view text, const Place& place, const TextStyle& style);
  Ref<UiImage> AddImage(std::string name, const Place& place, const ImageStyle& look);
  // An image shown in part (bars, timers): `method` from `origin`, starting at `amount`.
  Ref<UiImage> AddFill(std::string name, const Place& place, const ImageStyle& look, FillMethod method,
                       float amount = 1.0f, int origin = 0);
  // A button with a label child named `labelName` (none when `label` is empty) that runs `onClick`.
  Ref<Button> AddButton(std::string name, std::string_view label, const Place& place, const ImageStyle& look,
                        const TextStyle& labelStyle, std::function<void()> onClick, std::string labelName = "Text");

  // Places and styles existing elements (a template's parts, a label made by another helper).
  static void Put(GameObject& object, const Place& place);
  static void Style(Text& text, const TextStyle& style);
  static void Style(UiImage& image, const ImageStyle& look);

 private:
  GameObject& Make(std::string name, const Place& place);

  World* world_;
  GameObject* root_;
};

}  // namespace ui
}  // namespace eng
