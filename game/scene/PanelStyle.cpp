/*
 * Turns a few arguments into places and styles for PanelBuilder, so that panels share one look.
 * The functions keep no state; what they make lives in the world, and callers reach it through the
 * returned builders and handles. A panel grows from the outside in: OpeningPanel makes the hidden
 * root, the dim backdrop and the card on it, and callers then add a ribbon, text and pills to that
 * card. Sliced, Hex, Ink and Rimmed supply the looks, and a pill's proportions follow from its
 * height.
 */
#include "game/scene/PanelStyle.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimations.h"
#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiImage.h"
#include "game/content/ContentLibrary.h"
#include "game/content/UiSprites.h"

namespace game {

namespace {

using eng::ui::PanelBuilder;
using eng::ui::Place;

struct ButtonLook {
  const char* sprite;
  unsigned rim;
};

// Grey leaves the switch and shares the last return with any value that has no case, so a colour
// added to the enum alone comes out grey.
ButtonLook LookOf(PanelStyle::Button b) {
  switch (b) {
    case PanelStyle::Button::Green: return {"UI/ButtonGreen", 0x1F8A3A};
    case PanelStyle::Button::Orange: return {"UI/ButtonOrange", 0xC0601A};
    case PanelStyle::Button::Blue: return {"UI/ButtonBlue", 0x1D5FB0};
    case PanelStyle::Button::Grey: break;
  }
  return {"UI/ButtonGrey", 0x5D6475};
}

// The width of a label in font sizes: a character of three or more UTF-8 bytes (CJK) is one, any other 0.55.
float LabelEms(std::string_view label) {
  float ems = 0.0f;
  for (std::size_t i = 0; i < label.size();) {
    // The first byte tells the character's length, so the walk jumps from one character to the
    // next: "继续游戏" is 12 bytes and gives 4.0, "2048" gives 2.2. A character cut short at the end
    // carries i past the size and ends the loop.
    const unsigned char c = static_cast<unsigned char>(label[i]);
    const std::size_t bytes = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    ems += bytes >= 3 ? 1.0f : 0.55f;
    i += bytes;
  }
  return ems;
}

}  // namespace

// 0x1F8A3A gives 31, 138 and 58 over 255, about 0.12, 0.54 and 0.23. Bits above the lowest 24 are
// masked off.
glm::vec4 PanelStyle::Hex(unsigned rgb, float alpha) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

eng::ui::ImageStyle PanelStyle::Sliced(std::string_view sprite, float corner, glm::vec4 colour) {
  // The sprites are made at the content's texture size; their slice inset is a share of it.
  const float border = static_cast<float>(UiSprites::BorderFor(sprite, ContentOptions{}.textureSize));
  // borderScale brings the slice inset to the wanted corner: an inset of 55 and a corner of 110
  // give 2. A sprite without an inset keeps 1, which also avoids a division by zero.
  return {.colour = colour, .sprite = sprite, .border = border, .borderScale = border > 0.0f ? corner / border : 1.0f};
}

PanelBuilder PanelStyle::Backdrop(PanelBuilder& parent, std::string name) {
  return parent.AddPanel(std::move(name), Place::Fill(), {.colour = kDim, .raycastTarget = true});
}

PanelBuilder PanelStyle::OpeningPanel(PanelBuilder& canvas, const char* name, int layers, glm::vec2 cardSize,
                                      eng::ObjectRef* panel) {
  PanelBuilder root = canvas.AddGroup(name, Place::Fill());
  *panel = root.root().ref();
  PanelBuilder inner = root;
  // Each new group becomes the parent of the next, so the backdrop lands under the innermost one.
  // With layers at 0 it is the root's own first child, and PoolOfferLayout relies on that to find
  // the animator.
  for (int i = 0; i < layers; ++i) inner = inner.AddGroup(std::string(name) + "Layer", Place::Fill());
  PanelBuilder backdrop = Backdrop(inner, std::string(name) + "Dim");
  backdrop.root().AddComponent<eng::UiAnimator>().AddTrigger("open", eng::ui::anim::PanelOpen(0.3f));
  PanelBuilder card = Card(backdrop, std::string(name) + "Card", {{0.5f, 0.5f}, {0.0f, 0.0f}, cardSize});
  root.root().SetActive(false);
  return card;
}

PanelBuilder PanelStyle::Card(PanelBuilder& parent, std::string name, const Place& place) {
  eng::ui::ImageStyle look = Sliced("UI/Panel", 110.0f);
  look.raycastTarget = true;
  return parent.AddPanel(std::move(name), place, look);
}

eng::Ref<eng::Text> PanelStyle::Ribbon(PanelBuilder& card, std::string name, std::string_view title, float width,
                                       std::function<void()> onPress) {
  const Place place{{0.5f, 1.0f}, {0.0f, 70.0f}, {width, 200.0f}};
  eng::ui::ImageStyle look = Sliced("UI/Ribbon", 60.0f);
  PanelBuilder ribbon = card.AddPanel(name, place, look);
  if (onPress) {
    // A pressable title: the ribbon takes presses as a button does, with no look of being pressed.
    eng::Button& b = ribbon.root().AddComponent<eng::Button>();
    b.AddListener(std::move(onPress));
    b.pressedScale = 1.0f;
    if (auto* image = ribbon.root().GetComponent<eng::UiImage>()) image->raycastTarget = true;
  }
  // The text box is 160 narrower than the ribbon, 480 for a width of 640, so a title needs a
  // ribbon clearly wider than 160.
  return ribbon.AddText(name + "Text", title,
                        {{0.5f, 0.5f}, {0.0f, 14.0f}, {width - 160.0f, 120.0f}}, Rimmed(72.0f, Hex(0xB8323C)));
}

eng::ui::TextStyle PanelStyle::Ink(float size, glm::vec4 colour) {
  return {.fontSize = size, .colour = colour, .outline = {colour.r, colour.g, colour.b, 0.35f}, .outlineWidth = 0.02f,
          .bold = true};
}

eng::ui::TextStyle PanelStyle::Rimmed(float size, glm::vec4 rim, float rimWidth) {
  return {.fontSize = size, .colour = kWhite, .outline = rim, .outlineWidth = rimWidth, .shadow = 0.06f, .bold = true};
}

eng::Ref<eng::Button> PanelStyle::Pill(PanelBuilder& parent, std::string name, std::string_view label,
                                       const Place& place, Button colour, std::function<void()> onClick,
                                       std::string labelName, std::string_view icon, std::string iconName) {
  const ButtonLook look = LookOf(colour);
  const float height = place.size.y;
  eng::Ref<eng::Button> button =
      parent.AddButton(std::move(name), label, place,
                       Sliced(look.sprite, height * 0.62f), Rimmed(height * 0.4f, Hex(look.rim)), std::move(onClick),
                       labelName);
  eng::GameObject& o = button.Get()->gameObject();
  // The face sits above the button's lip: the label and icon are lifted a little. With an icon, icon and
  // label are centred together (a CJK character is about a font size wide, a Latin one or a digit a little
  // over half of it).
  const float lift = height * 0.05f;
  const float iconSize = height * 0.62f;
  const float shift = icon.empty() ? 0.0f : iconSize * 0.5f;
  if (eng::Text* text = o.GetComponentInChildren<eng::Text>(true)) {
    PanelBuilder::Put(text->gameObject(), {{0.5f, 0.5f}, {shift, lift}, {place.size.x - height * 0.4f, height}});
  }
  if (!icon.empty()) {
    // Half the label's width: its ems times the font size of 0.4 height, halved. For "立即升级" at a
    // height of 160 that is 4 * 160 * 0.2 = 128. With a shift of 49.6 and an icon of 99.2, iconX
    // is 49.6 - 128 - 16 - 49.6 = -144, which leaves a gap of 16 between icon and text.
    const float labelHalf = LabelEms(label) * height * 0.2f;
    const float iconX = shift - labelHalf - height * 0.1f - iconSize * 0.5f;
    // A builder rooted at the button makes the icon its child, so it moves and hides with the
    // button.
    PanelBuilder(parent.root().world(), o)
        .AddImage(std::move(iconName), {{0.5f, 0.5f}, {iconX, lift}, {iconSize, iconSize}}, {.sprite = icon});
  }
  return button;
}

eng::Ref<eng::Button> PanelStyle::Round(PanelBuilder& parent, std::string name, std::string_view sprite,
                                        const Place& place, std::function<void()> onClick) {
  return parent.AddButton(std::move(name), "", place, {.sprite = sprite}, {}, std::move(onClick));
}

eng::Ref<eng::Button> PanelStyle::Hidden(PanelBuilder& parent, std::string name, const Place& place,
                                         std::function<void()> onClick) {
  eng::Ref<eng::Button> b =
      parent.AddButton(std::move(name), "", place, {.colour = {1, 1, 1, 0}}, {}, std::move(onClick));
  b.Get()->pressedScale = 1.0f;
  return b;
}

}  // namespace game
