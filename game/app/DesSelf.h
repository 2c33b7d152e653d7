// Destroys its own object 1 s after it is created (one-shot effects).
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/World.h"

namespace game {

class DesSelf : public eng::Component {
 public:
  float lifetime = 1.0f;
  void Start() override { world().Destroy(gameObject(), lifetime); }
};

}  // namespace game
