/*
 * Builds UI objects in layers. The canvas and element helpers create the object, put it on the
 * "UI" layer and give it a RectTransform; panels, images and texts start from an element, and a
 * button starts from an image.
 */
#include "engine/ui/UiFactory.h"

#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace eng::ui {

// Looking first makes repeated calls return the same component instead of adding a second one.
RectTransform& EnsureRect(GameObject& object) {
  if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
  return object.AddComponent<RectTransform>();
}

GameObject& CreateCanvas(World& world, std::string name, int sortingOrder) {
  GameObject& go = world.CreateObject(std::move(name));
  go.SetLayer(world.LayerFromName("UI"));
  // No size is set: the layout writes a root canvas's anchors, pivot and size on each pass.
  EnsureRect(go);
  go.AddComponent<Canvas>().sortingOrder = sortingOrder;
  go.AddComponent<CanvasGroup>();
  return go;
}

GameObject& CreateElement(World& world, Transform* parent, std::string name, glm::vec2 size) {
  GameObject& go = world.CreateObject(std::move(name), parent);
  go.SetLayer(world.LayerFromName("UI"));
  EnsureRect(go).sizeDelta = size;
  return go;
}

GameObject& CreatePanel(World& world, Transform* parent, std::string name, glm::vec2 size, const glm::vec4& colour) {
  GameObject& go = CreateElement(world, parent, std::move(name), size);
  go.AddComponent<UiImage>().color = colour;
  // The layout passes a group's alpha and flags on to the children, so the panel fades and blocks
  // as one.
  go.AddComponent<CanvasGroup>();
  return go;
}

GameObject& CreateImage(World& world, Transform* parent, std::string name, glm::vec2 size,
                        std::string_view spritePath) {
  GameObject& go = CreateElement(world, parent, std::move(name), size);
  auto& image = go.AddComponent<UiImage>();
  // An empty path skips the lookup, so a plain colour rectangle logs no missing picture.
  if (!spritePath.empty()) image.SetSprite(spritePath);
  return go;
}

GameObject& CreateText(World& world, Transform* parent, std::string name, std::string_view text, float fontSize,
                       glm::vec2 size) {
  GameObject& go = CreateElement(world, parent, std::move(name), size);
  auto& t = go.AddComponent<Text>();
  t.SetText(text);
  t.fontSize = fontSize;
  t.alignment = TextAnchor::MiddleCenter;
  t.raycastTarget = false;
  return go;
}

GameObject& CreateButton(World& world, Transform* parent, std::string name, std::string_view label, glm::vec2 size,
                         std::string_view spritePath) {
  GameObject& go = CreateImage(world, parent, std::move(name), size, spritePath);
  go.AddComponent<Button>();
  // An empty label leaves the button without a child, so code that looks for "Text" must expect
  // none.
  if (!label.empty()) {
    GameObject& text = CreateText(world, &go.transform(), "Text", label, 48.0f, size);
    text.GetComponent<RectTransform>()->Stretch();
  }
  return go;
}

}  // namespace eng::ui
