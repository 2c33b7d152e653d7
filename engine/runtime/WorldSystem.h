// A platform service that takes part in the frame loop (physics, tweens, input, rendering). The world calls
// each system's hooks in the order of the frame loop, systems in the order they were added.
#pragma once

namespace eng {

class World;
class GameObject;

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void OnInput(World&) {}                     // 1: input is read
  virtual void OnPhysicsStep(World&, float /*dt*/) {}  // 2: after the components' fixed steps
  virtual void OnLateFrame(World&) {}                 // 5: after timed sequences (tweens advance here)
  virtual void OnBeforeRemoval(World&) {}             // 6: destroyed objects are still in memory
  virtual void OnRender(World&) {}                    // 7: draw and present
  // An object (and, separately, each of its descendants) was destroyed; called at once.
  virtual void OnObjectDestroyed(World&, GameObject&) {}
};

}  // namespace eng
