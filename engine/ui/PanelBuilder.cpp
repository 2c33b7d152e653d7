/*
 * Builds UI elements under one root object and styles them in the same call. The Add methods go
 * through Make, which creates the child and places it with Put, then add components and apply
 * Style. AddGroup and AddPanel return a new builder rooted at the new object, so nesting follows
 * from which builder is called. The builder holds plain pointers to the world and the root, so
 * both must outlive it.
 */
#include "engine/ui/PanelBuilder.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextOutline.h"
#include "engine/ui/UiFactory.h"

namespace eng::ui {

PanelBuilder::PanelBuilder(World& world, GameObject& root) : world_(&world), root_(&root) { EnsureRect(root); }

GameObject& PanelBuilder::Make(std::string name, const Place& place) {
  GameObject& o = CreateElement(*world_, &root_->transform(), std::move(name), place.size);
  Put(o, place);
  return o;
}

void PanelBuilder::Put(GameObject& object, const Place& place) {
  RectTransform& r = EnsureRect(object);
  // A stretched place uses the inset alone; its anchor, offset and size are ignored.
  if (place.stretch) {
    r.Stretch(place.inset);
    return;
  }
  // Anchor also moves the pivot to the same fractions. With anchor (0.5, 1) and offset (0, -90),
  // the element's top centre sits 90 units below the parent's top centre. The offset goes last
  // because Anchor keeps the old anchored position.
  r.Anchor(place.anchor);
  r.sizeDelta = place.size;
  r.SetAnchoredPosition(place.offset);
}

void PanelBuilder::Style(Text& text, const TextStyle& style) {
  text.fontSize = style.fontSize;
  text.bold = style.bold;
  text.color = style.colour;
  text.alignment = style.alignment;
  text.wrap = style.wrap;
  text.raycastTarget = false;
  // Widths are fractions of the font size: at size 40 an outlineWidth of 0.06 gives 2.4 units. A
  // shadow without a visible outline is not drawn, since both come from this one modifier.
  if (style.outline.a > 0.0f) {
    text.meshModifier =
        TextOutline(style.outline, style.fontSize * style.outlineWidth, style.fontSize * style.shadow);
  } else {
    // Removes the modifier left by an earlier style when a text is styled again.
    text.meshModifier = nullptr;
  }
  text.SetDirty();
}

void PanelBuilder::Style(UiImage& image, const ImageStyle& look) {
  image.color = look.colour;
  image.raycastTarget = look.raycastTarget;
  // An empty sprite or a zero border leaves what the image already has, so styling an existing
  // image does not reset its sprite or type.
  if (!look.sprite.empty()) image.SetSprite(look.sprite);
  if (look.border > 0.0f) {
    image.type = UiImage::Type::Sliced;
    image.border = glm::vec4(look.border);
    image.borderScale = look.borderScale;
  }
}

PanelBuilder PanelBuilder::AddGroup(std::string name, const Place& place) {
  return PanelBuilder(*world_, Make(std::move(name), place));
}

PanelBuilder PanelBuilder::AddPanel(std::string name, const Place& place, const ImageStyle& look) {
  GameObject& o = Make(std::move(name), place);
  Style(o.AddComponent<UiImage>(), look);
  o.AddComponent<CanvasGroup>();
  return PanelBuilder(*world_, o);
}

Ref<Text> PanelBuilder::AddText(std::string name, std::string_view text, const Place& place,
                                const TextStyle& style) {
  GameObject& o = Make(std::move(name), place);
  auto& t = o.AddComponent<Text>();
  t.SetText(text);
  Style(t, style);
  return Ref<Text>(&t);
}

Ref<UiImage> PanelBuilder::AddImage(std::string name, const Place& place, const ImageStyle& look) {
  GameObject& o = Make(std::move(name), place);
  auto& image = o.AddComponent<UiImage>();
  Style(image, look);
  return Ref<UiImage>(&image);
}

Ref<UiImage> PanelBuilder::AddFill(std::string name, const Place& place, const ImageStyle& look, FillMethod method,
                                   float amount, int origin) {
  Ref<UiImage> ref = AddImage(std::move(name), place, look);
  UiImage& image = *ref.Get();
  // Must follow AddImage: a look with a border makes Style choose Sliced, which would replace the
  // fill.
  image.type = UiImage::Type::Filled;
  image.fillMethod = method;
  image.fillOrigin = origin;
  image.SetFillAmount(amount);
  return ref;
}

Ref<Button> PanelBuilder::AddButton(std::string name, std::string_view label, const Place& place,
                                    const ImageStyle& look, const TextStyle& labelStyle,
                                    std::function<void()> onClick, std::string labelName) {
  GameObject& o = Make(std::move(name), place);
  auto& image = o.AddComponent<UiImage>();
  Style(image, look);
  // Set after Style, which copies the look's flag, and that is false by default; the button's
  // image has to catch the presses.
  image.raycastTarget = true;
  auto& button = o.AddComponent<Button>();
  if (onClick) button.AddListener(std::move(onClick));
  // The label becomes a child of the button through a temporary builder. Text styling turns its
  // raycastTarget off, so a press on the label hits the image behind it.
  if (!label.empty()) PanelBuilder(*world_, o).AddText(std::move(labelName), label, Place::Fill(), labelStyle);
  return Ref<Button>(&button);
}

}  // namespace eng::ui
