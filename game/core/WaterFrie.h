// The projectile mode's nozzle: it sweeps its yaw back and forth between -max and +max degrees at `speed`
// degrees per second, turning round at each end, and carries the volley's launch point (the controller's
// initFirePoint is a child of it), so the volley's cubes spread across the lane. The volley picks a new
// sweep speed for every volley (WaterMode).
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace game {

class WaterFrie : public eng::Component {
 public:
  bool add = true;      // sweeping toward +max
  float y = 0.0f;       // current yaw, degrees
  float max = 30.0f;    // sweep half-width, degrees (scene setting)
  float speed = 35.0f;  // degrees per second
  eng::ObjectRef spray;  // the burst at its mouth, replayed by every shot (scene data; may be empty)

  // A shot leaves the nozzle: the spray at its mouth plays again.
  void Spray();
  // One frame of `dt` seconds: the yaw moves on and the nozzle turns to it.
  void Sweep(float dt);
  void Update() override;
};

}  // namespace game
