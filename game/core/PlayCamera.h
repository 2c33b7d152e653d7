// The play camera's own settings: an orthographic camera whose size the session controller moves toward a
// target. Its position and rotation are its object's transform. The renderer's camera takes these values.
#pragma once

#include "engine/runtime/Component.h"

namespace game {

class PlayCamera : public eng::Component {
 public:
  float orthographicSize = 23.0f;
};

}  // namespace game
