// Keeps the lane framed when the screen changes shape (a phone turned, a window or page resized): the
// scene frames its play camera once for the shape it is built on (LaneLook::FrameCamera), and this
// component frames it again whenever the screen's size is another. The device's screen class is read
// again (a window's; a headless run's stays its virtual screen's), the camera's size follows the class as
// GameManager sizes it, and the camera stands again where the lane fits between the HUD's bands. In the
// modes whose camera size does not depend on the device (the water mode, the same-scene match) only where
// it stands changes.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "game/scene/LaneLook.h"
#include "game/scene/SceneSettings.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <optional>

namespace eng {
class Camera;
}

namespace game {

class GameManager;

class LaneFraming : public eng::Component {
 public:
  eng::Ref<eng::Camera> camera;
  eng::Ref<GameManager> gm;
  SceneSettings settings;
  LaneLook::Bands bands;
  glm::ivec2 framedFor{0, 0};  // the screen size the camera was last framed for

  // A screen of another size than the last framed: the class, the camera's size and where it stands.
  void Update() override;
  // Stands the camera where the lane fits on `screen` at a session's first camera size (the scene's own
  // framing, also the last step of Update's).
  void Frame(glm::ivec2 screen);

  // Where the lane is on the screen, in pixels from the bottom left: (left, bottom, right, top) of its floor
  // between the walls from the launcher to the far wall, and the far wall's top. Nothing without a camera.
  std::optional<glm::vec4> LaneOnScreen() const;
};

}  // namespace game
