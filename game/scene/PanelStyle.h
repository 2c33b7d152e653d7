// The look of the game's panels, shared by every panel the scene builds: a dim backdrop that takes the
// presses, the rounded white card with a red title ribbon, dark text on the card, glossy pill buttons with
// a bold white label rimmed in a darker shade of the button, and round icon buttons. Everything goes
// through eng::ui::PanelBuilder; the pictures are the content's UI sprites, named by path and looked up
// when first drawn.
//
//     PanelBuilder card = PanelStyle::Card(backdrop, "pauseCard", {.size = {860, 1100}});
//     PanelStyle::Ribbon(card, "pauseTitle", "暂停", 620.0f);
//     PanelStyle::Pill(card, "ContinueBtn", "继续游戏", {{0.5f, 1.0f}, {0, -300}, {600, 160}},
//                      PanelStyle::Button::Green, [] { ... }, "ContinueText");
#pragma once

#include "engine/runtime/Handle.h"
#include "engine/ui/PanelBuilder.h"

#include <glm/vec4.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace eng {
class Button;
class Text;
}  // namespace eng

namespace game {

class PanelStyle {
 public:
  enum class Button { Green, Orange, Blue, Grey };

  static constexpr glm::vec4 kInk{0.29f, 0.25f, 0.47f, 1.0f};       // dark text on a card
  static constexpr glm::vec4 kSoftInk{0.48f, 0.44f, 0.63f, 1.0f};   // captions
  static constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr glm::vec4 kDim{0.05f, 0.04f, 0.16f, 0.6f};
  // #3A2A78, the rim of white lettering on the menu and the screens it opens (gold, captions, the map)
  static constexpr glm::vec4 kRim{58.0f / 255.0f, 42.0f / 255.0f, 120.0f / 255.0f, 1.0f};

  // A full-screen dim layer under `parent` that catches every press, so nothing under a panel is pressed.
  static eng::ui::PanelBuilder Backdrop(eng::ui::PanelBuilder& parent, std::string name);
  // A panel that covers the screen, hidden until opened: the group `name` (its handle in `panel`), then
  // `layers` groups one inside the other, then the dim backdrop that opens with the "open" animation (it
  // fades in, the card pops), then the card of `cardSize` in the middle, which is returned.
  static eng::ui::PanelBuilder OpeningPanel(eng::ui::PanelBuilder& canvas, const char* name, int layers,
                                            glm::vec2 cardSize, eng::ObjectRef* panel);
  // The rounded white card ("UI/Panel", nine-sliced).
  static eng::ui::PanelBuilder Card(eng::ui::PanelBuilder& parent, std::string name, const eng::ui::Place& place);
  // A red ribbon across the top edge of `card`, `width` wide, with a white title rimmed in dark red; the
  // ribbon takes presses when `onPress` is given.
  static eng::Ref<eng::Text> Ribbon(eng::ui::PanelBuilder& card, std::string name, std::string_view title, float width,
                                    std::function<void()> onPress = {});

  // Dark text on a card.
  static eng::ui::TextStyle Ink(float size, glm::vec4 colour = kInk);
  // White text with a rim of `rim`, for text over buttons, ribbons and the lane.
  static eng::ui::TextStyle Rimmed(float size, glm::vec4 rim, float rimWidth = 0.07f);

  // A glossy pill button with a bold white label (its text object named `labelName`), and an icon left of
  // the label when `icon` is given (its image object named `iconName`).
  static eng::Ref<eng::Button> Pill(eng::ui::PanelBuilder& parent, std::string name, std::string_view label,
                                    const eng::ui::Place& place, Button colour, std::function<void()> onClick,
                                    std::string labelName, std::string_view icon = {}, std::string iconName = "Icon");
  // A round button showing one of the round UI sprites ("UI/Pause", "UI/Gear", ...).
  static eng::Ref<eng::Button> Round(eng::ui::PanelBuilder& parent, std::string name, std::string_view sprite,
                                     const eng::ui::Place& place, std::function<void()> onClick);
  // A button nothing shows of (the hidden admin controls).
  static eng::Ref<eng::Button> Hidden(eng::ui::PanelBuilder& parent, std::string name, const eng::ui::Place& place,
                                      std::function<void()> onClick);

  // A nine-sliced UI sprite whose corners are drawn `corner` canvas units wide.
  static eng::ui::ImageStyle Sliced(std::string_view sprite, float corner, glm::vec4 colour = kWhite);
  static glm::vec4 Hex(unsigned rgb, float alpha = 1.0f);
};

}  // namespace game
