// How UI objects are made: each helper creates a GameObject under `parent` (a canvas or another UI
// object) with a RectTransform and the components of its kind, centred in the parent with the given size.
// Set anchors, pivot and position on the returned object's RectTransform afterwards.
//
//     GameObject& root  = eng::ui::CreateCanvas(world, "UIRoot");
//     GameObject& panel = eng::ui::CreatePanel(world, &root.transform(), "pausePanel", {900, 1200});
//     GameObject& title = eng::ui::CreateText(world, &panel.transform(), "title", "暂停", 72);
//     GameObject& ok    = eng::ui::CreateButton(world, &panel.transform(), "OkBtn", "继续", {420, 140});
//     ok.GetComponent<eng::Button>()->AddListener([&] { ... });
#pragma once

#include "engine/runtime/GameObject.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <string_view>

namespace eng {

class RectTransform;
class Transform;
class World;

namespace ui {

// The RectTransform of `object`, added when it has none.
RectTransform& EnsureRect(GameObject& object);

// A root canvas (with a canvas group, so the whole screen can be faded and blocked).
GameObject& CreateCanvas(World& world, std::string name, int sortingOrder = 0);
// An empty UI object (a container, an anchor for other elements).
GameObject& CreateElement(World& world, Transform* parent, std::string name, glm::vec2 size = {100.0f, 100.0f});
// A panel: an image (plain colour unless a sprite is set) with a canvas group.
GameObject& CreatePanel(World& world, Transform* parent, std::string name, glm::vec2 size = {800.0f, 600.0f},
                        const glm::vec4& colour = glm::vec4(1.0f));
GameObject& CreateImage(World& world, Transform* parent, std::string name, glm::vec2 size = {100.0f, 100.0f},
                        std::string_view spritePath = {});
// A text filling a rectangle of `size`, centred both ways by default; it does not catch presses.
GameObject& CreateText(World& world, Transform* parent, std::string name, std::string_view text,
                       float fontSize = 40.0f, glm::vec2 size = {600.0f, 100.0f});
// A button: an image with a Button and a centred label child named "Text" (none when label is empty).
GameObject& CreateButton(World& world, Transform* parent, std::string name, std::string_view label = {},
                         glm::vec2 size = {360.0f, 120.0f}, std::string_view spritePath = {});

}  // namespace ui
}  // namespace eng
